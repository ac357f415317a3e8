/*
 * Gives the fuzz targets a per-process scratch folder, a string splitter and output checks that
 * turn bad text into a crash. Both checks end in one helper that prints the text in escaped form
 * and aborts, so the fuzzer records the input.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Printable.h"

namespace fuzz {

const std::string& scratchDir() {
  // Kept until the process ends (never freed), so the exit handler can still read it.
  static const std::string* dir = [] {
    const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    auto* d = new std::string(std::string(base) + "/corvane-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(*d);
    // The error_code overload keeps a failed removal from throwing inside an exit handler, which
    // would terminate the process.
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(*dir, ec);
    });
    return d;
  }();
  return *dir;
}

// Empty parts are kept: "a,,b" gives "a", "" and "b", and empty text gives one empty part. The
// separator must not be empty, or start would never advance.
std::vector<std::string> split(std::string_view text, std::string_view separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t at; (at = text.find(separator, start)) != std::string_view::npos; start = at + separator.size())
    parts.emplace_back(text.substr(start, at - start));
  parts.emplace_back(text.substr(start));
  return parts;
}

namespace {
[[noreturn]] void finding(const char* what, std::string_view text) {
  std::fprintf(stderr, "fuzz: %s is not printable one-line text: %s\n", what, engine::printable(text, 300).c_str());
  std::abort();
}
}  // namespace

void requireOneLine(std::string_view text, const char* what) {
  if (engine::hasControlCharacters(text)) finding(what, text);
}

// Splitting first takes out the newlines, which requireOneLine would reject as control characters.
void requirePrintableLines(std::string_view text, const char* what) {
  for (const std::string& line : split(text, "\n"))
    if (engine::hasControlCharacters(line)) finding(what, line);
}

}  // namespace fuzz
