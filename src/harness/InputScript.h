#pragma once
// Timed input from a JSON-lines file: touches, tilt, keys, named buttons, taps. Each event is
// applied in the input step of the first frame whose unscaled time since start has reached its t.
// {"t": S, "press": "NAME", "within": W} taps the centre of the first active retained button or GUI
// button whose object name or caption is NAME, as soon as one shows in [S, S + W].
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class InputState;
class World;

/// A press that found no button in its window; what() names the script's line.
struct InputScriptFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class InputScript {
 public:
  /// Throws std::runtime_error("FILE:LINE: what was expected") on a bad line.
  static InputScript parse(const std::string& text, const std::string& fileLabel);
  static InputScript load(const std::string& path);

  /// Feeds every event with t <= unscaledTime that has not been fed yet. Presses look for their
  /// button in the world's retained widgets and last GUI pass; without a world they cannot find one.
  /// Throws InputScriptFailure when a press's window has passed with no button showing.
  void feed(double unscaledTime, World& world);
  void feed(double unscaledTime, InputState& input, int screenHeight);
  size_t size() const { return events_.size(); }
  bool finished() const { return next_ >= events_.size() && presses_.empty(); }

 private:
  struct Event {
    double t;
    nlohmann::json body;
    int line = 0;
  };
  struct Press {
    double until;
    int line;
    size_t order;  ///< place in the script's time order
  };
  /// The presses waiting for one button, in time order, and the first of them to run out.
  struct Waiting {
    std::vector<Press> presses;
    Press first;
  };
  void feedEvents(double now, InputState& input);
  void feedPresses(double now, World* world);
  std::vector<Event> events_;
  // By button name: each frame looks each name up once, however many presses wait for it.
  std::map<std::string, Waiting> presses_;
  std::string label_;
  size_t next_ = 0;
};

}  // namespace engine
