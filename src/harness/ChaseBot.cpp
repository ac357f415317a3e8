#include "harness/ChaseBot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "flight/PlayerManager.h"

namespace CorvaneKit {

namespace {

constexpr float kFireCone = 0.35f;       // radians off the nose: inside the missiles' lock and seeker cones
constexpr float kFireRange = 550.0f;     // inside the missiles' lock and seeker range
constexpr int kMissiles = 1;             // presses of "Change Weapons" from the cannon to the missiles
constexpr float kLookDown = 2000.0f;     // how far below it looks for the ground
constexpr float kSafeHeight = 160.0f;    // below this, with the nose down, it pulls out first
constexpr float kAimGain = 3.0f;         // drag per radian off the nose, in pixels per frame
constexpr float kDampGain = 20.0f;       // drag per radian per frame of drift across the view

float clamp1(float v) { return std::clamp(v, -1.0f, 1.0f); }

}  // namespace

void ChaseBot::lift(Finger& f, engine::InputState& input) {
  if (!f.down) return;
  input.fingerUp(f.id);
  f.down = false;
}

bool ChaseBot::notices(engine::World&, engine::GameObject&, engine::Vector3) { return true; }

ChaseBot::Sight ChaseBot::react(engine::World&, const Sight& now) { return now; }

bool ChaseBot::trigger(engine::World&, bool wanted) { return wanted; }

float ChaseBot::fingerReach(engine::World&) { return 1e9f; }

engine::Vector2 ChaseBot::steering(engine::World& world, PlayerManager& marker, bool& fire) {
  fire = false;
  engine::Transform& me = marker.transform();
  const engine::Vector3 pos = me.position();
  const engine::Vector3 fwd = me.forward();

  // The nearest enemy, as the markers and the radar show them.
  engine::GameObject* target = nullptr;
  float best = 0;
  world.FindGameObjectsWithTag("Enemy", enemies_);
  for (engine::GameObject* g : enemies_) {
    float d = (g->transform().position() - pos).sqrMagnitude();
    if ((!target || d < best) && notices(world, *g, pos)) {
      target = g;
      best = d;
    }
  }

  engine::RaycastHit hit;
  float height = kLookDown;
  if (world.physics().raycast(pos + engine::Vector3{0, -8, 0}, {0, -1, 0}, kLookDown, &hit))
    height = (pos - hit.point).magnitude();
  Sight now;
  now.danger = height < kSafeHeight * 0.5f || (height < kSafeHeight && fwd.y < 0.25f);
  now.target = target != nullptr;

  engine::Vector3 aim;
  if (now.danger || !target) {
    // Level out and climb: a point ahead and above.
    engine::Vector3 flat{fwd.x, 0, fwd.z};
    if (flat.magnitude() < 0.1f) flat = engine::Vector3{0, 0, 1};
    aim = flat.normalized() + engine::Vector3{0, now.danger ? 1.2f : 0.1f, 0};
  } else {
    aim = target->transform().position() - pos;
  }
  const engine::Vector3 local = me.InverseTransformDirection(aim).normalized();
  now.off = std::acos(std::clamp(local.z, -1.0f, 1.0f));
  now.distance = std::sqrt(best);
  // Sideways the angle runs to half a turn (a target behind gets a full drag to one side); upward
  // it is the target's elevation, so one level behind does not send the nose down.
  now.h = std::atan2(local.x, local.z);
  now.v = std::atan2(local.y, std::abs(local.z) + 1e-3f);

  const Sight seen = react(world, now);
  // Homing missiles forgive a rough aim: fire while the target is near the nose and in reach.
  fire = trigger(world, !seen.danger && seen.target && seen.distance < kFireRange && seen.off < kFireCone);

  // Drag toward where the target is, as seen from behind the jet: right to turn right, down the
  // screen to raise the nose. Slow drags steer in proportion; a target far off the nose gets a
  // full drag. How the target drifts across the view since the last frame damps the aim.
  const float dh = haveLast_ ? seen.h - lastH_ : 0.0f, dv = haveLast_ ? seen.v - lastV_ : 0.0f;
  lastH_ = seen.h;
  lastV_ = seen.v;
  haveLast_ = true;
  return {clamp1(seen.h * kAimGain + dh * kDampGain), clamp1(seen.v * kAimGain + dv * kDampGain)};
}

void ChaseBot::feed(engine::World& world, engine::InputState& input) {
  auto* marker = world.FindObjectOfType<PlayerManager>();
  if (!marker) {
    lift(steer_, input);
    lift(fire_, input);
    lift(throttle_, input);
    haveLast_ = false;
    return;
  }
  const float w = static_cast<float>(world.screen.width), h = static_cast<float>(world.screen.height);
  const float half = static_cast<float>(world.screen.width / 2);

  // Full throttle once, on the strip at the foot of the left half; the strip keeps its value.
  if (!throttleSet_) {
    if (!throttle_.down) {
      throttle_.pos = {half - 2, 25};
      input.fingerDown(throttle_.id, throttle_.pos);
      throttle_.down = true;
    } else {
      lift(throttle_, input);
      throttleSet_ = true;
    }
    return;
  }
  // Then the homing missiles: the weapon button, as a player presses it.
  if (switches_ < kMissiles) {
    input.buttonReleased("SwitchWeapon");
    ++switches_;
    return;
  }

  bool fire = false;
  engine::Vector2 drag = steering(world, *marker, fire);

  // The steering finger moves half the wanted drag each frame: the zone's anchor trails it by half
  // the gap, so the drag it reads settles at the full amount.
  const engine::Vector2 lo{40, 90}, hi{half - 40, h - 140};
  const engine::Vector2 centre{half / 2, (lo.y + hi.y) / 2};
  if (!steer_.down) {
    if (liftedAt_ < 0 || world.time.time - liftedAt_ >= regrip()) {
      steer_.pos = centre;
      input.fingerDown(steer_.id, steer_.pos);
      steer_.down = true;
    }
  } else {
    engine::Vector2 step{drag.x * 0.5f, -drag.y * 0.5f};  // touch y is up
    const float reach = fingerReach(world);
    if (step.magnitude() > reach) step = step.normalized() * reach;
    engine::Vector2 next = steer_.pos + step;
    if (next.x < lo.x || next.x > hi.x || next.y < lo.y || next.y > hi.y) {
      // At the edge of the zone: lift and put the finger down again in the middle.
      lift(steer_, input);
      liftedAt_ = world.time.time;
    } else if (drag.magnitude() > 1e-3f) {
      steer_.pos = next;
      input.fingerMove(steer_.id, steer_.pos);
    }
  }

  if (fire && !fire_.down) {
    fire_.pos = {w * 0.75f, h * 0.5f};
    input.fingerDown(fire_.id, fire_.pos);
    fire_.down = true;
  } else if (!fire) {
    lift(fire_, input);
  }
}

}  // namespace CorvaneKit
