#pragma once
// A compact box tree of the objects that rays can hit, walked by the engine's ray casts.
//
// Bullet's broadphase tree holds every object (rounds, effects and triggers too) in nodes spread
// over the heap, and its ray walk runs the full length of the ray whatever it has hit. With a
// thousand aircraft each casting its probes every frame, that walk was most of the frame. This tree
// holds only what rays can see, in two flat arrays, and is walked nearest box first, so a hit ends
// the walk beyond it and a caller that wants any hit stops at the first.
#include <btBulletCollisionCommon.h>

#include <vector>

namespace engine {

class RayTree {
 public:
  /// Rebuilds from the boxes the broadphase holds for `world`'s objects in one of `groups`.
  void build(const btCollisionWorld& world, int groups);
  /// Tests the shape of every object whose box the segment enters before `cb`'s closest fraction,
  /// nearer boxes first; stops when that fraction reaches 0.
  void cast(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& cb);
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
  };
  struct Item {
    Box box;
    btCollisionObject* object;
  };
  struct Step {
    int node;
    float enter;  ///< fraction where the segment enters the node's box
  };
  int buildNode(int first, int count);
  /// Entry fraction of the segment into `b`, when it meets the box before `limit` (slab test; `inv`
  /// is 1 / (to - from) per axis, large where the segment does not move along the axis).
  static bool enters(const Segment& s, const Box& b, float limit, float& t);

  std::vector<Node> nodes_;
  std::vector<Item> items_;
  std::vector<Step> stack_;  // kept, so casts allocate nothing once warm
};

}  // namespace engine
