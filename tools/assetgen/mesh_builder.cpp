/*
 * Appends geometry to one growing mesh by two routes. Flat pieces break down into convex polygons
 * and then single triangles, which Tri transforms, turns outward and stores with three fresh
 * vertices. Smooth walls store shared vertices through Vertex and join them with Index after their
 * own facing test. The transform is read as geometry is added, so it must be set before a piece;
 * changing it later leaves stored points alone. Facing is judged on transformed points, so a
 * mirroring transform still yields outward faces.
 */
#include "mesh_builder.h"

#include <algorithm>
#include <vector>

namespace assetgen {

namespace {
constexpr float kPi = 3.14159265358979f;
}

Bounds MeshData::ComputeBounds() const {
  Bounds b;
  if (positions.empty()) return b;
  // Starting from a real point instead of the zero default keeps the origin out of the box: points
  // from y = 2 to y = 5 give min.y 2, not 0.
  b.min = b.max = positions[0];
  for (const Vec3& p : positions) {
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y), std::min(b.min.z, p.z)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y), std::max(b.max.z, p.z)};
  }
  return b;
}

// Shifts y alone, so the normals stay valid. The crate's boards reach down to y = -0.03, for
// example, so its points rise by 0.03.
void StandOnGround(MeshData& mesh) {
  if (mesh.positions.empty()) return;
  float lowest = mesh.ComputeBounds().min.y;
  for (Vec3& p : mesh.positions) p.y -= lowest;
}

uint32_t MeshBuilder::Vertex(Vec3 p, Vec3 n, Color c) {
  mesh_.positions.push_back(transform_.TransformPoint(p));
  mesh_.normals.push_back(Normalize(transform_.TransformVector(n)));
  mesh_.colors.push_back(c);
  return static_cast<uint32_t>(mesh_.positions.size() - 1);
}

// Stores the order as given, with no range or facing check; callers settle the winding first.
void MeshBuilder::Index(uint32_t a, uint32_t b, uint32_t c) {
  mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
}

void MeshBuilder::Tri(Vec3 a, Vec3 b, Vec3 c, Vec3 inside, Color col) {
  Vec3 ta = transform_.TransformPoint(a), tb = transform_.TransformPoint(b), tc = transform_.TransformPoint(c);
  Vec3 ti = transform_.TransformPoint(inside);
  Vec3 n = Cross(tb - ta, tc - ta);
  // The cross product's length is twice the triangle's area. Loft relies on this test to drop the
  // collapsed triangles beside a zero-size section, and it keeps a zero vector away from
  // Normalize.
  if (Length(n) < 1e-9f) return;  // degenerate sliver: nothing to see
  // A negative dot means the normal points towards `inside`. Swapping two corners and negating the
  // normal together keeps winding and lighting in agreement.
  if (Dot(n, (ta + tb + tc) / 3.0f - ti) < 0) {
    std::swap(tb, tc);
    n = -n;
  }
  n = Normalize(n);
  uint32_t base = static_cast<uint32_t>(mesh_.positions.size());
  for (Vec3 p : {ta, tb, tc}) {
    mesh_.positions.push_back(p);
    mesh_.normals.push_back(n);
    mesh_.colors.push_back(col);
  }
  Index(base, base + 1, base + 2);
}

void MeshBuilder::Polygon(std::span<const Vec3> pts, Vec3 inside, Color col) {
  // A fan from pts[0] gives n - 2 triangles, so the points must run in order round the outline.
  // Comparing i + 1 with size() avoids unsigned wrap-around on an empty span.
  for (size_t i = 1; i + 1 < pts.size(); ++i) Tri(pts[0], pts[i], pts[i + 1], inside, col);
}

void MeshBuilder::Box(Vec3 c, Vec3 s, Color col) { TaperedBox(c, s, 0, 0, col); }

void MeshBuilder::TaperedBox(Vec3 c, Vec3 s, float taperX, float taperZ, Color col) {
  Vec3 h = s * 0.5f;
  // Taper 0 keeps the full width and a negative taper widens the top. Width 2.0 with taper 0.2
  // gives tx = 1.0 * 0.8, a top 1.6 wide.
  float tx = h.x * (1 - taperX), tz = h.z * (1 - taperZ);
  Vec3 v[8] = {
      {c.x - h.x, c.y - h.y, c.z - h.z}, {c.x + h.x, c.y - h.y, c.z - h.z},
      {c.x + h.x, c.y - h.y, c.z + h.z}, {c.x - h.x, c.y - h.y, c.z + h.z},
      {c.x - tx, c.y + h.y, c.z - tz},   {c.x + tx, c.y + h.y, c.z - tz},
      {c.x + tx, c.y + h.y, c.z + tz},   {c.x - tx, c.y + h.y, c.z + tz},
  };
  // Corners 0-3 are the bottom and 4-7 the top, in the same order. Each row must walk round its
  // face, but either direction works because Tri fixes the facing.
  const int faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
  for (const auto& f : faces) {
    Vec3 quad[4] = {v[f[0]], v[f[1]], v[f[2]], v[f[3]]};
    Polygon(quad, c, col);
  }
}

