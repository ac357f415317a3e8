#include "game/ControlMap.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "flight/PlayerController.h"
#include "flight/TouchStick.h"
#include "weapons/GameSeams.h"

namespace CorvaneKit {

namespace {

constexpr float kStickDeadZone = 0.15f;
constexpr float kAxisPress = 16000.0f / 32767.0f;  // an axis bound to a button counts past this
constexpr float kKeyTilt = 0.6f;                   // g of tilt while a steering key is held
constexpr float kStickTilt = 0.8f;                 // g of tilt at full stick
// Pixels per second the virtual steering finger travels at full key or stick: at any frame rate up
// to 240 a held key drags the full pixel a frame that steers at full rate; a light touch on the
// stick drags less, and steers in proportion.
constexpr float kSteerDragSpeed = 120.0f;
// How fast the virtual thumb moves on the stick, in stick radii a second: a tap of a key is a
// short nudge, a held key is full deflection within a tenth of a second.
constexpr float kStickThumbSpeed = 10.0f;

constexpr size_t Index(ControlAction a) { return static_cast<size_t>(a); }
bool IsAxisAction(ControlAction a) { return a == ControlAction::SteerX || a == ControlAction::SteerY; }

std::string RouteKey(ControlInput::Kind kind, std::string_view name) {
  const char tag = kind == ControlInput::Kind::Key ? 'K' : kind == ControlInput::Kind::PadButton ? 'B' : 'X';
  std::string key{tag, ':'};
  key += name;
  return key;
}

}  // namespace

ControlMap::ControlMap(const ControlBindings& bindings) {
  for (size_t a = 0; a < kActions; ++a)
    for (const ControlInput& input : bindings.inputs[a]) {
      std::vector<ControlAction>& to = routes_[RouteKey(input.kind, input.name)];
      if (std::find(to.begin(), to.end(), static_cast<ControlAction>(a)) == to.end())
        to.push_back(static_cast<ControlAction>(a));
    }
}

void ControlMap::event(const engine::DeviceEvent& e, engine::Vector2 screen, engine::InputState& in) {
  using Kind = engine::DeviceEvent::Kind;
  if (e.kind == Kind::PadRemoved) {
    // What the controller held is let go; the keyboard's part stays.
    for (std::set<std::string>& h : held_) std::erase_if(h, [](const std::string& k) { return k[0] != 'K'; });
    for (auto& a : axes_) a.clear();
    setFire(held(ControlAction::Fire), screen, in);
    return;
  }
  const ControlInput::Kind kind = e.kind == Kind::Key         ? ControlInput::Kind::Key
                                  : e.kind == Kind::PadButton ? ControlInput::Kind::PadButton
                                                              : ControlInput::Kind::PadAxis;
  const std::string key = RouteKey(kind, e.name);
  auto route = routes_.find(key);
  if (route == routes_.end()) return;
  for (ControlAction a : route->second) {
    if (kind != ControlInput::Kind::PadAxis) {
      press(a, key, e.down, screen, in);
    } else if (IsAxisAction(a)) {
      axes_[a == ControlAction::SteerY][key] = std::fabs(e.value) < kStickDeadZone ? 0.0f : e.value;
    } else if (const bool down = e.value > kAxisPress; down != (held_[Index(a)].count(key) > 0)) {
      press(a, key, down, screen, in);
    }
  }
}

void ControlMap::press(ControlAction a, const std::string& input, bool down, engine::Vector2 screen,
                       engine::InputState& in) {
  std::set<std::string>& h = held_[Index(a)];
  if (down)
    h.insert(input);
  else
    h.erase(input);
  switch (a) {
    case ControlAction::Fire: setFire(!h.empty(), screen, in); break;
    // On release, like the on-screen buttons they stand for.
    case ControlAction::SwitchWeapon:
      if (!down) in.buttonReleased("SwitchWeapon");
      break;
    case ControlAction::SwitchCameras:
      if (!down) in.buttonReleased("SwitchCameras");
      break;
    case ControlAction::Back:
      if (down)
        in.keyDown("Escape");
      else
        in.keyUp("Escape");
      break;
    default: break;  // steering is read once a frame
  }
}

void ControlMap::lift(std::optional<Press>& p, engine::InputState& in) {
  in.fingerUp(p->id);
  in.freeFingerId(p->id);
  p.reset();
}

void ControlMap::setFire(bool on, engine::Vector2 screen, engine::InputState& in) {
  if (on && !fire_) {
    // The middle of the right half: the player control's fire zone.
    engine::Vector2 pos{0.75f * screen.x, 0.5f * screen.y};
    fire_ = Press{in.takeFingerId(), pos};
    in.fingerDown(fire_->id, pos);
  } else if (!on && fire_) {
    lift(fire_, in);
  }
}

float ControlMap::axis(ControlAction a) const {
  float sum = 0;
  for (const auto& entry : axes_[a == ControlAction::SteerY]) sum += entry.second;
  return sum;
}

void ControlMap::steer(float dt, engine::Vector2 screen, engine::InputState& in) {
  const float right =
      static_cast<float>(held(ControlAction::SteerRight)) - static_cast<float>(held(ControlAction::SteerLeft));
  const float up =
      static_cast<float>(held(ControlAction::SteerUp)) - static_cast<float>(held(ControlAction::SteerDown));
  // A stick pushed forward (negative y) is up the screen, as Up is.
  engine::Vector2 dir{std::clamp(right + axis(ControlAction::SteerX), -1.0f, 1.0f),
                      std::clamp(up - axis(ControlAction::SteerY), -1.0f, 1.0f)};
  if (dir.x == 0 && dir.y == 0) {
    if (steer_) lift(steer_, in);
    return;
  }
  const auto& pc = CorvaneGame::playerController;
  const bool stick = pc && pc->StickSteering && !pc->Acceleration;
  if (steer_ && onStick_ != stick) lift(steer_, in);  // the mode changed under the finger
  if (stick) {
    holdStick(dir, dt, screen, in);
    return;
  }
  // Inside the player control's steering zone (the left half below its top 100 pixels) and clear
  // of the throttle strip along its foot.
  const float w = screen.x, h = screen.y;
  const engine::Vector2 lo{0.05f * w, 80.0f}, hi{0.45f * w, h - 130.0f};
  const engine::Vector2 centre{0.25f * w, 0.5f * (lo.y + hi.y)};
  if (!steer_) {
    steer_ = Press{in.takeFingerId(), centre};
    onStick_ = false;
    in.fingerDown(steer_->id, centre);
    return;
  }
  engine::Vector2 next = steer_->last + dir * (kSteerDragSpeed * std::max(dt, 0.0f));
  if (next.x < lo.x || next.x > hi.x || next.y < lo.y || next.y > hi.y) {
    // At the edge of the zone: lift; the finger comes down in the middle next frame.
    lift(steer_, in);
    return;
  }
  steer_->last = next;
  in.fingerMove(steer_->id, next);
}

void ControlMap::holdStick(engine::Vector2 dir, float dt, engine::Vector2 screen, engine::InputState& in) {
  // The stick's zone is the drag zone minus the throttle strip: come down in the middle of it.
  if (!steer_) {
    stickCentre_ = {0.25f * screen.x, 0.5f * screen.y};
    steer_ = Press{in.takeFingerId(), stickCentre_};
    onStick_ = true;
    in.fingerDown(steer_->id, stickCentre_);
    return;
  }
  const float r = TouchStick::RadiusFor(screen.y);
  const engine::Vector2 want = stickCentre_ + dir * r;  // touch y is up: up the screen is nose down
  const engine::Vector2 gap = want - steer_->last;
  const float reach = kStickThumbSpeed * r * std::max(dt, 0.0f);
  const engine::Vector2 next = gap.magnitude() <= reach ? want : steer_->last + gap.normalized() * reach;
  if (next == steer_->last) return;
  steer_->last = next;
  in.fingerMove(steer_->id, next);
}

bool ControlMap::frame(float dt, engine::Vector2 screen, engine::InputState& in) {
  steer(dt, screen, in);
  const bool left = held(ControlAction::SteerLeft), right = held(ControlAction::SteerRight);
  const bool up = held(ControlAction::SteerUp), down = held(ControlAction::SteerDown);
  const float stickX = axis(ControlAction::SteerX), stickY = axis(ControlAction::SteerY);
  const bool holding = left || right || up || down || stickX != 0 || stickY != 0;
  float x = (static_cast<float>(right) - static_cast<float>(left)) * kKeyTilt + stickX * kStickTilt;
  float y = kRestTilt.y + (static_cast<float>(up) - static_cast<float>(down)) * kKeyTilt - stickY * kStickTilt;
  x = std::clamp(x, -1.0f, 1.0f);
  y = std::clamp(y, -1.0f, 1.0f);
  const engine::Vector3 target{x, y, -std::sqrt(std::max(0.0f, 1.0f - x * x - y * y))};
  if (!holding && !tilting_) return false;
  // The virtual device turns toward the held pose in about a tenth of a second, like a hand would,
  // and back to rest when let go.
  tilt_ = engine::Vector3::Lerp(tilt_, target, 1.0f - std::exp(-10.0f * std::max(dt, 0.0f)));
  if ((tilt_ - target).magnitude() < 1e-3f) tilt_ = target;
  tilting_ = holding || !(tilt_ == target);
  in.setAcceleration(tilt_);
  return true;
}

void ControlMap::begin(engine::InputState& in) {
  tilt_ = kRestTilt;
  in.setAcceleration(kRestTilt);
}

void ControlMap::releaseAll(engine::InputState& in) {
  if (fire_) lift(fire_, in);
  if (steer_) lift(steer_, in);
  for (std::set<std::string>& h : held_) h.clear();
  for (auto& a : axes_) a.clear();
}

}  // namespace CorvaneKit
