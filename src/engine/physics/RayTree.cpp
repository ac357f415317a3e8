#include "engine/physics/RayTree.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace engine {

namespace {

// buildWide gives each item of a leaf its own slot and a wide node has four, so this must not go
// above 4.
constexpr int kLeafSize = 4;

/// x where m is set, else y, lane by lane.
template <class L, class M>
inline L pickLanes(M m, L x, L y) {
  // Works on raw bits, so each lane of m must be all ones or all zeros, as vector comparisons
  // give.
  return reinterpret_cast<L>((m & reinterpret_cast<M>(x)) | (~m & reinterpret_cast<M>(y)));
}

/// Bullet's ray test against one object, with boxes (every aircraft) done here in closed form: the
/// general test runs an iterative convex cast, several times the cost of the whole walk that found
/// the box, and only comes within its tolerance of the exact answer given here. As there, a segment
/// that starts inside the box does not hit it, and a hit counts only nearer than the callback's
/// closest fraction.
void testRay(const btTransform& fromT, const btTransform& toT, btCollisionObject* o,
             btCollisionWorld::RayResultCallback& cb) {
  const btCollisionShape* shape = o->getCollisionShape();
  if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) {
    btCollisionWorld::rayTestSingle(fromT, toT, o, shape, o->getWorldTransform(), cb);
    return;
  }
  const btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
  const btTransform& pose = o->getWorldTransform();
  const btVector3 a = pose.invXform(fromT.getOrigin()), d = pose.invXform(toT.getOrigin()) - a;
  float t0 = 0, t1 = 1;
  int axis = -1;
  for (int k = 0; k < 3; ++k) {
    if (d[k] == 0) {
      if (a[k] < -h[k] || a[k] > h[k]) return;
      continue;
    }
    const float inv = 1 / d[k];
    float tn = (-h[k] - a[k]) * inv, tf = (h[k] - a[k]) * inv;
    if (tn > tf) std::swap(tn, tf);
    if (tn > t0) {
      t0 = tn;
      axis = k;
    }
    t1 = std::min(t1, tf);
    if (t0 > t1) return;
  }
  if (axis < 0) return;  // starts inside
  if (!(t0 < cb.m_closestHitFraction)) return;
  btVector3 n(0, 0, 0);
  n[axis] = d[axis] > 0 ? -1 : 1;  // the face the segment enters through
  btCollisionWorld::LocalRayResult r(o, nullptr, pose.getBasis() * n, t0);
  cb.addSingleResult(r, true);
}

}  // namespace

RayTree::Segment RayTree::segment(const btVector3& from, const btVector3& to) {
  Segment s;
  for (int a = 0; a < 3; ++a) {
    const float d = to[a] - from[a];
    s.o[a] = from[a];
    // A large finite number stands in for 1 / 0: with the start exactly on a box plane the product
    // is 0, where infinity would give NaN.
    s.inv[a] = d == 0 ? BT_LARGE_FLOAT : 1 / d;
    s.sign[a] = s.inv[a] < 0;
  }
  return s;
}

// Positions are fractions of the segment. From 0 to 10 against a box from 4 to 6, inv is 0.1 and
// the planes lie at 0.4 and 0.6: the segment enters at t = 0.4 with limit 1, but not with limit
// 0.3. A start inside the box gives t = 0.
inline bool RayTree::enters(const Segment& s, const Box& b, float limit, float& t) {
  // Near and far planes picked by the direction's signs: no branch per axis.
  float tmin = 0, tmax = limit;
  for (int a = 0; a < 3; ++a) {
    tmin = std::max(tmin, (b.v[s.sign[a]][a] - s.o[a]) * s.inv[a]);
    tmax = std::min(tmax, (b.v[1 - s.sign[a]][a] - s.o[a]) * s.inv[a]);
  }
  t = tmin;
  // The strict comparison means that nothing enters at limit 0, which castEach relies on for its
  // unused lanes.
  return tmin <= tmax && tmin < limit;
}

