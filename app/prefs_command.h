#pragma once
// `corvane prefs ...`: read and change the saved settings from the command line.
#include <ostream>
#include <string>
#include <vector>

/// Runs `corvane prefs list | get KEY | set KEY VALUE | reset [--data-dir DIR]`; `args` are the
/// words after "prefs". Returns the exit code: 0 done, 1 no such key or the store cannot be used,
/// 2 bad arguments (one line on `err`).
int runPrefsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
