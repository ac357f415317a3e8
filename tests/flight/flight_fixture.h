#pragma once
// A headless sky with one aircraft, stepped one physics tick per frame.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "flight/FlightSystem.h"
#include "support/TestWorld.h"

namespace flight_test {

inline std::string vec(engine::Vector3 v) {
  return "[" + std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z) + "]";
}

/// An aircraft object: body, small collider, flight model with extra fields (a JSON fragment).
inline std::string aircraftJson(const std::string& name, engine::Vector3 pos, engine::Vector3 euler,
                                const std::string& flightFields = "", bool body = true) {
  std::string comps = body ? R"({"type":"Rigidbody"},{"type":"SphereCollider","fields":{"radius":1}},)" : "";
  comps += R"({"type":"FlightSystem","fields":{)" + flightFields + "}}";
  return R"({"name":")" + name + R"(","transform":{"position":)" + vec(pos) + R"(,"euler":)" + vec(euler) +
         R"(},"components":[)" + comps + "]}";
}

struct Sky {
  testing_support::TestWorld t;
  engine::GameObject* jet = nullptr;
  CorvaneKit::FlightSystem* flight = nullptr;

  explicit Sky(const std::string& flightFields = "", engine::Vector3 euler = {}, engine::Vector3 pos = {0, 500, 0},
               bool body = true, const std::string& extraObjects = "") {
    t.load(R"({"settings":{"gravity":[0,-9.81,0]},"objects":[)" + aircraftJson("Jet", pos, euler, flightFields, body) +
           extraObjects + "]}");
    jet = t.find("Jet");
    flight = jet->GetComponent<CorvaneKit::FlightSystem>();
  }
  /// Exactly one physics tick per call (frame delta = fixed step).
  void ticks(int n) {
    for (int i = 0; i < n; ++i) t.world.frame(0.02);
  }
  engine::Rigidbody* body() { return jet->GetComponent<engine::Rigidbody>(); }
  /// Euler angle mapped to (-180, 180].
  static float signedAngle(float a) { return a > 180.0f ? a - 360.0f : a; }
};

}  // namespace flight_test