void MeshBuilder::Plate(std::span<const Vec3> outline, Vec3 dir, float thickness, Color col) {
  if (outline.size() < 3) return;
  Vec3 d = Normalize(dir) * (thickness * 0.5f);
  Vec3 center{};
  for (Vec3 p : outline) center += p;
  // The corner average lies within a convex outline, midway between both faces, so it serves as
  // the inside point for faces and rim alike.
  center = center / static_cast<float>(outline.size());
  std::vector<Vec3> top, bottom;
  for (Vec3 p : outline) {
    top.push_back(p + d);
    bottom.push_back(p - d);
  }
  Polygon(top, center, col);
  Polygon(bottom, center, col);
  for (size_t i = 0; i < outline.size(); ++i) {
    size_t j = (i + 1) % outline.size();
    Vec3 quad[4] = {top[i], top[j], bottom[j], bottom[i]};
    Polygon(quad, center, col);
  }
}

void MeshBuilder::Cylinder(Vec3 a, Vec3 b, float ra, float rb, int sides, Color col) {
  Vec3 axis = Normalize(b - a);
  // A reference parallel to the axis would make the cross product zero, so near-vertical cylinders
  // such as the tree trunk use X instead of Y. The ends a and b must differ for the axis to exist.
  Vec3 ref = std::fabs(axis.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
  Vec3 u = Normalize(Cross(ref, axis)), v = Cross(axis, u);
  Vec3 mid = (a + b) * 0.5f;
  std::vector<Vec3> ringA, ringB;
  for (int i = 0; i < sides; ++i) {
    float t = 2 * kPi * (i + 0.5f) / sides;
    Vec3 off = u * std::cos(t) + v * std::sin(t);
    ringA.push_back(a + off * ra);
    ringB.push_back(b + off * rb);
  }
  for (int i = 0; i < sides; ++i) {
    int j = (i + 1) % sides;
    // A radius of 1e-6 or less counts as a tip: each facet becomes one triangle to that end's
    // centre, and that end gets no cap.
    if (ra > 1e-6f && rb > 1e-6f) {
      Vec3 quad[4] = {ringA[i], ringA[j], ringB[j], ringB[i]};
      Polygon(quad, mid, col);
    } else if (ra > 1e-6f) {
      Tri(ringA[i], ringA[j], b, mid, col);
    } else if (rb > 1e-6f) {
      Tri(ringB[i], ringB[j], a, mid, col);
    }
  }
  if (ra > 1e-6f) Polygon(ringA, mid, col);
  if (rb > 1e-6f) Polygon(ringB, mid, col);
}

void MeshBuilder::Cone(Vec3 base, Vec3 apex, float radius, int sides, Color col) {
  Cylinder(base, apex, radius, 0, sides, col);
}

void MeshBuilder::Loft(std::span<const Section> s, int sides, Color col) { Loft(s, sides, col, col); }

void MeshBuilder::Loft(std::span<const Section> s, int sides, Color top, Color bottom) {
  if (s.size() < 2) return;
  auto ring = [&](const Section& sec) {
    std::vector<Vec3> r;
    for (int i = 0; i < sides; ++i) {
      // Start half a facet off the vertical so the fuselage has a flat top and a flat belly.
      float t = 2 * kPi * (i + 0.5f) / sides;
      r.push_back({sec.halfWidth * std::sin(t), sec.yOffset + sec.halfHeight * std::cos(t), sec.z});
    }
    return r;
  };
  for (size_t k = 0; k + 1 < s.size(); ++k) {
    std::vector<Vec3> r0 = ring(s[k]), r1 = ring(s[k + 1]);
    // The point on the centre line halfway between the two sections is the inside reference for
    // this band.
    Vec3 axis{0, (s[k].yOffset + s[k + 1].yOffset) * 0.5f, (s[k].z + s[k + 1].z) * 0.5f};
    for (int i = 0; i < sides; ++i) {
      int j = (i + 1) % sides;
      Vec3 mid = (r0[i] + r0[j] + r1[i] + r1[j]) * 0.25f;
      // The colour is chosen from the whole facet's middle, so its two triangles always match.
      Color c = mid.y >= axis.y ? top : bottom;
      Tri(r0[i], r0[j], r1[j], axis, c);
      Tri(r0[i], r1[j], r1[i], axis, c);
    }
  }
  auto cap = [&](const Section& sec, float dz) {
    if (sec.halfWidth < 1e-6f || sec.halfHeight < 1e-6f) return;
    std::vector<Vec3> r = ring(sec);
    Polygon(r, Vec3{0, sec.yOffset, sec.z + dz}, bottom);
  };
  // The reference point is moved 0.1 into the body, so the first cap faces -Z and the last +Z.
  // This depends on the sections being in increasing z.
  cap(s.front(), 0.1f);
  cap(s.back(), -0.1f);
}

void MeshBuilder::SmoothSphere(Vec3 center, float r, int slices, int stacks, Color col) {
  // Indices are computed from this offset, so the loops below must append their vertices in
  // exactly this order, with nothing in between.
  uint32_t base = static_cast<uint32_t>(mesh_.positions.size());
  for (int st = 0; st <= stacks; ++st) {
    float phi = kPi * st / stacks;
    // The extra column repeats the first one's positions, so i0 + 1 needs no wrap at the seam. 24
    // slices and 16 stacks give 25 * 17 = 425 vertices.
    for (int sl = 0; sl <= slices; ++sl) {
      float th = 2 * kPi * sl / slices;
      Vec3 n{std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th)};
      Vertex(center + n * r, n, col);
    }
  }
  Vec3 tc = transform_.TransformPoint(center);
  auto oriented = [&](uint32_t a, uint32_t b, uint32_t c) {
    const auto& P = mesh_.positions;
    if (Dot(Cross(P[b] - P[a], P[c] - P[a]), P[a] - tc) < 0) std::swap(b, c);
    Index(a, b, c);
  };
  for (int st = 0; st < stacks; ++st)
    for (int sl = 0; sl < slices; ++sl) {
      uint32_t i0 = base + st * (slices + 1) + sl, i1 = i0 + 1;
      uint32_t i2 = i0 + slices + 1, i3 = i2 + 1;
      // The rows at the poles collapse to a point: one triangle per facet there, not two.
      if (st != 0) oriented(i0, i1, i3);
      if (st != stacks - 1) oriented(i0, i3, i2);
    }
}

