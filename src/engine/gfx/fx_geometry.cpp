#include "engine/gfx/fx_geometry.h"

#include <algorithm>
#include <cmath>

namespace engine::window {

void AppendRibbon(const Ribbon& r, Vec3 cameraPos, FxGeometry& out) {
  const auto& p = r.points;
  if (p.size() < 2) return;
  const float shape = r.softEdges ? 1.0f : 0.0f;
  const uint32_t base = static_cast<uint32_t>(out.vertices.size());
  Vec3 lastSide{1, 0, 0};
  float along = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    Vec3 prev = p[i > 0 ? i - 1 : i].position, next = p[i + 1 < p.size() ? i + 1 : i].position;
    Vec3 tangent = Normalize(next - prev);
    Vec3 side = Normalize(Cross(tangent, cameraPos - p[i].position));
    // Looking straight along the ribbon (or a repeated point): keep the previous orientation.
    if (Length(side) < 0.5f) side = lastSide;
    lastSide = side;
    if (i > 0) along += Length(p[i].position - p[i - 1].position);
    Vec3 half = side * (p[i].width * 0.5f);
    out.vertices.push_back({p[i].position - half, p[i].color, along, -1, shape});
    out.vertices.push_back({p[i].position + half, p[i].color, along, 1, shape});
  }
  for (uint32_t i = 0; i + 1 < p.size(); ++i) {
    uint32_t a = base + 2 * i;
    out.indices.insert(out.indices.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
  }
}

void AppendParticles(const ParticleBatch& b, Vec3 right, Vec3 up, FxGeometry& out) {
  for (const Particle& q : b.particles) {
    float h = q.size * 0.5f, c = std::cos(q.rotation), s = std::sin(q.rotation);
    Vec3 rx = (right * c + up * s) * h, ry = (up * c - right * s) * h;
    uint32_t base = static_cast<uint32_t>(out.vertices.size());
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& k : corners)
      out.vertices.push_back({q.position + rx * k[0] + ry * k[1], q.color, k[0], k[1], 2.0f});
    out.indices.insert(out.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
  }
}

void SortFarToNear(std::vector<Particle>& particles, Vec3 cameraPos) {
  std::sort(particles.begin(), particles.end(), [&](const Particle& a, const Particle& b) {
    Vec3 da = a.position - cameraPos, db = b.position - cameraPos;
    return Dot(da, da) > Dot(db, db);
  });
}

}  // namespace engine::window