RayTree::Box RayTree::boxOf(const btCollisionObject& o) {
  // Where the shape is now: the broadphase's boxes date from the start of the last step, one
  // step's motion behind every moving body.
  btVector3 lo, hi;
  o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
  Box b;
  for (int a = 0; a < 3; ++a) {
    b.v[0][a] = lo[a];
    b.v[1][a] = hi[a];
  }
  return b;
}

void RayTree::build(const btCollisionWorld& world, int groups) {
  clear();
  const btCollisionObjectArray& objects = world.getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    btCollisionObject* o = objects[i];
    const btBroadphaseProxy* p = o->getBroadphaseHandle();
    if (!p || !(p->m_collisionFilterGroup & groups)) continue;
    items_.push_back({boxOf(*o), o, -1});
  }
  finish();
}

void RayTree::clear() {
  items_.clear();
  nodes_.clear();
  wideBuilt_ = wideFresh_ = false;
}

void RayTree::add(btCollisionObject* o, const btVector3& lo, const btVector3& hi) {
  Item it{};
  for (int a = 0; a < 3; ++a) {
    it.box.v[0][a] = lo[a];
    it.box.v[1][a] = hi[a];
  }
  it.object = o;
  items_.push_back(it);
}

// Expects nodes_ to be empty, as clear leaves it: buildNode appends, and the walks take node 0 as
// the root.
void RayTree::finish() {
  wideBuilt_ = wideFresh_ = false;
  if (!items_.empty()) buildNode(0, static_cast<int>(items_.size()), -1);
  // The map from Bullet's world array index to item comes after buildNode, which reorders items_.
  // With objects at 2 and 7 it has 8 places, and the six without an item hold -1.
  int places = 0;
  for (const Item& it : items_) places = std::max(places, it.object->getWorldArrayIndex() + 1);
  itemOf_.assign(static_cast<size_t>(places), -1);
  for (size_t i = 0; i < items_.size(); ++i) {
    const int at = items_[i].object->getWorldArrayIndex();
    if (at >= 0) itemOf_[static_cast<size_t>(at)] = static_cast<int>(i);
  }
}

bool RayTree::moved(const btCollisionObject& o) { return grow(o, boxOf(o)); }

void RayTree::shapeBox(const btCollisionObject& o, btVector3& lo, btVector3& hi) {
  o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
}

// Recomputes every box exactly, so nodes that grow has widened can shrink again. The split into
// nodes stays, so items that have moved far apart may leave large, overlapping nodes until the
// next build.
void RayTree::refit(BoxSource box) {
  wideFresh_ = false;
  for (Item& it : items_) {
    btVector3 lo, hi;
    box(*it.object, lo, hi);
    for (int a = 0; a < 3; ++a) {
      it.box.v[0][a] = lo[a];
      it.box.v[1][a] = hi[a];
    }
  }
  auto join = [](Box& into, const Box& b) {
    for (int a = 0; a < 3; ++a) {
      into.v[0][a] = std::min(into.v[0][a], b.v[0][a]);
      into.v[1][a] = std::max(into.v[1][a], b.v[1][a]);
    }
  };
  // Children follow their parent in the array, so going backwards meets them first.
  for (size_t k = nodes_.size(); k-- > 0;) {
    Node& n = nodes_[k];
    if (n.count > 0) {
      n.box = items_[n.first].box;
      for (int i = n.first + 1; i < n.first + n.count; ++i) join(n.box, items_[i].box);
    } else {
      n.box = nodes_[k + 1].box;
      join(n.box, nodes_[n.right].box);
    }
  }
}

bool RayTree::grow(const btCollisionObject& o, const btVector3& lo, const btVector3& hi) {
  Box b;
  for (int a = 0; a < 3; ++a) {
    b.v[0][a] = lo[a];
    b.v[1][a] = hi[a];
  }
  return grow(o, b);
}