void MeshBuilder::SmoothCylinder(Vec3 center, float radius, float height, int sides, Color col) {
  uint32_t base = static_cast<uint32_t>(mesh_.positions.size());
  float h = height * 0.5f;
  for (int i = 0; i < sides; ++i) {
    float t = 2 * kPi * i / sides;
    Vec3 n{std::cos(t), 0, std::sin(t)};
    Vertex(center + n * radius + Vec3{0, -h, 0}, n, col);
    Vertex(center + n * radius + Vec3{0, h, 0}, n, col);
  }
  Vec3 tc = transform_.TransformPoint(center);
  auto oriented = [&](uint32_t a, uint32_t b, uint32_t c) {
    const auto& P = mesh_.positions;
    if (Dot(Cross(P[b] - P[a], P[c] - P[a]), P[a] - tc) < 0) std::swap(b, c);
    Index(a, b, c);
  };
  for (int i = 0; i < sides; ++i) {
    int j = (i + 1) % sides;
    // Vertices were added in bottom, top pairs, so facet i starts at base + 2 * i; the modulo
    // joins the last facet to the first pair.
    uint32_t a0 = base + 2 * i, a1 = a0 + 1, b0 = base + 2 * j, b1 = b0 + 1;
    oriented(a0, b0, b1);
    oriented(a0, b1, a1);
  }
  // The caps repeat the rim positions with vertices of their own, since the wall's vertices carry
  // sideways normals that would round off the edge.
  std::vector<Vec3> bottom, top;
  for (int i = 0; i < sides; ++i) {
    float t = 2 * kPi * i / sides;
    bottom.push_back(center + Vec3{std::cos(t) * radius, -h, std::sin(t) * radius});
    top.push_back(center + Vec3{std::cos(t) * radius, h, std::sin(t) * radius});
  }
  Polygon(bottom, center, col);
  Polygon(top, center, col);
}

}  // namespace assetgen
