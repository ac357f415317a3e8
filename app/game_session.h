#pragma once
#include "cli_options.h"

/// Runs the game as the options say (headless or window); returns the exit code. noexcept: the
/// browser build suspends the run loop inside it (see engine::FrameHost).
int RunGameSession(const CliOptions& options) noexcept;
