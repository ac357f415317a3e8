#pragma once
// A touch zone: a screen rectangle the player control polls once per frame tick. It answers
// "is a finger pressing here" and "how far has it dragged since the last poll", and keeps the
// finger's position in the zone as fractions (slideVal), read as a throttle slider.
#include <string>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {
struct Touch;
}

namespace CorvaneKit {

class TouchScreenVal {
 public:
  /// `position` is in touch coordinates (pixels, origin bottom-left, y up). `name` and `owner`
  /// (the object that polls it) label the zone in the screen's layout.
  explicit TouchScreenVal(engine::Rect position, std::string name = {}, std::string owner = {});

  engine::Rect AreaTouch;  ///< fixed at construction
  /// Finger position over the zone's far edges: ((px − xMin) / xMax, (py − yMin) / yMax).
  engine::Vector2 slideVal;

  /// True when a touch inside the zone began or rests this frame (a moving finger does not count).
  bool OnTouchPress();
  /// The drag since the anchor, in pixels with y down; with `fixdrag` the anchor closes half the
  /// gap at every poll, so the result measures recent motion.
  engine::Vector2 OnDragDirection(bool fixdrag);

  bool contains(engine::Vector2 p) const;

 private:
  void updateSlide(engine::Vector2 p);
  /// Each poll shows the zone in this frame's layout.
  void noteShown() const;
  std::string name_, owner_;
  engine::Vector2 controllerPositionTemp;  ///< drag anchor, y down
  engine::Vector2 controllerPositionNext;  ///< latest finger position seen here, y down
};

}  // namespace CorvaneKit
