/*
 * Gathers keys, wheel and touches into one record of movement, look and speed change per frame,
 * held in a slot of the world. The first Read of a frame builds it and later ones return the same
 * record, so readers agree and the source's beginFrame runs once a frame. setSource replaces the
 * world's own input with another state.
 */
#include "extras/FreeCameraInput.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace extras {

namespace {

struct State {
  engine::InputState* source = nullptr;
  // Starts at -1 so that a first read in frame 0 is not taken for a repeat.
  long long frame = -1;
  FreeCameraFrame current;
  float pinch = 0;  ///< the two fingers' distance last frame; 0 when not pinching
};

// Two keys for one direction count once, and opposite directions cancel to 0.
float Axis(const engine::InputState& in, const char* plus, const char* plusAlt, const char* minus, const char* minusAlt) {
  float v = 0;
  if (in.key(plus) || (plusAlt && in.key(plusAlt))) v += 1;
  if (in.key(minus) || (minusAlt && in.key(minusAlt))) v -= 1;
  return v;
}

}  // namespace

void FreeCameraInput::setSource(engine::World& world, engine::InputState* source) { world.slot<State>().source = source; }

const FreeCameraFrame& FreeCameraInput::Read() {
  engine::World& world = engine::World::require();
  State& s = world.slot<State>();
  if (s.frame == world.time.frameCount) return s.current;
  s.frame = world.time.frameCount;
  if (s.source) s.source->beginFrame();
  const engine::InputState& in = s.source ? *s.source : world.input();
  FreeCameraFrame f;
  f.move = {Axis(in, "D", "RightArrow", "A", "LeftArrow"), Axis(in, "E", nullptr, "Q", nullptr),
            Axis(in, "W", "UpArrow", "S", "DownArrow")};
  f.fast = in.key("LeftShift") || in.key("RightShift");
  if (in.keyDownThisFrame("WheelUp")) f.speedFactor *= kWheelStep;
  if (in.keyDownThisFrame("WheelDown")) f.speedFactor /= kWheelStep;
  if (in.touchCount() == 1) {
    const engine::Touch& t = in.touch(0);
    if (t.phase == engine::TouchPhase::Moved) f.look = t.deltaPosition;
    s.pinch = 0;
  } else if (in.touchCount() == 2) {
    // Spreading the fingers speeds up, closing them slows down.
    const float d = engine::Vector2::Distance(in.touch(0).position, in.touch(1).position);
    // Fingers going from 200 to 220 apart give a factor of 1.1. The first frame of a pinch only
    // records the distance, as s.pinch is still 0, and tiny distances are skipped because their
    // ratio would jump.
    if (s.pinch > 1 && d > 1) f.speedFactor *= d / s.pinch;
    s.pinch = d;
  } else {
    s.pinch = 0;
  }
  s.current = f;
  return s.current;
}

}  // namespace extras
