// Error lines about option values and the ad network's data file: each is one printable line of
// bounded length, whatever the value held (a newline, an escape sequence, 120 kB), and names where
// the bad value came from.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include "cli_options.h"
#include "engine/ads/NetworkSettings.h"
#include "support/RunCommand.h"

namespace fs = std::filesystem;

namespace {

/// One terminal line: no control character at all, and not the whole of a huge value.
void expectOneSafeLine(const std::string& line) {
  for (unsigned char c : line) ASSERT_FALSE(c < 0x20 || c == 0x7f) << "control byte " << int(c) << " in: " << line;
  EXPECT_LT(line.size(), 1000u) << line.substr(0, 200);
}

// Each value, and the part of it the line still shows (escaped).
const std::pair<std::string, std::string> kHostile[] = {
    {"bad\nsecond line", "bad\\nsecond"}, {"\x1b[2J\x1b]0;owned\a", "\\x1b[2J"}, {std::string(120 * 1024, 'x'), "xxxxxxxx"}};

TEST(ErrorLines, OptionValuesAreQuotedAndCut) {
  const char* options[] = {"--ads", "--bot", "--seconds", "--seed", "--screen", "--at", "--raster-threads"};
  for (const char* option : options) {
    for (const auto& [value, shown] : kHostile) {
      SCOPED_TRACE(std::string(option) + " " + shown);
      std::vector<std::string> args{option, value};
      if (std::string(option) == "--at") args.insert(args.begin(), {"--screenshot", "x.png"});
      try {
        ParseCli(args);
        ADD_FAILURE() << "accepted";
      } catch (const std::invalid_argument& e) {
        const std::string line = e.what();
        expectOneSafeLine(line);
        EXPECT_NE(line.find(shown), std::string::npos) << "the value is still shown: " << line;
      }
    }
  }
  for (const auto& [value, shown] : kHostile) {
    try {
      ParseCli({"--" + value});
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
      expectOneSafeLine(e.what());
    }
  }
}

// Output files the run cannot write: the path is quoted on the error line like any other value.
TEST(ErrorLines, UnwritableOutputFilesAreQuoted) {
  const std::string bad = "/nonexistent-dir/a\nb\x1b[2J.json";
  for (const std::string& args : {"--trace Player --trace-out '" + bad + "'", "--report '" + bad + "'"}) {
    SCOPED_TRACE(args);
    const std::string cmd = std::string(CORVANE_BINARY) + " --headless --scene range --seconds 0.1 --data-dir " +
                            (fs::temp_directory_path() / ("corvane-errlines-data-" + std::to_string(::getpid()))).string() +
                            " " + args + " 2>&1 >/dev/null";
    std::string err = testing_support::RunCommand(cmd).out;
    ASSERT_FALSE(err.empty());
    ASSERT_EQ(err.back(), '\n');
    err.pop_back();
    expectOneSafeLine(err);
    EXPECT_NE(err.find("a\\nb\\x1b[2J.json"), std::string::npos) << err;
  }
  fs::remove_all(fs::temp_directory_path() / ("corvane-errlines-data-" + std::to_string(::getpid())));
}

TEST(ErrorLines, NetworkFileErrorsNameTheFileAndStayOnOneLine) {
  const fs::path dir = fs::temp_directory_path() / ("corvane-errlines-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path file = dir / "network.json";
  const std::string key120k(120 * 1024, 'k');
  const std::pair<std::string, std::string> cases[] = {
      {R"({"latency": 1e400})", "1e400"},  // beyond a double: the JSON library's own message had no file
      {"{\"fill\\nx\\u001b[2J\": 1}", "unknown setting"},
      {"{\"" + key120k + "\": 1}", "unknown setting"},
      {"{\"la\\ntency\": \"slow\"}", "expected a number"},
      {"{\"fill\": 1,", "bad JSON"},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text.substr(0, 40));
    std::ofstream(file, std::ios::trunc) << text;
    try {
      engine::ads::NetworkSettings::load(file.string());
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      const std::string line = e.what();
      expectOneSafeLine(line);
      EXPECT_EQ(line.rfind(file.string() + ": ", 0), 0u) << line;
      EXPECT_NE(line.find(expected), std::string::npos) << line;
    }
  }
  fs::remove_all(dir);
}

}  // namespace
