/*
 * Plays back timed input written as one JSON object per line. parse checks each line in full and
 * sorts the events by time; feed then walks them once with a cursor and hands each one to the
 * input state. Since parse has already checked the shapes, feed converts values without tests of
 * its own, so a new event kind needs its name in kKinds, a rule in validate and a branch in feed.
 */
#include "engine/app/InputScript.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/input/Input.h"

namespace engine {

namespace {
const char* kKinds[] = {"down", "move", "up", "tilt", "key", "keydown", "keyup", "button", "click", "cancel"};

Vector2 point(const nlohmann::json& j) {
  if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) return {j[0].get<float>(), j[1].get<float>()};
  if (j.is_object() && j.contains("x") && j.contains("y") && j["x"].is_number() && j["y"].is_number())
    return {j["x"].get<float>(), j["y"].get<float>()};
  throw std::runtime_error("expected a point {\"x\": px, \"y\": px} or [x, y]");
}
// Without an id the finger is 0, so a point written as [x, y] always means finger 0.
int finger(const nlohmann::json& j) {
  if (j.is_object() && j.contains("id")) {
    if (!j["id"].is_number_integer()) throw std::runtime_error("expected an integer finger id");
    return j["id"].get<int>();
  }
  return 0;
}
std::string text(const nlohmann::json& j, const char* what) {
  if (!j.is_string() || j.get<std::string>().empty()) throw std::runtime_error(std::string("expected ") + what);
  return j.get<std::string>();
}

// The parsed values are thrown away here; the calls serve for the errors they throw, so a bad
// event stops the load rather than a frame in mid-run.
void validate(const std::string& kind, const nlohmann::json& v) {
  if (kind == "down" || kind == "move") {
    point(v);
    finger(v);
  } else if (kind == "up" || kind == "cancel") {
    finger(v);
  } else if (kind == "tilt") {
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
      throw std::runtime_error("expected tilt [x, y, z] in g");
  } else if (kind == "click") {
    point(v);
  } else {
    text(v, "a key or button name");
  }
}
}  // namespace

InputScript InputScript::parse(const std::string& text, const std::string& label) {
  InputScript s;
  std::istringstream in(text);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    // Counted before blank and '#' lines are skipped, so the number in an error matches the file.
    ++n;
    auto first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    // Always throws, so the code after a call to it can rely on the condition that was tested.
    auto fail = [&](const std::string& why) { throw std::runtime_error(label + ":" + std::to_string(n) + ": " + why); };
    nlohmann::json j;
    try {
      j = nlohmann::json::parse(line);
    } catch (const nlohmann::json::parse_error&) {
      fail("not a JSON object");
    }
    if (!j.is_object()) fail("expected a JSON object {\"t\": seconds, EVENT}");
    if (!j.contains("t") || !j["t"].is_number() || j["t"].get<double>() < 0) fail("expected \"t\": seconds (not negative)");
    int kinds = 0;
    std::string kind;
    for (auto& [k, v] : j.items()) {
      if (k == "t") continue;
      if (std::find(std::begin(kKinds), std::end(kKinds), k) == std::end(kKinds))
        fail("unknown event '" + k + "' (known: down, move, up, cancel, tilt, key, keydown, keyup, button, click)");
      kind = k;
      ++kinds;
    }
    // The order of keys in a JSON object carries no meaning, so two events on one line would have
    // no defined order. Simultaneous events go on separate lines with the same t.
    if (kinds != 1) fail("expected exactly one event besides \"t\"");
    try {
      validate(kind, j[kind]);
    } catch (const std::runtime_error& e) {
      fail(kind + ": " + e.what());
    }
    s.events_.push_back({j["t"].get<double>(), j});
  }
  // The sort has to be stable: a down and an up with equal t must keep the order of their lines.
  std::stable_sort(s.events_.begin(), s.events_.end(), [](const Event& a, const Event& b) { return a.t < b.t; });
  return s;
}

InputScript InputScript::load(const std::string& path) {
  std::ifstream f(path);
  if (!f) throw std::runtime_error(path + ": cannot read the input script");
  std::stringstream ss;
  ss << f.rdbuf();
  return parse(ss.str(), path);
}

void InputScript::feed(double now, InputState& input, int) {
  // The small slack lets an event at t = 0.3 fire when summed frame times come to 0.29999999999. A
  // long frame may feed several events at once, in order.
  while (next_ < events_.size() && events_[next_].t <= now + 1e-9) {
    const nlohmann::json& j = events_[next_].body;
    ++next_;
    // The body still holds "t", which matches no branch and is passed over.
    for (auto& [k, v] : j.items()) {
      if (k == "down") input.fingerDown(finger(v), point(v));
      else if (k == "move") input.fingerMove(finger(v), point(v));
      else if (k == "up") input.fingerUp(finger(v));
      else if (k == "cancel") input.fingerCancel(finger(v));
      else if (k == "tilt") input.setAcceleration({v[0].get<float>(), v[1].get<float>(), v[2].get<float>()});
      else if (k == "key") input.keyPress(v.get<std::string>());
      else if (k == "keydown") input.keyDown(v.get<std::string>());
      else if (k == "keyup") input.keyUp(v.get<std::string>());
      else if (k == "button") input.buttonReleased(v.get<std::string>());
      else if (k == "click") input.tap(point(v));
    }
  }
}

}  // namespace engine
