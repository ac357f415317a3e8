#pragma once
#include "cli_options.h"

/// Runs the game as the options say (headless or window); returns the exit code.
int RunGameSession(const CliOptions& options);
