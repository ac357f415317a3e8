#pragma once
// The physics library's own allocations (broadphase proxies, tree nodes, query stacks, contact
// manifolds) are small blocks made and freed as objects switch on and off: a pooled projectile
// re-entering the world would reach the heap on every shot. They go through this allocator, which
// keeps freed blocks by size and hands them out again.

#include <cstddef>

namespace engine::physics_memory {

/// Routes the physics library's allocations here. Idempotent; the first physics world calls it,
/// before it makes any physics object.
void Install();

/// False in sanitizer builds, where every block goes to the heap and back so the sanitizer sees it.
bool Pooled();

/// Blocks obtained from the heap and blocks waiting for reuse, in this thread, for tests.
struct Counts {
  size_t fromHeap = 0;
  size_t cached = 0;
};
Counts ThreadCounts();

}  // namespace engine::physics_memory
