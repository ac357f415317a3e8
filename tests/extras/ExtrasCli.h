#pragma once
// Runs the game executable for the scene-extras tests, in a scratch folder of its own.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/RunCommand.h"

namespace extras_test {

namespace fs = std::filesystem;

using RunResult = testing_support::CommandResult;  // out: standard output and error

inline RunResult RunGame(const std::string& args) {
  return testing_support::RunCommand(std::string(CORVANE_BINARY) + " " + args + " 2>&1");
}

inline std::string Slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

class Scratch : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("corvane-extras-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string path(const std::string& name) const { return (dir / name).string(); }
  /// A headless run with its own data folder; the report parsed (null when none was written).
  nlohmann::json headless(const std::string& args, RunResult* result = nullptr) {
    const std::string report = path("report.json");
    fs::remove(report);
    RunResult r = RunGame("--headless --data-dir " + path("data") + " --report " + report + " " + args);
    if (result) *result = r;
    EXPECT_EQ(r.code, 0) << args << "\n" << r.out;
    return fs::exists(report) ? nlohmann::json::parse(Slurp(report)) : nlohmann::json();
  }
  fs::path dir;
};

}  // namespace extras_test