// Replaces one item's box and widens the nodes above it, shrinking none. False means the object
// has no item here and nothing was changed.
bool RayTree::grow(const btCollisionObject& o, const Box& box) {
  const int at = o.getWorldArrayIndex();
  if (at < 0 || static_cast<size_t>(at) >= itemOf_.size() || itemOf_[static_cast<size_t>(at)] < 0) return false;
  Item& it = items_[static_cast<size_t>(itemOf_[static_cast<size_t>(at)])];
  // Bullet moves its last object into the place of a removed one, so an index noted by finish may
  // now belong to another object.
  if (it.object != &o) return false;
  it.box = box;
  wideFresh_ = false;
  for (int n = it.leaf; n >= 0; n = nodes_[static_cast<size_t>(n)].parent) {
    Box& b = nodes_[static_cast<size_t>(n)].box;
    bool inside = true;
    for (int a = 0; a < 3; ++a) {
      inside = inside && b.v[0][a] <= box.v[0][a] && box.v[1][a] <= b.v[1][a];
      b.v[0][a] = std::min(b.v[0][a], box.v[0][a]);
      b.v[1][a] = std::max(b.v[1][a], box.v[1][a]);
    }
    if (inside) break;  // the boxes above already hold it
  }
  return true;
}

// Builds the subtree over count items from first, at least one, and returns its node index. A node
// is appended before its children, so the left child is at index + 1 and only the right one needs
// storing.
int RayTree::buildNode(int first, int count, int parent) {
  const int index = static_cast<int>(nodes_.size());
  nodes_.emplace_back();
  Box box = items_[first].box, centres{};
  for (int a = 0; a < 3; ++a) centres.v[0][a] = centres.v[1][a] = box.v[0][a] + box.v[1][a];
  for (int i = first; i < first + count; ++i) {
    const Box& b = items_[i].box;
    for (int a = 0; a < 3; ++a) {
      box.v[0][a] = std::min(box.v[0][a], b.v[0][a]);
      box.v[1][a] = std::max(box.v[1][a], b.v[1][a]);
      centres.v[0][a] = std::min(centres.v[0][a], b.v[0][a] + b.v[1][a]);
      centres.v[1][a] = std::max(centres.v[1][a], b.v[0][a] + b.v[1][a]);
    }
  }
  // Nodes are reached by index, since the recursion below grows nodes_ and could leave a reference
  // dangling.
  nodes_[index].box = box;
  nodes_[index].parent = parent;
  if (count <= kLeafSize) {
    nodes_[index].first = first;
    nodes_[index].count = count;
    for (int i = first; i < first + count; ++i) items_[i].leaf = index;
    return index;
  }
  // Halve along the axis where the centres spread most.
  int axis = 0;
  for (int a = 1; a < 3; ++a)
    if (centres.v[1][a] - centres.v[0][a] > centres.v[1][axis] - centres.v[0][axis]) axis = a;
  const int half = count / 2;
  // Splitting by count keeps both sides filled even when all centres coincide, so the recursion
  // ends: 9 items give 4 and 5, and the 5 give 2 and 3.
  std::nth_element(items_.begin() + first, items_.begin() + first + half, items_.begin() + first + count,
                   [axis](const Item& x, const Item& y) {
                     return x.box.v[0][axis] + x.box.v[1][axis] < y.box.v[0][axis] + y.box.v[1][axis];
                   });
  buildNode(first, half, index);
  const int right = buildNode(first + half, count - half, index);
  nodes_[index].right = right;
  return index;
}

