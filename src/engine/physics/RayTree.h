#pragma once
// A compact box tree of the objects that rays can hit, walked by the engine's ray casts.
//
// Bullet's broadphase tree holds every object (rounds, effects and triggers too) in nodes spread
// over the heap, and its ray walk runs the full length of the ray whatever it has hit. With a
// thousand aircraft each casting its probes every frame, that walk was most of the frame. This tree
// holds only what rays can see, in two flat arrays, and is walked nearest box first, so a hit ends
// the walk beyond it and a caller that wants any hit stops at the first.
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <vector>

namespace engine {

class RayTree {
 public:
  /// Rebuilds from `world`'s objects in one of `groups` (their broadphase group), as they are now.
  void build(const btCollisionWorld& world, int groups);
  /// Rebuilding piece by piece from boxes given by the caller: clear, add each object, finish.
  void clear();
  void add(btCollisionObject* o, const btVector3& lo, const btVector3& hi);
  void finish();
  /// Takes every object's box again (`box` gives it) and the boxes above, keeping the tree's
  /// shape: much cheaper than a build while the same objects have moved a little. The objects must
  /// be those of the last build.
  using BoxSource = void (*)(const btCollisionObject&, btVector3& lo, btVector3& hi);
  void refit(BoxSource box);
  /// Shapes where they are now (the boxes `build` takes).
  static void shapeBox(const btCollisionObject& o, btVector3& lo, btVector3& hi);
  /// Tests the shape of every object whose box the segment enters before `cb`'s closest fraction,
  /// nearer boxes first; stops when that fraction reaches 0.
  void cast(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& cb);
  /// The same for up to kMaxEach segments from one point in a single walk, each with its own
  /// callback; segments whose fraction reaches 0 drop out. Boxes are not taken nearest first, so it
  /// suits callers that want any hit per segment.
  static constexpr int kMaxEach = 32;  // one bit each in a 32-bit mask
  void castEach(const btVector3& from, const btVector3* to, btCollisionWorld::RayResultCallback* const* cbs, int count);
  /// `o` was moved since the build: its box and those above it grow to take in where it is now, at
  /// the cost of a few looser boxes until the next build.
  /// False when the tree does not hold `o`.
  bool moved(const btCollisionObject& o);
  /// The same with a box the caller gives; false as well when the tree does not hold `o`.
  bool grow(const btCollisionObject& o, const btVector3& lo, const btVector3& hi);
  /// Calls `cb.process` for every object whose box, widened by a moving shape's box [lo, hi] (in
  /// its own frame), the segment from `from` along `cb`'s direction enters within its length, as
  /// Bullet's broadphase does for shape sweeps.
  void sweep(const btVector3& from, btBroadphaseRayCallback& cb, const btVector3& lo, const btVector3& hi);
  size_t size() const { return items_.size(); }

 private:
  struct Box {
    float v[2][3];  ///< lowest and highest corner
  };
  struct Segment {
    float o[3], inv[3];
    int sign[3];  ///< 1 where the segment runs toward lower values
  };
  struct Node {
    Box box;
    int first = 0, count = 0;  ///< a leaf's items; internal nodes have count 0
    int right = 0;             ///< an internal node's second child (the first follows it)
    int parent = -1;
  };
  struct Item {
    Box box;
    btCollisionObject* object;
    int leaf;  ///< the node that holds it
  };
  struct Step {
    int node;
    float enter;  ///< fraction where the segment enters the node's box
  };
  int buildNode(int first, int count, int parent);
  static Box boxOf(const btCollisionObject& o);
  bool grow(const btCollisionObject& o, const Box& box);
  /// Entry fraction of the segment into `b`, when it meets the box before `limit` (slab test; `inv`
  /// is 1 / (to - from) per axis, large where the segment does not move along the axis).
  static bool enters(const Segment& s, const Box& b, float limit, float& t);
  static Segment segment(const btVector3& from, const btVector3& to);

  std::vector<Node> nodes_;
  std::vector<Item> items_;
  struct Group {
    int node;
    uint32_t segments;  ///< bit i: segment i enters the node's box
  };
  /// Segments from one point, four to a pack, lane by lane: a box is tested against four of them at
  /// once with the same arithmetic as `enters`, so with the same answers.
  using Lanes = float __attribute__((vector_size(16)));
  using LaneMask = int32_t __attribute__((vector_size(16)));
  struct Fan {
    float o[3];
    int packs;
    Lanes inv[kMaxEach / 4][3];
    LaneMask toLower[kMaxEach / 4][3];  ///< all bits set where the segment runs toward lower values
    Lanes limit[kMaxEach / 4];          ///< the callbacks' closest fractions
  };
  /// The segments of `among` that enter `b` before their closest fraction.
  [[gnu::always_inline]] static uint32_t entering(const Fan& fan, const Box& b, uint32_t among);

  /// The same tree seen four children at a time, for fans: a node holds the grandchildren of a
  /// binary node (or a leaf's items), their boxes lane by lane, so one test of a segment meets all
  /// four. Its boxes are copied from the binary tree's whenever those changed.
  struct Wide {
    Lanes lo[3], hi[3];
    int slot[4];  ///< >= 0: a wide node; < 0: the item ~slot
    int source[4];  ///< the binary node, or the item, whose box the lane holds
    int count = 0;
  };
  int buildWide(int node);
  void refreshWide();
  /// Builds the wide view when the tree was rebuilt, and takes its boxes again when they changed.
  void ensureWide();
  /// Lane bits of `w`'s children that segment `k` of `fan` enters before its closest fraction.
  [[gnu::always_inline]] static uint32_t enteringWide(const Fan& fan, int k, const Wide& w);
  std::vector<Wide> wide_;
  bool wideBuilt_ = false, wideFresh_ = false;
  std::vector<Step> stack_;  // kept, so casts allocate nothing once warm
  std::vector<Group> groups_;
  std::vector<int> sweepStack_;
  std::vector<int> itemOf_;  ///< item index by the object's place in the world's array, or -1
};

}  // namespace engine
