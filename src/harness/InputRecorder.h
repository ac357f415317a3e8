#pragma once
// A recording of a run's input, written as an input script (see InputScript.h) that --input plays
// back: every touch, tilt, key, on-screen button and tap that reached the input state, each at
// the frame it was fed for. Devices, the control map's virtual fingers and bots all feed the input
// state, so a pad's or keyboard's play is recorded as what it did to the controls.
//
// The first line is a comment that replays read for the run's set-up:
//   # corvane recording {"scene": "dogfight", "seed": 24301, "screen": [1280, 720]}
// Lines go to the file frame by frame, so a run that crashes leaves its recording up to the end.
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/input/Input.h"

namespace engine {

/// The set-up a recording was made with (the header line's fields).
struct RecordingHeader {
  std::string scene;
  std::optional<unsigned long long> seed;
  std::optional<int> screenWidth, screenHeight;
  std::optional<float> density;  ///< device pixels a point, when the run was given one
  std::string bot;  ///< informational: who played (the bot's input is in the lines)
};

/// The header of the script at `path`, if its first line is one; nothing otherwise.
std::optional<RecordingHeader> ReadRecordingHeader(const std::string& path);

class InputRecorder final : public InputObserver {
 public:
  /// Opens `path` and writes the header; throws std::runtime_error when the file cannot be written.
  InputRecorder(const std::string& path, const RecordingHeader& header);

  void fed(const InputFeed& e) override;
  /// Writes what was fed since the last call, stamped with `frameTime`: the unscaled time of the
  /// frame whose input step applies it (the run loop's "now" before that frame).
  void flush(double frameTime);
  size_t lines() const { return written_; }

 private:
  std::ofstream out_;
  std::string path_;
  std::vector<nlohmann::json> pending_;
  std::optional<Vector3> lastTilt_;
  size_t written_ = 0;
};

}  // namespace engine
