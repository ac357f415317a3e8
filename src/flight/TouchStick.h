#pragma once
// A fixed-anchor virtual stick over a screen rectangle: the finger that comes down in it sets the
// centre, and its offset from there, out to the stick's radius, is the deflection. Holding the
// finger still holds the deflection; lifting it centres the stick. A finger that comes down in the
// excluded rectangle (the throttle strip) never takes the stick. One finger owns it at a time.
#include <optional>
#include <string>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace CorvaneKit {

class TouchStick {
 public:
  /// The radius of full deflection for a screen of this height, in pixels: one tenth of it, so a
  /// thumb's reach on a phone (about 40 points on a 390-point-tall screen) is full stick.
  static float RadiusFor(float screenHeight) { return 0.1f * screenHeight; }
  /// Offsets shorter than this share of the radius read as centred.
  static constexpr float kDeadZone = 0.1f;

  /// Both rectangles in touch coordinates (pixels, origin bottom-left, y up). `name` and `owner`
  /// (the object that reads it) label the zone in the screen's layout.
  TouchStick(engine::Rect area, engine::Rect excluded, float radius, std::string name = {}, std::string owner = {});

  /// Reads this frame's touches; call once per frame tick.
  void update();
  /// The deflection, x right and y down the screen, of length 1 at most (0 while released).
  engine::Vector2 deflection() const { return deflection_; }
  bool held() const { return finger_.has_value(); }
  /// Where the finger came down, in touch coordinates (valid while held).
  engine::Vector2 centre() const { return centre_; }
  /// Where the finger is now, in touch coordinates (valid while held).
  engine::Vector2 position() const { return position_; }
  float radius() const { return radius_; }

 private:
  engine::Rect area_, excluded_;
  float radius_;
  std::string name_, owner_;
  std::optional<int> finger_;
  engine::Vector2 centre_, position_, deflection_;
};

}  // namespace CorvaneKit
