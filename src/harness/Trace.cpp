/*
 * Writes one JSON line per named object for the current physics tick, with its position, rotation
 * and velocity. The text is put together by hand so that field order and decimals stay fixed from
 * run to run.
 */
#include "harness/Trace.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

/// A number as JSON: fixed decimals, or null when it is not finite (JSON has no NaN).
void number(std::string& out, double v, int decimals) {
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  out += buf;
}

// Starts with a comma, so it must follow a field that is already in the line.
void numbers(std::string& out, const char* key, std::initializer_list<double> vs, int decimals) {
  out += ",\"";
  out += key;
  out += "\":[";
  bool first = true;
  for (double v : vs) {
    if (!first) out += ',';
    first = false;
    number(out, v, decimals);
  }
  out += ']';
}

}  // namespace

void Trace::write(World& world) {
  for (const std::string& name : names_) {
    GameObject* g = world.Find(name);
    // A name that finds no object gets no line for this tick.
    if (!g) continue;
    Vector3 p = g->transform().position();
    Quaternion q = g->transform().rotation();
    Vector3 e = q.eulerAngles();
    Vector3 v;
    // "vel" is written with or without a Rigidbody, so the lines share one set of fields.
    if (auto* rb = g->GetComponent<Rigidbody>()) v = rb->velocity();
    std::string line = "{\"tick\":" + std::to_string(world.time.fixedStepCount) + ",\"t\":";
    number(line, world.time.fixedTime, 4);
    // Bytes that are not valid UTF-8 are replaced; dump would throw on them by default.
    line += ",\"name\":" + nlohmann::json(name).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    numbers(line, "pos", {p.x, p.y, p.z}, 5);
    numbers(line, "rot", {q.x, q.y, q.z, q.w}, 6);
    numbers(line, "euler", {e.x, e.y, e.z}, 4);
    numbers(line, "vel", {v.x, v.y, v.z}, 5);
    line += "}\n";
    out_ << line;
  }
}

}  // namespace engine
