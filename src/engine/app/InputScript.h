#pragma once
// Timed input from a JSON-lines file: touches, tilt, keys, named buttons, taps. Each event is
// applied in the input step of the first frame whose unscaled time since start has reached its t.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class InputState;

class InputScript {
 public:
  /// Throws std::runtime_error("FILE:LINE: what was expected") on a bad line.
  static InputScript parse(const std::string& text, const std::string& fileLabel);
  static InputScript load(const std::string& path);

  /// Feeds every event with t <= unscaledTime that has not been fed yet.
  void feed(double unscaledTime, InputState& input, int screenHeight);
  size_t size() const { return events_.size(); }
  bool finished() const { return next_ >= events_.size(); }

 private:
  struct Event {
    double t;
    nlohmann::json body;
  };
  std::vector<Event> events_;
  size_t next_ = 0;
};

}  // namespace engine
