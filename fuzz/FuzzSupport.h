#pragma once
// Shared pieces of the fuzz targets: a scratch folder per process, splitting an input into parts,
// and the checks every target makes on what the program printed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

/// A folder of this process's own (in /dev/shm when there is one), created on first use.
const std::string& scratchDir();

/// Splits at every occurrence of `separator`; always at least one part.
std::vector<std::string> split(std::string_view text, std::string_view separator);

/// Aborts (a finding) unless `text` is one line without control characters or escapes.
void requireOneLine(std::string_view text, const char* what);
/// Aborts unless every line of `text` is free of control characters (lines end in '\n').
void requirePrintableLines(std::string_view text, const char* what);

}  // namespace fuzz
