#include "harness/InputRecorder.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "engine/assets/AssetSource.h"
#include "engine/core/Printable.h"

namespace engine {

namespace {

constexpr const char* kHeaderPrefix = "# corvane recording ";

// Fingers handed out by the input state (the window's and the control map's) count from 0, as do
// the taps a script plays: recorded ones move out of their way, so a replayed tap never lands
// on a finger that the recording holds down. No game code reads finger ids' values.
constexpr int kDeviceFingerBase = 1000;

nlohmann::json point(Vector2 p) { return nlohmann::json::array({p.x, p.y}); }

}  // namespace

std::optional<RecordingHeader> ReadRecordingHeader(const std::string& path) {
  // The header is the first line; a recording can be long, so only its start is read.
  const std::optional<std::string> start = assets::ReadWholeFile(path, 64 * 1024);
  if (!start) return std::nullopt;
  const std::string line = start->substr(0, start->find('\n'));
  if (line.rfind(kHeaderPrefix, 0) != 0) return std::nullopt;
  nlohmann::json j = nlohmann::json::parse(line.substr(std::char_traits<char>::length(kHeaderPrefix)), nullptr, false);
  if (!j.is_object()) throw std::runtime_error(safeLine(path, 200) + ":1: the recording's header is not a JSON object");
  RecordingHeader h;
  if (j.contains("scene") && j["scene"].is_string()) h.scene = j["scene"].get<std::string>();
  if (j.contains("seed") && j["seed"].is_number_unsigned()) h.seed = j["seed"].get<unsigned long long>();
  if (j.contains("screen") && j["screen"].is_array() && j["screen"].size() == 2 && j["screen"][0].is_number_integer() &&
      j["screen"][1].is_number_integer()) {
    h.screenWidth = j["screen"][0].get<int>();
    h.screenHeight = j["screen"][1].get<int>();
  }
  if (j.contains("density") && j["density"].is_number() && j["density"].get<double>() > 0 && j["density"].get<double>() <= 16)
    h.density = j["density"].get<float>();
  if (j.contains("bot") && j["bot"].is_string()) h.bot = j["bot"].get<std::string>();
  return h;
}

InputRecorder::InputRecorder(const std::string& path, const RecordingHeader& h) : out_(path), path_(path) {
  if (!out_) throw std::runtime_error("cannot write the recording to '" + safeLine(path, 200) + "'");
  nlohmann::json j = nlohmann::json::object();
  j["scene"] = h.scene;
  if (h.seed) j["seed"] = *h.seed;
  if (h.screenWidth && h.screenHeight) j["screen"] = {*h.screenWidth, *h.screenHeight};
  if (h.density) j["density"] = *h.density;
  if (!h.bot.empty()) j["bot"] = h.bot;
  out_ << kHeaderPrefix << j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  out_.flush();
}

void InputRecorder::fed(const InputFeed& e) {
  using K = InputFeed::Kind;
  const int id = e.deviceFinger ? e.id + kDeviceFingerBase : e.id;
  nlohmann::json j;
  switch (e.kind) {
    case K::Down: j["down"] = {{"id", id}, {"x", e.pos.x}, {"y", e.pos.y}}; break;
    case K::Move: j["move"] = {{"id", id}, {"x", e.pos.x}, {"y", e.pos.y}}; break;
    case K::Up: j["up"] = {{"id", id}}; break;
    case K::Cancel: j["cancel"] = {{"id", id}}; break;
    // A script's click is a tap: a touch for one frame and a click where it lands.
    case K::Tap:
    case K::Click: j["click"] = point(e.pos); break;
    case K::Tilt:
      // The control map sets the tilt every frame; it holds until changed, so changes are enough.
      if (lastTilt_ && *lastTilt_ == e.tilt) return;
      lastTilt_ = e.tilt;
      j["tilt"] = {e.tilt.x, e.tilt.y, e.tilt.z};
      break;
    case K::KeyDown: j["keydown"] = std::string(e.name); break;
    case K::KeyUp: j["keyup"] = std::string(e.name); break;
    case K::KeyPress: j["key"] = std::string(e.name); break;
    case K::Button: j["button"] = std::string(e.name); break;
  }
  pending_.push_back(std::move(j));
}

void InputRecorder::flush(double frameTime) {
  if (pending_.empty()) return;
  // Scripts apply an event at the first frame whose time has reached its t: stamped a little
  // early (floored to 0.1 ms, far below a frame), each line lands on the frame it was fed for.
  const double t = std::floor(frameTime * 1e4) / 1e4;
  char stamp[48];
  std::snprintf(stamp, sizeof stamp, "{\"t\": %.4f, ", t);
  for (const nlohmann::json& j : pending_) {
    std::string body = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    out_ << stamp << body.substr(1) << '\n';  // the event's members follow "t" in one object
    ++written_;
  }
  pending_.clear();
  out_.flush();
}

}  // namespace engine
