#pragma once
// Allocations of the game itself, counted from outside: the shipped binary runs a shipped scene
// headless with the counting allocator preloaded (bench/alloccount), once for `from` seconds and
// once for `to` seconds with the same seed and input. Runs repeat exactly, so the difference of
// the two totals is what the stretch between them allocated. Shared by a test and alloc_bench.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <nlohmann/json.hpp>

namespace testing_support {

struct GameStretch {
  const char* scene;
  const char* input;  ///< the input script's lines
  bool bot;           ///< flown by the chase bot (it switches to missiles)
  double from, to;    ///< unscaled seconds
};

struct GameStretchCount {
  bool ok = false;
  std::string error;
  long long allocations = 0, bytes = 0, shots = 0, frames = 0, objectsCreated = 0;
  bool playerAlive = false;  ///< at the end of the longer run
};

/// Where to find the game and the preload library: compile definitions of the executable.
inline GameStretchCount CountGameStretch(const std::string& binary, const std::string& preload,
                                         const GameStretch& s) {
  namespace fs = std::filesystem;
  GameStretchCount out;
  const fs::path dir = fs::temp_directory_path() / ("corvane-alloc-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  { std::ofstream(dir / "input.jsonl") << s.input; }
  struct Run {
    long long allocations, bytes, shots, objects;
    bool alive;
  };
  auto run = [&](double seconds, Run& r) -> bool {
    const fs::path counts = dir / "counts.json", report = dir / "report.json", data = dir / "data";
    fs::remove_all(data);
    const std::string cmd = "CORVANE_ALLOC_COUNT_OUT='" + counts.string() + "' LD_PRELOAD='" + preload + "' '" +
                            binary + "' --headless --scene " + s.scene + " --seconds " + std::to_string(seconds) +
                            " --seed 1 --ads fill=0 --input '" + (dir / "input.jsonl").string() + "'" +
                            (s.bot ? " --bot chase" : "") + " --data-dir '" + data.string() + "' --report '" +
                            report.string() + "' >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) {
      out.error = "the game failed: " + cmd;
      return false;
    }
    try {
      auto c = nlohmann::json::parse(std::ifstream(counts));
      auto rep = nlohmann::json::parse(std::ifstream(report));
      r.allocations = c["allocations"];
      r.bytes = c["bytes"];
      r.shots = rep["stats"].value("shots", 0LL);
      r.objects = rep["objects_created"];
      r.alive = rep.contains("player") && rep["player"].value("alive", false);
    } catch (const std::exception& e) {
      out.error = std::string("unreadable counts or report: ") + e.what();
      return false;
    }
    return true;
  };
  Run a{}, b{};
  if (run(s.from, a) && run(s.to, b)) {
    out.ok = true;
    out.allocations = b.allocations - a.allocations;
    out.bytes = b.bytes - a.bytes;
    out.shots = b.shots - a.shots;
    out.objectsCreated = b.objects - a.objects;
    out.frames = static_cast<long long>((s.to - s.from) * 60 + 0.5);
    out.playerAlive = b.alive;
  }
  fs::remove_all(dir);
  return out;
}

/// The player holding the fire half of the screen from the start, as a finger of its own.
inline constexpr const char* kFireHeld = R"({"t": 0, "down": {"id": 9, "x": 1000, "y": 360}})"
                                         "\n";
/// The level's START button, then fire held.
inline constexpr const char* kStartThenFireHeld = R"({"t": 0, "press": "StartGame", "within": 30})"
                                                  "\n"
                                                  R"({"t": 0, "down": {"id": 9, "x": 1000, "y": 360}})"
                                                  "\n";

}  // namespace testing_support