void RayTree::cast(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& cb) {
  if (nodes_.empty()) return;
  const Segment seg = segment(from, to);
  const btTransform fromT(btMatrix3x3::getIdentity(), from), toT(btMatrix3x3::getIdentity(), to);
  stack_.clear();
  float t;
  if (enters(seg, nodes_[0].box, cb.m_closestHitFraction, t)) stack_.push_back({0, t});
  while (!stack_.empty()) {
    const Step step = stack_.back();
    stack_.pop_back();
    if (!(step.enter < cb.m_closestHitFraction)) continue;  // a nearer hit was found meanwhile
    const Node& n = nodes_[step.node];
    if (n.count > 0) {
      for (int i = n.first; i < n.first + n.count; ++i) {
        const Item& it = items_[i];
        if (!enters(seg, it.box, cb.m_closestHitFraction, t)) continue;
        if (!cb.needsCollision(it.object->getBroadphaseHandle())) continue;
        testRay(fromT, toT, it.object, cb);
        if (cb.m_closestHitFraction == 0) return;  // nothing can be nearer, or any hit was enough
      }
      continue;
    }
    // The nearer child goes on top, so what it hits prunes the farther one.
    float t0, t1;
    const int c0 = step.node + 1, c1 = n.right;
    const bool in0 = enters(seg, nodes_[c0].box, cb.m_closestHitFraction, t0);
    const bool in1 = enters(seg, nodes_[c1].box, cb.m_closestHitFraction, t1);
    if (in0 && in1 && t1 < t0) {
      stack_.push_back({c0, t0});
      stack_.push_back({c1, t1});
    } else {
      if (in1) stack_.push_back({c1, t1});
      if (in0) stack_.push_back({c0, t0});
    }
  }
}

// Tests one box against four segments at a time and returns the bits of `among` that enter it.
// Segment k has bit k and sits in pack k / 4, lane k % 4, so segment 6 is lane 2 of pack 1.
inline uint32_t RayTree::entering(const Fan& fan, const Box& b, uint32_t among) {
  // The segments share their start, so the box's planes are taken relative to it once.
  Lanes lo[3], hi[3];
  for (int a = 0; a < 3; ++a) {
    const float l = b.v[0][a] - fan.o[a], h = b.v[1][a] - fan.o[a];
    lo[a] = Lanes{l, l, l, l};
    hi[a] = Lanes{h, h, h, h};
  }
  uint32_t out = 0;
  for (int p = 0; p < fan.packs; ++p) {
    if (!((among >> (4 * p)) & 0xf)) continue;
    // As `enters`: tmin = max(tmin, near), tmax = min(tmax, far), in the same order per axis.
    Lanes tmin{0, 0, 0, 0}, tmax = fan.limit[p];
    for (int a = 0; a < 3; ++a) {
      const LaneMask down = fan.toLower[p][a];
      const Lanes tn = pickLanes(down, hi[a], lo[a]) * fan.inv[p][a];
      const Lanes tf = pickLanes(down, lo[a], hi[a]) * fan.inv[p][a];
      tmin = pickLanes(tmin < tn, tn, tmin);
      tmax = pickLanes(tf < tmax, tf, tmax);
    }
    const LaneMask in = (tmin <= tmax) & (tmin < fan.limit[p]);
    const uint32_t bits = (in[0] & 1u) | (in[1] & 2u) | (in[2] & 4u) | (in[3] & 8u);
    out |= bits << (4 * p);
  }
  return out & among;
}

// Folds two binary levels into one node of up to four slots: a child that is a leaf takes one
// slot, any other gives way to its own two children. Slots of 0 or more are nodes; negative ones
// are items stored as ~i, so item 0 is -1 and item 3 is -4.
int RayTree::buildWide(int node) {
  const int index = static_cast<int>(wide_.size());
  wide_.emplace_back();
  int slots[4], count = 0;
  const Node& n = nodes_[static_cast<size_t>(node)];
  if (n.count > 0) {
    for (int i = n.first; i < n.first + n.count; ++i) slots[count++] = ~i;
  } else {
    for (int c : {node + 1, n.right}) {
      const Node& cn = nodes_[static_cast<size_t>(c)];
      if (cn.count > 0) {
        slots[count++] = c;
      } else {
        slots[count++] = c + 1;
        slots[count++] = cn.right;
      }
    }
  }
  for (int i = 0; i < count; ++i) {
    const int child = slots[i] >= 0 ? buildWide(slots[i]) : slots[i];
    // Looked up after the recursion, which may have moved wide_. source keeps the binary index,
    // from which refreshWide reads the box; slot is what the walk follows.
    Wide& w = wide_[static_cast<size_t>(index)];
    w.source[i] = slots[i];
    w.slot[i] = child;
  }
  wide_[static_cast<size_t>(index)].count = count;
  return index;
}

