#pragma once
// A particle effect's settings and playing state; the window layer simulates the particles.
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

template <class T>
class Fields;

/// A particle effect: emits while playing. Headless keeps the playing state only.
class ParticleSystem : public Component {
 public:
  static void Reflect(Fields<ParticleSystem>& f);
  float duration = 1.0f;      ///< seconds of emission
  bool loop = false;
  bool playOnAwake = true;
  float emissionRate = 30.0f; ///< particles per second
  int burst = 0;              ///< particles at start
  float startLifetime = 1.0f;
  float startSpeed = 5.0f;
  float startSize = 1.0f;
  float endSize = 2.0f;
  Color startColor{1, 0.7f, 0.3f, 1};
  Color endColor{0.3f, 0.3f, 0.3f, 0};
  float gravity = 0.0f;       ///< world units per second² downward
  std::string shape = "sphere";  ///< sphere | cone

  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }
  double playStartedAt() const { return playStarted_; }
  int playCount() const { return playCount_; }
  void onEngineEnable() override;

 private:
  bool playing_ = false;
  double playStarted_ = 0;
  int playCount_ = 0;
};

}  // namespace engine
