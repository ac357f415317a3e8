#pragma once
// A small world to drop things in: boxes, spheres and bodies, stepped at 1/60 s frames (fixed steps
// of 0.02 s), and a behaviour that counts contact hooks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace physics_test {

using namespace engine;

/// Counts contact hooks and keeps the last collision seen.
class ContactCounter : public Behaviour {
 public:
  int enters = 0, stays = 0, triggers = 0;
  Collision lastEnter;
  Collider* lastTrigger = nullptr;
  void OnCollisionEnter(const Collision& c) override {
    ++enters;
    lastEnter = c;
  }
  void OnCollisionStay(const Collision&) override { ++stays; }
  void OnTriggerEnter(Collider& other) override {
    ++triggers;
    lastTrigger = &other;
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  World world;

  void frames(int n) {
    for (int i = 0; i < n; ++i) world.frame(1.0 / 60.0);
  }
  void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }

  GameObject* object(const std::string& name, Vector3 pos, Transform* parent = nullptr) {
    GameObject* g = world.CreateObject(name, parent);
    g->transform().setPosition(pos);
    return g;
  }
  BoxCollider* box(GameObject* g, Vector3 size, bool trigger = false) {
    auto* c = g->AddComponent<BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    return c;
  }
  SphereCollider* sphere(GameObject* g, float radius) {
    auto* c = g->AddComponent<SphereCollider>();
    c->radius = radius;
    return c;
  }
  /// A static ground slab whose top face is at y = 0.
  BoxCollider* ground(float half = 20) { return box(object("Ground", {0, -0.5f, 0}), {2 * half, 1, 2 * half}); }
  /// A unit crate body at `pos`.
  Rigidbody* crate(Vector3 pos, const std::string& name = "Crate") {
    GameObject* g = object(name, pos);
    box(g, Vector3::one());
    return g->AddComponent<Rigidbody>();
  }
};

}  // namespace physics_test
