#pragma once
// Runs the game executable for the scene-extras tests, in a scratch folder of its own.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace extras_test {

namespace fs = std::filesystem;

struct RunResult {
  int code;
  std::string out;  ///< standard output and error
};

inline RunResult RunGame(const std::string& args) {
  const std::string cmd = std::string(CORVANE_BINARY) + " " + args + " 2>&1";
  RunResult r{0, ""};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return {-1, "popen failed"};
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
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
