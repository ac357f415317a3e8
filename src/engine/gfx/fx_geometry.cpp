/*
 * Turns each ribbon into a strip and each particle into a quad, appended to one shared vertex and
 * index buffer. Indices are offset by the vertices already there, so calls can follow one another
 * until the caller clears the geometry. Quads keep the order of the batch, so particles that need
 * sorting must be sorted before they are appended.
 */
#include "engine/gfx/fx_geometry.h"

#include <algorithm>
#include <cmath>

namespace engine::window {

void AppendRibbon(const Ribbon& r, Vector3 cameraPos, FxGeometry& out) {
  const auto& p = r.points;
  if (p.size() < 2) return;
  const float shape = r.softEdges ? 1.0f : 0.0f;
  const uint32_t base = static_cast<uint32_t>(out.vertices.size());
  Vector3 lastSide{1, 0, 0};
  float along = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    Vector3 prev = p[i > 0 ? i - 1 : i].position, next = p[i + 1 < p.size() ? i + 1 : i].position;
    Vector3 tangent = (next - prev).normalized();
    // Perpendicular to both the ribbon and the line of sight, so the strip's flat face turns to
    // the camera.
    Vector3 side = Vector3::Cross(tangent, cameraPos - p[i].position).normalized();
    // Looking straight along the ribbon (or a repeated point): keep the previous orientation.
    if (side.magnitude() < 0.5f) side = lastSide;
    lastSide = side;
    if (i > 0) along += (p[i].position - p[i - 1].position).magnitude();
    Vector3 half = side * (p[i].width * 0.5f);
    out.vertices.push_back({p[i].position - half, p[i].color, along, -1, shape});
    out.vertices.push_back({p[i].position + half, p[i].color, along, 1, shape});
  }
  for (uint32_t i = 0; i + 1 < p.size(); ++i) {
    uint32_t a = base + 2 * i;
    out.indices.insert(out.indices.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
  }
}

void AppendParticles(const ParticleBatch& b, Vector3 right, Vector3 up, FxGeometry& out) {
  for (const Particle& q : b.particles) {
    float h = q.size * 0.5f, c = std::cos(q.rotation), s = std::sin(q.rotation);
    // The camera axes turned by the particle's angle and scaled to half its size, so corners at -1
    // and 1 span the full width.
    Vector3 rx = (right * c + up * s) * h, ry = (up * c - right * s) * h;
    uint32_t base = static_cast<uint32_t>(out.vertices.size());
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& k : corners)
      out.vertices.push_back({q.position + rx * k[0] + ry * k[1], q.color, k[0], k[1], 2.0f});
    out.indices.insert(out.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
  }
}

void SortFarToNear(std::vector<Particle>& particles, Vector3 cameraPos) {
  std::sort(particles.begin(), particles.end(), [&](const Particle& a, const Particle& b) {
    Vector3 da = a.position - cameraPos, db = b.position - cameraPos;
    // Squared distances order the same as real ones and spare the square roots.
    return Vector3::Dot(da, da) > Vector3::Dot(db, db);
  });
}

}  // namespace engine::window
