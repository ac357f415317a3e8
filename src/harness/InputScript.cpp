/*
 * Turns a JSON-lines script into events sorted by time and plays them into the input state as the
 * clock reaches them. Parsing checks every field of a line that feeding reads later, so the
 * feeding code takes values out without testing them again. Each feed first applies the events
 * that are due and parks presses under their button's name, then looks for those buttons and taps
 * the ones it finds. The cursor into the sorted events only moves forward, so an event is fed
 * once.
 */
#include "harness/InputScript.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "engine/assets/AssetSource.h"
#include "engine/core/JsonText.h"
#include "engine/core/Printable.h"
#include "engine/core/World.h"
#include "engine/gui/Pressable.h"
#include "engine/input/Input.h"

namespace engine {

namespace {
// An event name must be listed here, in parse's "known" message and in feedEvents. "within" is
// left out because it is an option of a press and does not count as an event.
const char* kKinds[] = {"down", "move", "up", "tilt", "key", "keydown", "keyup", "button", "click", "cancel", "press"};

// Deepest line a script needs is {"t": 0, "down": {"id": 0, "x": 1, "y": 2}}.
constexpr int kMaxLineDepth = 8;

/// A JSON number as a float; beyond the float range it saturates (the input's own limits then
/// clamp it), where a plain conversion would be undefined.
float toFloat(const nlohmann::json& j) {
  const double d = j.get<double>();
  constexpr double kMax = std::numeric_limits<float>::max();
  // 1e300 becomes the largest float and -1e300 its negative.
  return static_cast<float>(d > kMax ? kMax : d < -kMax ? -kMax : d);
}

// Other fields of the object are ignored, so a touch's one value can be read by both point and
// finger.
Vector2 point(const nlohmann::json& j) {
  if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) return {toFloat(j[0]), toFloat(j[1])};
  if (j.is_object() && j.contains("x") && j.contains("y") && j["x"].is_number() && j["y"].is_number())
    return {toFloat(j["x"]), toFloat(j["y"])};
  throw std::runtime_error("expected a point {\"x\": px, \"y\": px} or [x, y]");
}
// A value without an "id" means finger 0, so a one-finger script can write a touch as plain [x,
// y].
int finger(const nlohmann::json& j) {
  if (j.is_object() && j.contains("id")) {
    const nlohmann::json& id = j["id"];
    // Read wide so 18446744073709551615 is refused, not wrapped to -1.
    constexpr std::int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    // The library calls unsigned numbers integers too, so the unsigned case is tested first and
    // compared without a sign change. 2147483647 passes, 2147483648 does not, and 1.0 is refused
    // because it is stored as a float.
    const bool fits = id.is_number_unsigned() ? id.get<std::uint64_t>() <= static_cast<std::uint64_t>(hi)
                                              : id.is_number_integer() && id.get<std::int64_t>() >= lo && id.get<std::int64_t>() <= hi;
    if (!fits) throw std::runtime_error("expected a 32-bit integer finger id");
    return static_cast<int>(id.get<std::int64_t>());
  }
  return 0;
}
std::string text(const nlohmann::json& j, const char* what) {
  if (!j.is_string() || j.get<std::string>().empty()) throw std::runtime_error(std::string("expected ") + what);
  return j.get<std::string>();
}

// Runs the readers that feedEvents will use and drops their results, so a bad value stops the load
// instead of a run already under way. The last branch takes key, keydown, keyup, button and press.
void validate(const std::string& kind, const nlohmann::json& v) {
  if (kind == "down" || kind == "move") {
    point(v);
    finger(v);
  } else if (kind == "up" || kind == "cancel") {
    finger(v);
  } else if (kind == "tilt") {
    // feedEvents indexes the three elements directly and relies on this check.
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
  s.label_ = label;
  std::istringstream in(text);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    // "\r" counts as blank, so empty lines of a CRLF file are skipped. Skipped lines have already
    // raised n, which keeps the reported numbers equal to the file's.
    auto first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    // Throws every time, so the code after a failed check can count on that check having held.
    auto fail = [&](const std::string& why) {
      throw std::runtime_error(safeLine(label, 200) + ":" + std::to_string(n) + ": " + safeLine(why, 400));
    };
    nlohmann::json j;
    try {
      j = parseJsonText(line, kMaxLineDepth);
    } catch (const JsonTextError& e) {
      // Only a prefix at position 0 is replaced, and 22 is its length.
      std::string why = e.what();
      // One line is one document: its own line number would only repeat the script's.
      if (why.rfind("bad JSON near line 1: ", 0) == 0) why = "bad JSON: " + why.substr(22);
      fail(why);
    }
    if (!j.is_object()) fail("expected a JSON object {\"t\": seconds, EVENT}");
    if (!j.contains("t") || !j["t"].is_number() || j["t"].get<double>() < 0) fail("expected \"t\": seconds (not negative)");
    // Counts the events on the line: one with both "down" and "up" gives 2 and one with only "t"
    // gives 0, and both are refused below.
    int kinds = 0;
    std::string kind;
    for (auto& [k, v] : j.items()) {
      if (k == "t") continue;
      if (k != "within" && std::find(std::begin(kKinds), std::end(kKinds), k) == std::end(kKinds))
        fail("unknown event " + quoteText(k) + " (known: down, move, up, cancel, tilt, key, keydown, keyup, button, click, press)");
      if (k == "within") continue;
      kind = k;
      ++kinds;
    }
    if (kinds != 1) fail("expected exactly one event besides \"t\"");
    if (j.contains("within")) {
      if (kind != "press") fail("\"within\" belongs to a press");
      if (!j["within"].is_number() || j["within"].get<double>() < 0) fail("press: expected \"within\": seconds (not negative)");
    }
    try {
      // The count of exactly one guarantees that kind is set and present in j.
      validate(kind, j[kind]);
    } catch (const std::runtime_error& e) {
      fail(kind + ": " + e.what());
    }
    // The line number travels with the event because sorting breaks the link between position and
    // line.
    s.events_.push_back({j["t"].get<double>(), j, n});
  }
  // Stable, so events with the same t keep their file order: a "down" written before an "up" at
  // 1.0 is still fed first.
  std::stable_sort(s.events_.begin(), s.events_.end(), [](const Event& a, const Event& b) { return a.t < b.t; });
  return s;
}

InputScript InputScript::load(const std::string& path) {
  const std::optional<std::string> text = engine::assets::ReadWholeFile(path);
  if (!text) throw std::runtime_error(safeLine(path, 200) + ": cannot read the input script");
  return parse(*text, path);
}

// Events go first so that a press falling due in this frame can find its button in the same frame.
void InputScript::feed(double now, World& world) {
  feedEvents(now, world.input());
  feedPresses(now, &world);
}

// The screen height is not used. Presses still wait here, and with no world to search they end in
// InputScriptFailure once their window has passed.
void InputScript::feed(double now, InputState& input, int) {
  feedEvents(now, input);
  feedPresses(now, nullptr);
}

// Looks up every waiting name first, then taps in script order, and only then reports an overdue
// press, so the buttons that were found are tapped even in a call that throws.
void InputScript::feedPresses(double now, World* world) {
  std::vector<std::pair<size_t, Vector2>> taps;
  const Press* late = nullptr;
  for (auto it = presses_.begin(); it != presses_.end();) {
    // The lookup comes before the window test, so a button that shows wins over an expired window:
    // a press at 1.0 without "within" still taps if the first frame comes at 1.5.
    std::optional<Vector2> at = world ? gui::findPressable(*world, it->first) : std::nullopt;
    if (at) {
      for (const Press& p : it->second.presses) taps.emplace_back(p.order, *at);
      it = presses_.erase(it);
      continue;
    }
    const Press& first = it->second.first;
    // Of several overdue presses the earliest in script order is reported. The pointer stays good
    // while other entries are erased, since a map's nodes do not move.
    if (now > first.until + 1e-9 && (!late || first.order < late->order)) late = &first;
    ++it;
  }
  // The map runs in name order; sorting by order brings back the script's.
  std::sort(taps.begin(), taps.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // Without a world nothing was found, so taps is empty and the null pointer is not used.
  for (const auto& tap : taps) world->input().tap(tap.second);
  if (late) {
    // A press does not hold its button's name, so the entry is found again by the address of its
    // first press.
    const auto named = std::find_if(presses_.begin(), presses_.end(), [&](const auto& w) { return &w.second.first == late; });
    throw InputScriptFailure(safeLine(label_, 200) + ":" + std::to_string(late->line) + ": press: no button " +
                             quoteText(named->first) + " showed by " + std::to_string(late->until) + " s");
  }
}

void InputScript::feedEvents(double now, InputState& input) {
  // The small allowance absorbs rounding in a summed clock: an event at 0.7 is fed when now is
  // 0.6999999999.
  while (next_ < events_.size() && events_[next_].t <= now + 1e-9) {
    const Event& e = events_[next_];
    const nlohmann::json& j = e.body;
    ++next_;
    if (j.contains("press")) {
      // With "t" 2 and "within" 3 the window ends at 5; without "within" it ends at t itself.
      // next_ has already moved on, so the first event has order 1.
      const Press p{e.t + j.value("within", 0.0), e.line, next_};
      auto [it, added] = presses_.try_emplace(j["press"].get<std::string>(), Waiting{{}, p});
      it->second.presses.push_back(p);
      // first is the press whose window ends soonest, not the one that came first. One at 1
      // lasting 10 ends at 11; a second at 2 lasting 1 ends at 3 and takes its place.
      if (!added && p.until < it->second.first.until) it->second.first = p;
      continue;
    }
    // "t" matches no branch and falls through, which leaves the line's single event to apply.
    for (auto& [k, v] : j.items()) {
      if (k == "down") input.fingerDown(finger(v), point(v));
      else if (k == "move") input.fingerMove(finger(v), point(v));
      else if (k == "up") input.fingerUp(finger(v));
      else if (k == "cancel") input.fingerCancel(finger(v));
      else if (k == "tilt") input.setAcceleration({toFloat(v[0]), toFloat(v[1]), toFloat(v[2])});
      else if (k == "key") input.keyPress(v.get<std::string>());
      else if (k == "keydown") input.keyDown(v.get<std::string>());
      else if (k == "keyup") input.keyUp(v.get<std::string>());
      else if (k == "button") input.buttonReleased(v.get<std::string>());
      else if (k == "click") input.tap(point(v));
    }
  }
}

}  // namespace engine
