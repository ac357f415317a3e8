#include "harness/NoviceBot.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/visual/Camera.h"
#include "flight/PlayerManager.h"
#include "hud/RadarSystem.h"

namespace CorvaneKit {

bool NoviceBot::notices(engine::World& world, engine::GameObject& enemy, engine::Vector3 from) {
  const engine::Vector3 at = enemy.transform().position();
  // On the radar: within its range around the player.
  if (auto* marker = world.FindObjectOfType<PlayerManager>())
    if (auto* radar = marker->gameObject().GetComponent<Tolmcomponent::RadarSystem>();
        radar && radar->Show && (at - from).magnitude() <= radar->Distance * std::max(radar->Scale, 1.0f))
      return true;
  // In the view: in front of the camera, inside the picture and not beyond its far plane.
  if (engine::Camera* cam = engine::Camera::main()) {
    const engine::Vector3 v = cam->WorldToViewportPoint(at);
    return v.z > 0 && v.z < cam->farClipPlane && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
  }
  return false;
}

ChaseBot::Sight NoviceBot::react(engine::World& world, const Sight& now) {
  const double t = world.time.time;
  seen_.push_back({t, now});
  // The newest sight at least the reaction time old; before there is one, nothing is seen yet.
  Sight acted;
  while (seen_.size() > 1 && t - seen_[1].time >= kReaction) seen_.pop_front();
  if (t - seen_.front().time >= kReaction) acted = seen_.front().sight;
  else acted.target = false, acted.danger = now.danger;  // the ground is felt, not read
  // A hand's error: redrawn twice a second, eased toward so the aim wanders rather than jumps.
  if (errAt_ < 0 || t - errAt_ >= 0.5) {
    errAt_ = t;
    errH_ = random_.range(-kAimError, kAimError);
    errV_ = random_.range(-kAimError, kAimError);
  }
  if (acted.target) {
    acted.h += errH_;
    acted.v += errV_;
  }
  return acted;
}

bool NoviceBot::trigger(engine::World& world, bool wanted) {
  const double t = world.time.time;
  if (!wanted) {
    firing_ = false;
    return false;
  }
  if (burstAt_ < 0 || (firing_ && t - burstAt_ >= kBurstOn) || (!firing_ && t - burstAt_ >= kBurstOff)) {
    firing_ = burstAt_ < 0 ? true : !firing_;
    burstAt_ = t;
  }
  return firing_;
}

float NoviceBot::fingerReach(engine::World&) { return kThumbSpeed * std::max(engine::Time::deltaTime(), 0.0f); }

}  // namespace CorvaneKit
