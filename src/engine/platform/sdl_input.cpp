#include "engine/platform/sdl_input.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/input/InputMapper.h"

namespace engine::window {

namespace {

// The logical screen: what touch positions are measured in.
engine::Vector2 Screen(const ViewMetrics& vm) {
  return {static_cast<float>(vm.screen.width), static_cast<float>(vm.screen.height)};
}

void Map(engine::InputState& in, const engine::DeviceEvent& e, const ViewMetrics& vm) {
  if (engine::InputMapper* m = in.mapper()) m->event(e, Screen(vm), in);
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

std::string_view SdlInput::PadButtonName(int b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return "A";
    case SDL_CONTROLLER_BUTTON_B: return "B";
    case SDL_CONTROLLER_BUTTON_X: return "X";
    case SDL_CONTROLLER_BUTTON_Y: return "Y";
    case SDL_CONTROLLER_BUTTON_BACK: return "Back";
    case SDL_CONTROLLER_BUTTON_GUIDE: return "Guide";
    case SDL_CONTROLLER_BUTTON_START: return "Start";
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return "LeftStick";
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return "RightStick";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "LeftShoulder";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "RightShoulder";
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return "DpadUp";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "DpadDown";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "DpadLeft";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "DpadRight";
    default: return "";
  }
}

std::string_view SdlInput::PadAxisName(int a) {
  switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX: return "LeftX";
    case SDL_CONTROLLER_AXIS_LEFTY: return "LeftY";
    case SDL_CONTROLLER_AXIS_RIGHTX: return "RightX";
    case SDL_CONTROLLER_AXIS_RIGHTY: return "RightY";
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return "TriggerLeft";
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return "TriggerRight";
    default: return "";
  }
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
  return vm.screen.touchFromDevice({x * sx, static_cast<float>(vm.drawableH) - y * sy});
}

engine::Vector2 SdlInput::FromNormalized(float x, float y, const ViewMetrics& vm) {
  return vm.screen.touchFromDevice({x * static_cast<float>(vm.drawableW), (1.0f - y) * static_cast<float>(vm.drawableH)});
}

void SdlInput::Lift(Press p, engine::InputState& in, const ViewMetrics& vm, bool click) {
  in.fingerUp(p.id);
  in.freeFingerId(p.id);
  // A press that ends near where it began is a click as well: GUI and UI buttons take it.
  float slop = std::max(16.0f, 0.03f * static_cast<float>(std::min(vm.screen.width, vm.screen.height)));
  if (click && engine::Vector2::Distance(p.down, p.last) <= slop) in.click(p.last);
}

void SdlInput::Handle(const SDL_Event& e, engine::InputState& in, const ViewMetrics& vm) {
  lastView_ = vm;
  switch (e.type) {
    case SDL_FINGERDOWN: {
      engine::Vector2 pos = FromNormalized(e.tfinger.x, e.tfinger.y, vm);
      Press p{in.takeFingerId(), pos, pos};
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
        mouse_ = Press{in.takeFingerId(), pos, pos};
        in.fingerDown(mouse_->id, pos);
        in.setMousePosition(pos);
        in.noteDevice(engine::InputDevice::Keys);  // a desktop's mouse goes with its keyboard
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
    case SDL_MOUSEWHEEL: {
      // The wheel is a key pressed for one frame a notch ("WheelUp", "WheelDown"), so scripts
      // and recordings carry it like any key.
      const int y = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      if (y > 0) in.keyPress("WheelUp");
      if (y < 0) in.keyPress("WheelDown");
      break;
    }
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
      Map(in, {engine::DeviceEvent::Kind::Key, name, down}, vm);
      in.noteDevice(engine::InputDevice::Keys);  // whatever virtual finger the mapper made of it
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
      Map(in, {engine::DeviceEvent::Kind::PadRemoved, {}}, vm);
      break;
    case SDL_CONTROLLERAXISMOTION: {
      std::string_view name = PadAxisName(e.caxis.axis);
      if (name.empty()) break;
      engine::DeviceEvent ev{engine::DeviceEvent::Kind::PadAxis, name};
      ev.value = std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
      Map(in, ev, vm);
      if (std::abs(ev.value) > 0.3f) in.noteDevice(engine::InputDevice::Pad);  // past a resting stick's drift
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      std::string_view name = PadButtonName(e.cbutton.button);
      if (name.empty()) break;
      Map(in, {engine::DeviceEvent::Kind::PadButton, name, e.type == SDL_CONTROLLERBUTTONDOWN}, vm);
      in.noteDevice(engine::InputDevice::Pad);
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

void SdlInput::Begin(engine::InputState& in) {
  if (engine::InputMapper* m = in.mapper()) m->begin(in);
}

void SdlInput::ReleaseAll(engine::InputState& in) {
  ViewMetrics none;
  for (auto& [key, p] : touches_) Lift(p, in, none, false);
  touches_.clear();
  if (mouse_) Lift(*mouse_, in, none, false);
  mouse_.reset();
  if (engine::InputMapper* m = in.mapper()) m->releaseAll(in);
}

void SdlInput::Frame(engine::InputState& in, float dt, SDL_Window* window) {
  ViewMetrics vm = lastView_;
  engine::InputMapper* m = in.mapper();
  // The mapper's virtual fingers are the device that moves them, not touch.
  const engine::InputDevice device = in.lastDevice();
  const bool mapperTilted = m && m->frame(dt, Screen(vm), in);
  in.noteDevice(device);
  // Otherwise nothing is written without a sensor: the engine's value stays as the scene or an
  // input script left it, so scripted runs match their headless twins.
  if (!mapperTilted && sensorTilt_) in.setAcceleration(*sensorTilt_);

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
