#include "engine/platform/sdl_input.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"

namespace engine::window {

namespace {

constexpr float kStickDeadZone = 0.15f;
constexpr float kKeyTilt = 0.6f;    // g of tilt while an arrow key is held
constexpr float kStickTilt = 0.8f;  // g of tilt at full stick
// Pixels per second the virtual steering finger travels at full key or stick: at any frame rate up
// to 240 a held key drags the full pixel a frame that steers at full rate; a light touch on the
// stick drags less, and steers in proportion.
constexpr float kSteerDragSpeed = 120.0f;

float Axis(Sint16 v) {
  float a = std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f);
  return std::fabs(a) < kStickDeadZone ? 0.0f : a;
}

}  // namespace

SdlInput::~SdlInput() { Close(); }

void SdlInput::Open() {
  Close();
  // Both are optional: a desktop has no accelerometer, a phone may have no controller.
  subsystems_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) == 0;
  if (!subsystems_) subsystems_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  for (int i = 0; i < SDL_NumSensors(); ++i)
    if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
      accel_ = SDL_SensorOpen(i);
      if (accel_) break;
    }
  // Controllers present at start arrive as "device added" events too; those open them.
}

void SdlInput::Close() {
  for (SDL_GameController* p : pads_) SDL_GameControllerClose(p);
  pads_.clear();
  if (accel_) SDL_SensorClose(accel_);
  accel_ = nullptr;
  if (subsystems_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
  subsystems_ = false;
}

std::string SdlInput::KeyName(SDL_Keycode k) {
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:  // the device's back key
      return "Escape";
    case SDLK_LEFT: return "LeftArrow";
    case SDLK_RIGHT: return "RightArrow";
    case SDLK_UP: return "UpArrow";
    case SDLK_DOWN: return "DownArrow";
    case SDLK_SPACE: return "Space";
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return "Return";
    case SDLK_TAB: return "Tab";
    case SDLK_BACKSPACE: return "Backspace";
    case SDLK_LSHIFT: return "LeftShift";
    case SDLK_RSHIFT: return "RightShift";
    case SDLK_LCTRL: return "LeftControl";
    case SDLK_RCTRL: return "RightControl";
    case SDLK_LALT: return "LeftAlt";
    case SDLK_RALT: return "RightAlt";
    default: break;
  }
  if (k >= SDLK_a && k <= SDLK_z) return std::string(1, static_cast<char>('A' + (k - SDLK_a)));
  if (k >= SDLK_0 && k <= SDLK_9) return "Alpha" + std::string(1, static_cast<char>('0' + (k - SDLK_0)));
  if (k >= SDLK_F1 && k <= SDLK_F12) return "F" + std::to_string(1 + (k - SDLK_F1));
  return "";
}

engine::Vector3 SdlInput::ToScreenFrame(engine::Vector3 d, SDL_DisplayOrientation o) {
  switch (o) {
    case SDL_ORIENTATION_LANDSCAPE:  // right side up: the device's +x points up, +y left
      return {-d.y, d.x, d.z};
    case SDL_ORIENTATION_LANDSCAPE_FLIPPED:  // left side up
      return {d.y, -d.x, d.z};
    case SDL_ORIENTATION_PORTRAIT_FLIPPED:
      return {-d.x, -d.y, d.z};
    default:
      return d;
  }
}

engine::Vector2 SdlInput::FromWindow(float x, float y, const ViewMetrics& vm) {
  float sx = vm.windowW > 0 ? static_cast<float>(vm.drawableW) / static_cast<float>(vm.windowW) : 1.0f;
  float sy = vm.windowH > 0 ? static_cast<float>(vm.drawableH) / static_cast<float>(vm.windowH) : 1.0f;
  return {x * sx, static_cast<float>(vm.drawableH) - y * sy};
}

engine::Vector2 SdlInput::FromNormalized(float x, float y, const ViewMetrics& vm) {
  return {x * static_cast<float>(vm.drawableW), (1.0f - y) * static_cast<float>(vm.drawableH)};
}

int SdlInput::AcquireId() {
  int id = 0;
  while (usedIds_.count(id)) ++id;
  usedIds_.insert(id);
  return id;
}

void SdlInput::Lift(Press p, engine::InputState& in, const ViewMetrics& vm, bool click) {
  in.fingerUp(p.id);
  usedIds_.erase(p.id);
  // A press that ends near where it began is a click as well: GUI and UI buttons take it.
  float slop = std::max(16.0f, 0.03f * static_cast<float>(std::min(vm.drawableW, vm.drawableH)));
  if (click && engine::Vector2::Distance(p.down, p.last) <= slop) in.click(p.last);
}

void SdlInput::SetFire(bool on, engine::InputState& in, const ViewMetrics& vm) {
  if (on && !fire_) {
    engine::Vector2 pos{0.75f * static_cast<float>(vm.drawableW), 0.5f * static_cast<float>(vm.drawableH)};
    fire_ = Press{AcquireId(), pos, pos};
    in.fingerDown(fire_->id, pos);
  } else if (!on && fire_) {
    Lift(*fire_, in, vm, false);
    fire_.reset();
  }
}

