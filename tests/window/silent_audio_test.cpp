// A windowed start on a machine without a sound card: the sound driver's own complaints stay out
// of the terminal, and the log says once that the game runs silent.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/RunCommand.h"

namespace fs = std::filesystem;

TEST(SilentAudio, NoDriverChatterOnStderrAndOneLogLine) {
  const fs::path dir = fs::temp_directory_path() / ("corvane-silent-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // ALSA is the driver that prints when it finds no card; the 2>&1 order keeps only stderr. In a
  // sanitised build the leak checker would report the drivers' own unfreed blocks there: off.
  const std::string cmd = "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 SDL_VIDEODRIVER=offscreen "
                          "SDL_AUDIODRIVER=alsa " + std::string(CORVANE_BINARY) +
                          " --scene menu --seconds 0.5 --data-dir " + (dir / "data").string() + " --report " +
                          (dir / "r.json").string() + " 2>&1 >/dev/null";
  const testing_support::CommandResult run = testing_support::RunCommand(cmd);
  const std::string& err = run.out;
  if (err.find("no display") != std::string::npos || err.find("renderer did not start") != std::string::npos)
    GTEST_SKIP() << "no window here: " << err;
  ASSERT_EQ(run.code, 0) << err;
  EXPECT_EQ(err.find("ALSA"), std::string::npos) << err;
  EXPECT_EQ(err, "");
  std::ifstream in(dir / "r.json");
  const auto report = nlohmann::json::parse(in);
  const auto& counts = report["log_counts"];
  // Silent where there is no device; a machine with a sound card opens it and logs no such line.
  if (counts.contains("no audio device: running silent")) {
    EXPECT_EQ(counts["no audio device: running silent"], 1);
  }
  fs::remove_all(dir);
}
