#pragma once
#include "cli_options.h"

/// Runs the game as the options say (headless or window); returns the exit code. noexcept: the
/// browser build suspends the window loop inside it (see engine::window::run).
int RunGameSession(const CliOptions& options) noexcept;
