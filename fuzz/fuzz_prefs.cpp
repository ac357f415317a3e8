// The settings command (`corvane prefs …`) on a store of its own, a few commands an input.
// Input: commands separated by two NUL bytes, the words of a command by one NUL byte. Whatever
// the words, the command must answer with an exit code of 0, 1 or 2 and print only lines free of
// control characters.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "prefs_command.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string dir = fuzz::scratchDir() + "/prefs";
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  const std::string input(reinterpret_cast<const char*>(data), size);
  int commands = 0;
  for (const std::string& command : fuzz::split(input, std::string(2, '\0'))) {
    if (++commands > 6) break;
    // Always this scratch store, named first: an input's own --data-dir then meets "given twice" or
    // "needs a directory", and can never take a word of ours as its folder.
    std::vector<std::string> words{"--data-dir", dir};
    for (std::string& w : fuzz::split(command, std::string(1, '\0'))) words.push_back(std::move(w));
    std::ostringstream out, err;
    const int code = runPrefsCommand(words, out, err);
    if (code < 0 || code > 2) {
      std::fprintf(stderr, "fuzz: exit code %d\n", code);
      std::abort();
    }
    fuzz::requirePrintableLines(out.str(), "prefs output");
    fuzz::requirePrintableLines(err.str(), "prefs error output");
  }
  return 0;
}