void RayTree::refreshWide() {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  for (Wide& w : wide_)
    for (int i = 0; i < 4; ++i) {
      // Lanes without a child hold an empty box, which no segment enters.
      const Box* b = i >= w.count ? nullptr
                     : w.source[i] >= 0 ? &nodes_[static_cast<size_t>(w.source[i])].box
                                        : &items_[static_cast<size_t>(~w.source[i])].box;
      for (int a = 0; a < 3; ++a) {
        w.lo[a][i] = b ? b->v[0][a] : kInf;
        w.hi[a][i] = b ? b->v[1][a] : -kInf;
      }
    }
  wideFresh_ = true;
}

void RayTree::ensureWide() {
  if (!wideBuilt_) {
    wide_.clear();
    buildWide(0);
    wideBuilt_ = true;
    wideFresh_ = false;
  }
  if (!wideFresh_) refreshWide();
}

inline uint32_t RayTree::enteringWide(const Fan& fan, int k, const Wide& w) {
  // As `enters` for one segment against four boxes: the same operations in the same order.
  const int p = k / 4, l = k % 4;
  const float limit = fan.limit[p][l];
  Lanes tmin{0, 0, 0, 0}, tmax{limit, limit, limit, limit};
  for (int a = 0; a < 3; ++a) {
    const float o = fan.o[a], inv = fan.inv[p][a][l];
    const Lanes lo = w.lo[a] - o, hi = w.hi[a] - o;
    const bool down = fan.toLower[p][a][l] != 0;
    const Lanes tn = (down ? hi : lo) * inv;
    const Lanes tf = (down ? lo : hi) * inv;
    tmin = pickLanes(tmin < tn, tn, tmin);
    tmax = pickLanes(tf < tmax, tf, tmax);
  }
  const Lanes lim{limit, limit, limit, limit};
  const LaneMask in = (tmin <= tmax) & (tmin < lim);
  return (in[0] & 1u) | (in[1] & 2u) | (in[2] & 4u) | (in[3] & 8u);
}

void RayTree::castEach(const btVector3& from, const btVector3* to, btCollisionWorld::RayResultCallback* const* cbs,
                       int count) {
  if (nodes_.empty() || count <= 0) return;
  count = std::min(count, kMaxEach);
  ensureWide();
  Fan fan;
  for (int a = 0; a < 3; ++a) fan.o[a] = from[a];
  fan.packs = (count + 3) / 4;
  btTransform toT[kMaxEach];
  for (int i = 0; i < fan.packs * 4; ++i) {
    const int p = i / 4, l = i % 4;
    // Lanes past the last segment never enter anything: their limit is 0.
    const Segment s = segment(from, i < count ? to[i] : from);
    for (int a = 0; a < 3; ++a) {
      fan.inv[p][a][l] = s.inv[a];
      fan.toLower[p][a][l] = s.sign[a] ? -1 : 0;
    }
    fan.limit[p][l] = i < count ? cbs[i]->m_closestHitFraction : 0;
    if (i < count) toT[i] = btTransform(btMatrix3x3::getIdentity(), to[i]);
  }
  const btTransform fromT(btMatrix3x3::getIdentity(), from);
  uint32_t live = count == 32 ? ~0u : (1u << count) - 1;  // one bit per segment
  groups_.clear();
  if (uint32_t m = entering(fan, nodes_[0].box, live)) groups_.push_back({0, m});
  while (!groups_.empty()) {
    const Group g = groups_.back();
    groups_.pop_back();
    const uint32_t mask = g.segments & live;  // some may have finished meanwhile
    if (!mask) continue;
    const Wide& w = wide_[static_cast<size_t>(g.node)];
    uint32_t into[4] = {0, 0, 0, 0};  // per child: the segments that enter it
    for (uint32_t m = mask; m; m &= m - 1) {
      const int k = std::countr_zero(m);
      for (uint32_t c = enteringWide(fan, k, w); c; c &= c - 1) into[std::countr_zero(c)] |= 1u << k;
    }
    for (int c = w.count; c-- > 0;)
      if (into[c] && w.slot[c] >= 0) groups_.push_back({w.slot[c], into[c]});
    for (int c = 0; c < w.count; ++c) {
      if (w.slot[c] >= 0) continue;
      const Item& it = items_[static_cast<size_t>(~w.slot[c])];
      for (uint32_t m = into[c] & live; m; m &= m - 1) {
        const int k = std::countr_zero(m);
        if (!cbs[k]->needsCollision(it.object->getBroadphaseHandle())) continue;
        testRay(fromT, toT[k], it.object, *cbs[k]);
        fan.limit[k / 4][k % 4] = cbs[k]->m_closestHitFraction;
        if (cbs[k]->m_closestHitFraction == 0) live &= ~(1u << k);
      }
      if (!live) return;
    }
  }
}

