/*
 * Writes one JSON line per traced object on each call, with its position, rotation and velocity,
 * stamped with the fixed-step count and time.
 */
#include "engine/app/Trace.h"

#include <nlohmann/json.hpp>

#include <cstdio>

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void Trace::write(World& world) {
  char buf[512];
  for (const std::string& name : names_) {
    GameObject* g = world.Find(name);
    // An object that does not exist at this tick gets no line, so a name may have gaps in the
    // trace.
    if (!g) continue;
    Vector3 p = g->transform().position();
    Quaternion q = g->transform().rotation();
    Vector3 e = q.eulerAngles();
    Vector3 v;
    // Without a Rigidbody the line still has a vel field, holding the default vector, so the lines
    // all have the same fields.
    if (auto* rb = g->GetComponent<Rigidbody>()) v = rb->velocity();
    std::snprintf(buf, sizeof buf,
                  "{\"tick\":%lld,\"t\":%.4f,\"name\":%s,\"pos\":[%.5f,%.5f,%.5f],\"rot\":[%.6f,%.6f,%.6f,%.6f],"
                  "\"euler\":[%.4f,%.4f,%.4f],\"vel\":[%.5f,%.5f,%.5f]}\n",
                  world.time.fixedStepCount, world.time.fixedTime, nlohmann::json(name).dump().c_str(), p.x, p.y, p.z, q.x, q.y, q.z, q.w,
                  e.x, e.y, e.z, v.x, v.y, v.z);
    out_ << buf;
  }
}

}  // namespace engine