void SdlInput::Handle(const SDL_Event& e, engine::InputState& in, const ViewMetrics& vm) {
  lastView_ = vm;
  switch (e.type) {
    case SDL_FINGERDOWN: {
      engine::Vector2 pos = FromNormalized(e.tfinger.x, e.tfinger.y, vm);
      Press p{AcquireId(), pos, pos};
      touches_[{e.tfinger.touchId, e.tfinger.fingerId}] = p;
      in.fingerDown(p.id, pos);
      in.setMousePosition(pos);
      break;
    }
    case SDL_FINGERMOTION: {
      auto it = touches_.find({e.tfinger.touchId, e.tfinger.fingerId});
      if (it == touches_.end()) break;
      it->second.last = FromNormalized(e.tfinger.x, e.tfinger.y, vm);
      in.fingerMove(it->second.id, it->second.last);
      in.setMousePosition(it->second.last);
      break;
    }
    case SDL_FINGERUP: {
      auto it = touches_.find({e.tfinger.touchId, e.tfinger.fingerId});
      if (it == touches_.end()) break;
      it->second.last = FromNormalized(e.tfinger.x, e.tfinger.y, vm);
      Lift(it->second, in, vm, true);
      touches_.erase(it);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
      // Touch screens also send made-up mouse events; the finger events above already count.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || mouse_) break;
      {
        engine::Vector2 pos = FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y), vm);
        mouse_ = Press{AcquireId(), pos, pos};
        in.fingerDown(mouse_->id, pos);
        in.setMousePosition(pos);
      }
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      {
        engine::Vector2 pos = FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), vm);
        in.setMousePosition(pos);
        if (mouse_) {
          mouse_->last = pos;
          in.fingerMove(mouse_->id, pos);
        }
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouse_) break;
      mouse_->last = FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y), vm);
      Lift(*mouse_, in, vm, true);
      mouse_.reset();
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) break;
      bool down = e.type == SDL_KEYDOWN;
      std::string name = KeyName(e.key.keysym.sym);
      if (name.empty()) break;
      if (down)
        in.keyDown(name);
      else
        in.keyUp(name);
      if (name == "LeftArrow") keyLeft_ = down;
      if (name == "RightArrow") keyRight_ = down;
      if (name == "UpArrow") keyUp_ = down;
      if (name == "DownArrow") keyDown_ = down;
      if (name == "A") keyA_ = down;
      if (name == "D") keyD_ = down;
      if (name == "W") keyW_ = down;
      if (name == "S") keyS_ = down;
      if (!down && name == "Q") in.buttonReleased("SwitchWeapon");
      if (!down && name == "C") in.buttonReleased("SwitchCameras");
      if (name == "Space") {
        spaceFire_ = down;
        SetFire(spaceFire_ || padFire_ || triggerFire_, in, vm);
      }
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_IsGameController(e.cdevice.which)) {
        SDL_JoystickID jid = SDL_JoystickGetDeviceInstanceID(e.cdevice.which);
        bool open = std::any_of(pads_.begin(), pads_.end(), [&](SDL_GameController* p) {
          return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) == jid;
        });
        if (!open)
          if (SDL_GameController* p = SDL_GameControllerOpen(e.cdevice.which)) pads_.push_back(p);
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      std::erase_if(pads_, [&](SDL_GameController* p) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) != e.cdevice.which) return false;
        SDL_GameControllerClose(p);
        return true;
      });
      stickX_ = stickY_ = 0;
      padFire_ = triggerFire_ = false;
      SetFire(spaceFire_, in, vm);
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stickX_ = Axis(e.caxis.value);
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stickY_ = Axis(e.caxis.value);
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
        triggerFire_ = e.caxis.value > 16000;
        SetFire(spaceFire_ || padFire_ || triggerFire_, in, vm);
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_A:
          padFire_ = down;
          SetFire(spaceFire_ || padFire_ || triggerFire_, in, vm);
          break;
        case SDL_CONTROLLER_BUTTON_X:
          if (!down) in.buttonReleased("SwitchWeapon");
          break;
        case SDL_CONTROLLER_BUTTON_Y:
          if (!down) in.buttonReleased("SwitchCameras");
          break;
        case SDL_CONTROLLER_BUTTON_BACK:
        case SDL_CONTROLLER_BUTTON_START:
          if (down)
            in.keyDown("Escape");
          else
            in.keyUp("Escape");
          break;
        default: break;
      }
      break;
    }
    case SDL_SENSORUPDATE:
      if (accel_ && e.sensor.which == SDL_SensorGetInstanceID(accel_)) {
        // SDL: m/s² with gravity pointing "up" out of the resting device (+Y upright); the engine's
        // acceleration is in g and points the way gravity pulls (upright: -Y).
        engine::Vector3 device = engine::Vector3{-e.sensor.data[0], -e.sensor.data[1], -e.sensor.data[2]} / SDL_STANDARD_GRAVITY;
        sensorTilt_ = ToScreenFrame(device, SDL_GetDisplayOrientation(0));
      }
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_HIDDEN) ReleaseAll(in);
      break;
    default: break;
  }
}

