#pragma once
// How long an effect plays, and the countdown of the one playing. An effect template's own timer
// is its pool lifetime (the time it stays out before it returns), else the length of its particle
// emission plus the last particles' life; looping effects play for `LoopSeconds`.
#include "engine/core/Behaviour.h"

namespace engine {
class GameObject;
template <class T>
class Fields;
}  // namespace engine

namespace extras {

class EffectTimer : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<EffectTimer>& f);

  float MinSeconds = 1.5f;   ///< never shorter: long enough to read the effect's name
  float LoopSeconds = 4;     ///< for effects that loop until stopped
  float Pause = 0.5f;        ///< added after each effect, so one does not run into the next

  /// The seconds `effect` (a template or an instance) plays for, before MinSeconds and Pause.
  static float TimerOf(const engine::GameObject& effect, float loopSeconds);
  /// Starts counting down the time `effect` takes (with MinSeconds and Pause).
  void Begin(const engine::GameObject& effect);
  float seconds() const { return seconds_; }
  float remaining() const { return seconds_ - elapsed_; }
  bool done() const { return elapsed_ >= seconds_; }

  void Update() override;

 private:
  float seconds_ = 0, elapsed_ = 0;
};

}  // namespace extras
