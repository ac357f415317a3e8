#pragma once
// Contact hook of an aircraft: a first contact with scenery is a crash (an integer hit to the
// aircraft's root), rolling on an airport raises the flight model's landing flag.
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Registry.h"

namespace CorvaneKit {

class FlightOnHit : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<FlightOnHit>& f);

  std::vector<std::string> Tag{"Scene"};  ///< tags whose contact counts as a crash
  std::string AirportTag = "Airport";     ///< landing surfaces; never a crash
  int Damage = 100;                        ///< hit points per crash
  std::vector<engine::AudioClip> SoundOnHit;

  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnCollisionStay(const engine::Collision& collision) override;
};

}  // namespace CorvaneKit
