#include "flight/FlightOnHit.h"

#include "engine/audio/Audio.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "weapons/DamageManager.h"

namespace CorvaneKit {

namespace {
// The aircraft the hook belongs to: the nearest object up the hierarchy that holds hit points
// (the flight model), else the root. An aircraft placed inside a group or start anchor would
// otherwise send its crash to the group, which has no hit points, and survive every crash.
engine::GameObject& aircraftObject(engine::Transform& t) {
  if (auto* hp = t.gameObject().GetComponentInParent<TolmWeaponSystem::DamageManager>()) return hp->gameObject();
  return t.root()->gameObject();
}
}  // namespace

void FlightOnHit::Reflect(engine::Fields<FlightOnHit>& f) {
  f.Field("Tag", &FlightOnHit::Tag);
  f.Field("AirportTag", &FlightOnHit::AirportTag);
  f.Field("Damage", &FlightOnHit::Damage);
  f.Field("SoundOnHit", &FlightOnHit::SoundOnHit);
}

void FlightOnHit::OnCollisionEnter(const engine::Collision& collision) {
  if (!collision.gameObject) return;
  const std::string& other = collision.gameObject->tag();
  bool crash = false;
  for (const std::string& t : Tag) crash = (crash || other == t) && other != AirportTag;
  if (!crash) return;
  if (!SoundOnHit.empty()) {
    int i = engine::Random::Range(0, static_cast<int>(SoundOnHit.size()));
    engine::AudioSource::PlayClipAtPoint(SoundOnHit[static_cast<size_t>(i)], transform().position());
  }
  aircraftObject(transform()).SendMessage("ApplyDamage", Damage, engine::SendMessageOptions::DontRequireReceiver);
}

void FlightOnHit::OnCollisionStay(const engine::Collision& collision) {
  if (collision.gameObject && collision.gameObject->CompareTag(AirportTag))
    aircraftObject(transform()).SendMessage("Landing", engine::SendMessageOptions::DontRequireReceiver);
}

CORVANE_COMPONENT(FlightOnHit)

}  // namespace CorvaneKit