void RayTree::sweep(const btVector3& from, btBroadphaseRayCallback& cb, const btVector3& lo, const btVector3& hi) {
  if (nodes_.empty()) return;
  // The segment runs along a unit direction for m_lambda_max; boxes widen by the moving shape's
  // box, so the walk tests a point against them. Walked four boxes at a time (a round's sweep is
  // short, and testing node by node was most of its cost), depth first with the children in order,
  // so objects are offered in the order, and exactly the set, that a walk of the binary tree gives
  // (a box holds its children's, so skipping the middle level's test changes no answer).
  Segment seg;
  for (int a = 0; a < 3; ++a) {
    seg.o[a] = from[a];
    seg.inv[a] = cb.m_rayDirectionInverse[a];
    seg.sign[a] = cb.m_signs[a] ? 1 : 0;
  }
  const float limit = cb.m_lambda_max;
  {
    Box w;
    for (int a = 0; a < 3; ++a) {
      w.v[0][a] = nodes_[0].box.v[0][a] - hi[a];
      w.v[1][a] = nodes_[0].box.v[1][a] - lo[a];
    }
    float t;
    if (!enters(seg, w, limit, t)) return;
  }
  ensureWide();
  // As `enters` on the widened boxes: the same operations in the same order, lane by lane.
  Lanes sub[2][3], o[3], inv[3];
  for (int a = 0; a < 3; ++a) {
    sub[0][a] = Lanes{hi[a], hi[a], hi[a], hi[a]};  // the low corners widen by the shape's high one
    sub[1][a] = Lanes{lo[a], lo[a], lo[a], lo[a]};
    o[a] = Lanes{seg.o[a], seg.o[a], seg.o[a], seg.o[a]};
    inv[a] = Lanes{seg.inv[a], seg.inv[a], seg.inv[a], seg.inv[a]};
  }
  const Lanes lim{limit, limit, limit, limit};
  sweepStack_.clear();
  sweepStack_.push_back(0);
  while (!sweepStack_.empty()) {
    const Wide& w = wide_[static_cast<size_t>(sweepStack_.back())];
    sweepStack_.pop_back();
    Lanes tmin{0, 0, 0, 0}, tmax = lim;
    for (int a = 0; a < 3; ++a) {
      const Lanes l = (w.lo[a] - sub[0][a] - o[a]) * inv[a], h = (w.hi[a] - sub[1][a] - o[a]) * inv[a];
      const Lanes tn = seg.sign[a] ? h : l, tf = seg.sign[a] ? l : h;
      tmin = pickLanes(tmin < tn, tn, tmin);
      tmax = pickLanes(tf < tmax, tf, tmax);
    }
    const LaneMask in = (tmin <= tmax) & (tmin < lim);
    // A wide node holds either a leaf's objects or nodes, never both.
    if (w.slot[0] < 0) {
      for (int c = 0; c < w.count; ++c)
        if (in[c]) cb.process(items_[static_cast<size_t>(~w.slot[c])].object->getBroadphaseHandle());
      continue;
    }
    for (int c = w.count; c-- > 0;)
      if (in[c]) sweepStack_.push_back(w.slot[c]);
  }
}

}  // namespace engine
