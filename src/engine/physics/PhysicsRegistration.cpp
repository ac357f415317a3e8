// Scene-data names and fields of the physics components and the terrain.
#include <nlohmann/json.hpp>

#include "engine/core/Printable.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

/// Rigidbody constraints in scene data: an object of flags, {"freezeRotationX": true, …}; flags not
/// listed stay off.
template <>
struct FieldCodec<RigidbodyConstraints> {
  // Fills a fresh value key by key and assigns it at the end, so a throw on the way leaves `out`
  // as it was. An empty object is valid and clears every flag that was set before.
  static void read(RigidbodyConstraints& out, const json& j, FieldContext&) {
    if (!j.is_object()) throw FieldError("expected an object of freeze flags, got " + fieldio::describe(j));
    RigidbodyConstraints c;
    // Pairs each scene key with a pointer to its member, so one loop serves all six flags. A new
    // flag needs a row here and its name in the error text below, which is written out by hand.
    const std::pair<const char*, bool RigidbodyConstraints::*> flags[] = {
        {"freezePositionX", &RigidbodyConstraints::freezePositionX},
        {"freezePositionY", &RigidbodyConstraints::freezePositionY},
        {"freezePositionZ", &RigidbodyConstraints::freezePositionZ},
        {"freezeRotationX", &RigidbodyConstraints::freezeRotationX},
        {"freezeRotationY", &RigidbodyConstraints::freezeRotationY},
        {"freezeRotationZ", &RigidbodyConstraints::freezeRotationZ}};
    for (auto& [key, value] : j.items()) {
      bool known = false;
      for (auto& [name, member] : flags)
        if (key == name) {
          try {
            fieldio::read(value, c.*member);
          } catch (const FieldError& e) {
            // Thrown again with the key as a path step, so the error also carries which flag held
            // the bad value.
            throw FieldError(e.what(), fieldio::pathStep(key));
          }
          known = true;
        }
      // A misspelt key such as "freezeRotationx" matches no row, as the comparison is exact, and
      // stops the read instead of leaving the flag silently off.
      if (!known)
        throw FieldError("unknown constraint " + quoteText(key) + " (known: freezePositionX, freezePositionY, freezePositionZ, "
                         "freezeRotationX, freezeRotationY, freezeRotationZ)", fieldio::pathStep(key));
    }
    out = c;
  }
  static void copy(RigidbodyConstraints& dst, const RigidbodyConstraints& src, const CloneMap&) { dst = src; }
};

// The strings are the keys scene data uses: a member can be renamed freely, but changing its
// string breaks scenes already written.
void Rigidbody::Reflect(Fields<Rigidbody>& f) {
  f.Field("mass", &Rigidbody::mass);
  f.Field("drag", &Rigidbody::drag);
  f.Field("angularDrag", &Rigidbody::angularDrag);
  f.Field("useGravity", &Rigidbody::useGravity);
  f.Field("isKinematic", &Rigidbody::isKinematic);
  f.Field("freezeRotation", &Rigidbody::freezeRotation);
  f.Field("constraints", &Rigidbody::constraints);
  f.Field("swept", &Rigidbody::swept);
}

// Shared by the four collider types below through Inherit, so a field added here reaches them all.
void Collider::Reflect(Fields<Collider>& f) {
  f.Field("enabled", &Collider::enabled);
  f.Field("isTrigger", &Collider::isTrigger);
  f.Field("center", &Collider::center);
}

void BoxCollider::Reflect(Fields<BoxCollider>& f) {
  f.Inherit<Collider>();
  f.Field("size", &BoxCollider::size);
}

void SphereCollider::Reflect(Fields<SphereCollider>& f) {
  f.Inherit<Collider>();
  f.Field("radius", &SphereCollider::radius);
}

void CapsuleCollider::Reflect(Fields<CapsuleCollider>& f) {
  f.Inherit<Collider>();
  f.Field("radius", &CapsuleCollider::radius);
  f.Field("height", &CapsuleCollider::height);
  f.Field("direction", &CapsuleCollider::direction);
}

void TerrainCollider::Reflect(Fields<TerrainCollider>& f) { f.Inherit<Collider>(); }

// Collider itself has no line here; its fields are reached through the concrete types.
CORVANE_COMPONENT(Rigidbody)
CORVANE_COMPONENT(BoxCollider)
CORVANE_COMPONENT(SphereCollider)
CORVANE_COMPONENT(CapsuleCollider)
CORVANE_COMPONENT(TerrainCollider)

/// The engine is a static library: PhysicsWorld calls this so the linker keeps this file, and with
/// it the registrations above.
void linkPhysicsRegistration() {}

}  // namespace engine