void SdlInput::StartAtRest(engine::InputState& in) {
  tilt_ = kRestTilt;
  in.setAcceleration(kRestTilt);
}

void SdlInput::ReleaseAll(engine::InputState& in) {
  ViewMetrics none;
  for (auto& [key, p] : touches_) Lift(p, in, none, false);
  touches_.clear();
  if (mouse_) Lift(*mouse_, in, none, false);
  mouse_.reset();
  if (fire_) Lift(*fire_, in, none, false);
  fire_.reset();
  if (steer_) Lift(*steer_, in, none, false);
  steer_.reset();
  keyA_ = keyD_ = keyW_ = keyS_ = false;
  spaceFire_ = padFire_ = triggerFire_ = false;
  keyLeft_ = keyRight_ = keyUp_ = keyDown_ = false;
  stickX_ = stickY_ = 0;
}

void SdlInput::Steer(engine::InputState& in, float dt, const ViewMetrics& vm) {
  const float right = static_cast<float>(keyRight_ || keyD_) - static_cast<float>(keyLeft_ || keyA_);
  const float up = static_cast<float>(keyUp_ || keyW_) - static_cast<float>(keyDown_ || keyS_);
  // Stick forward (negative y in SDL) is up the screen, as a key Up is.
  engine::Vector2 dir{std::clamp(right + stickX_, -1.0f, 1.0f), std::clamp(up - stickY_, -1.0f, 1.0f)};
  if (dir.x == 0 && dir.y == 0) {
    if (steer_) Lift(*steer_, in, vm, false);
    steer_.reset();
    return;
  }
  // Inside the steering zone (left half, below its top 100 pixels) and clear of the throttle strip
  // along its foot.
  const float w = static_cast<float>(vm.drawableW), h = static_cast<float>(vm.drawableH);
  const engine::Vector2 lo{0.05f * w, 80.0f}, hi{0.45f * w, h - 130.0f};
  const engine::Vector2 centre{0.25f * w, 0.5f * (lo.y + hi.y)};
  if (!steer_) {
    steer_ = Press{AcquireId(), centre, centre};
    in.fingerDown(steer_->id, centre);
    return;
  }
  engine::Vector2 next = steer_->last + dir * (kSteerDragSpeed * std::max(dt, 0.0f));
  if (next.x < lo.x || next.x > hi.x || next.y < lo.y || next.y > hi.y) {
    // At the edge of the zone: lift; the finger comes down in the middle next frame.
    Lift(*steer_, in, vm, false);
    steer_.reset();
    return;
  }
  steer_->last = next;
  in.fingerMove(steer_->id, next);
}

void SdlInput::Frame(engine::InputState& in, float dt, SDL_Window* window) {
  ViewMetrics vm = lastView_;
  if (window) SDL_GL_GetDrawableSize(window, &vm.drawableW, &vm.drawableH);
  Steer(in, dt, vm);
  const bool left = keyLeft_ || keyA_, right = keyRight_ || keyD_, up = keyUp_ || keyW_, down = keyDown_ || keyS_;
  bool held = left || right || up || down || stickX_ != 0 || stickY_ != 0;
  float x = (static_cast<float>(right) - static_cast<float>(left)) * kKeyTilt + stickX_ * kStickTilt;
  float y = kRestTilt.y + (static_cast<float>(up) - static_cast<float>(down)) * kKeyTilt - stickY_ * kStickTilt;
  x = std::clamp(x, -1.0f, 1.0f);
  y = std::clamp(y, -1.0f, 1.0f);
  engine::Vector3 target{x, y, -std::sqrt(std::max(0.0f, 1.0f - x * x - y * y))};
  if (held || tilting_) {
    // The virtual device turns toward the held pose in about a tenth of a second, like a hand would,
    // and back to rest when let go.
    tilt_ = engine::Vector3::Lerp(tilt_, target, 1.0f - std::exp(-10.0f * std::max(dt, 0.0f)));
    if ((tilt_ - target).magnitude() < 1e-3f) tilt_ = target;
    tilting_ = held || !(tilt_ == target);
    in.setAcceleration(tilt_);
  } else if (sensorTilt_) {
    in.setAcceleration(*sensorTilt_);
  }
  // Otherwise nothing is written: the engine's value stays as the scene or an input script left
  // it, so scripted runs match their headless twins.

  int shown = in.cursorVisible ? 1 : 0;
  if (shown != cursorShown_) {
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
    cursorShown_ = shown;
  }
  // Locked keeps the pointer inside the window (not relative mode: the mouse still drags as
  // finger 0, which the flight controls need on a desktop).
  int grabbed = in.cursorLock == engine::CursorLockMode::None ? 0 : 1;
  if (grabbed != cursorGrabbed_ && window) {
    SDL_SetWindowGrab(window, grabbed ? SDL_TRUE : SDL_FALSE);
    cursorGrabbed_ = grabbed;
  }
}

}  // namespace engine::window
