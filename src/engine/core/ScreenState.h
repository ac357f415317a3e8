#pragma once
// The screen as behaviours see it: one logical screen whatever the device. Layouts are made for
// 1280x720; the logical screen is the device's safe area scaled uniformly so that a 1280x720 box
// fits it exactly along its tighter side (a wide phone is 720 logical pixels tall and wider than
// 1280; a 4:3 tablet is 1280 wide and taller than 720). Touches, projections and the GUI pass all
// use these logical pixels; the window draws them at `scale` device pixels each, offset by the
// safe area's top-left inset. Points (what touch-target guidelines count) are device pixels over
// `density`.
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

/// Insets of the safe area (notch, rounded corners, system bars), in device pixels.
struct SafeInsets {
  float left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const SafeInsets&) const = default;
};

struct ScreenState {
  enum class Orientation { Portrait, Landscape };
  static constexpr int kLayoutWidth = 1280, kLayoutHeight = 720;

  // Logical pixels: what Screen::width()/height() report.
  int width = kLayoutWidth;
  int height = kLayoutHeight;
  // The device.
  int deviceWidth = kLayoutWidth;
  int deviceHeight = kLayoutHeight;
  float density = 1;  ///< device pixels per point
  float scale = 1;    ///< device pixels per logical pixel
  SafeInsets safe;

  /// Sets the device and derives the logical screen. Sizes below 1 count as 1; a density that is
  /// not a positive finite number counts as 1; insets are clamped to leave at least a pixel.
  void setDevice(int deviceW, int deviceH, float density = 1, SafeInsets insets = {});
  /// A screen whose logical pixels are its device pixels, at any size (for checking a layout
  /// formula at a given screen size; a device always goes through setDevice).
  void setLogical(int w, int h);
  /// Portrait when the device is taller than wide.
  Orientation orientation() const {
    return deviceHeight > deviceWidth ? Orientation::Portrait : Orientation::Landscape;
  }

  // Top-left origin, y down, both ways.
  Vector2 toDevice(Vector2 logical) const { return {safe.left + logical.x * scale, safe.top + logical.y * scale}; }
  Rect toDevice(Rect r) const { return {safe.left + r.x * scale, safe.top + r.y * scale, r.width * scale, r.height * scale}; }
  Vector2 fromDevice(Vector2 device) const { return {(device.x - safe.left) / scale, (device.y - safe.top) / scale}; }
  /// A touch position (logical, origin bottom-left) from a device point (origin bottom-left).
  Vector2 touchFromDevice(Vector2 deviceBottomLeft) const {
    Vector2 l = fromDevice({deviceBottomLeft.x, static_cast<float>(deviceHeight) - deviceBottomLeft.y});
    return {l.x, static_cast<float>(height) - l.y};
  }
  /// A device point (origin bottom-left) from a touch position.
  Vector2 deviceFromTouch(Vector2 touch) const {
    Vector2 d = toDevice(Vector2{touch.x, static_cast<float>(height) - touch.y});
    return {d.x, static_cast<float>(deviceHeight) - d.y};
  }
  /// The whole device screen in logical pixels (top-left origin): wider than the logical screen
  /// where a safe area cuts into it. Backdrops fill this.
  Rect deviceRectLogical() const {
    return {-safe.left / scale, -safe.top / scale, static_cast<float>(deviceWidth) / scale,
            static_cast<float>(deviceHeight) / scale};
  }
  /// Device pixels for a length in points.
  float points(float pt) const { return pt * density; }
};

}  // namespace engine
