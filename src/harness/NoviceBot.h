#pragma once
// The chase bot with a person's limits, for balancing a level for new players: it knows only of
// the enemies the screen shows (in the view or on the radar), acts on what it saw 300 ms ago, aims
// with a wandering error, moves its thumb no faster than a thumb moves and needs a moment to put
// it down again, and fires in bursts.
#include <cstdint>
#include <deque>

#include "engine/core/Random.h"
#include "harness/ChaseBot.h"

namespace CorvaneKit {

class NoviceBot final : public ChaseBot {
 public:
  static constexpr double kReaction = 0.3;     ///< seconds from the screen to the thumb
  static constexpr float kAimError = 0.08f;    ///< radians: the largest aim error
  static constexpr float kThumbSpeed = 600.0f;  ///< pixels a second, at most
  static constexpr double kBurstOn = 0.6, kBurstOff = 0.4;  ///< seconds of fire, then of rest

  explicit NoviceBot(uint64_t seed = 1) : random_(seed ^ 0x6e6f76696365ULL) {}

 protected:
  bool notices(engine::World& world, engine::GameObject& enemy, engine::Vector3 from) override;
  Sight react(engine::World& world, const Sight& now) override;
  bool trigger(engine::World& world, bool wanted) override;
  float fingerReach(engine::World& world) override;
  float regrip() const override { return 0.15f; }

 private:
  struct Seen {
    double time;
    Sight sight;
  };
  std::deque<Seen> seen_;  ///< what the screen showed, oldest first
  engine::RandomSource random_;
  float errH_ = 0, errV_ = 0;  ///< the aim error, drifting
  double errAt_ = -1;          ///< when the aim error was last redrawn
  double burstAt_ = -1;        ///< when the current burst (or rest) began
  bool firing_ = false;
};

}  // namespace CorvaneKit
