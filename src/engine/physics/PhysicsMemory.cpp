#include "engine/physics/PhysicsMemory.h"

#include <cstdint>
#include <mutex>
#include <new>

#include <LinearMath/btAlignedAllocator.h>

namespace engine::physics_memory {

namespace {

// Size classes of powers of two from 32 bytes to 16 KiB, with a 16-byte header in front of each
// block naming its class. Larger blocks (big heightfield or pair arrays, made once) go straight to
// the heap. Fresh blocks come from operator new, so an allocation counter sees them.
constexpr size_t kHeader = 16;
constexpr int kClasses = 10;
constexpr size_t kSmallest = 32;
constexpr int kLarge = kClasses;      // header mark: not pooled
constexpr size_t kKeptBytesPerClass = size_t{1} << 20;  // freed blocks beyond 1 MiB a class go back

int classFor(size_t bytes) {
  size_t size = kSmallest;
  for (int c = 0; c < kClasses; ++c, size *= 2)
    if (bytes <= size) return c;
  return kLarge;
}
size_t classSize(int c) { return kSmallest << c; }
size_t keptPerClass(int c) { return kKeptBytesPerClass / classSize(c); }

// One free list a class and thread: the physics runs on one thread (its world's), and a block
// freed on another thread simply joins that thread's lists. The lists run through the free blocks
// themselves, so keeping a block never allocates, and the holder needs no destructor (a thread's
// cached blocks are left to the process's end).
struct FreeLists {
  void* head[kClasses];
  size_t count[kClasses];
  size_t fromHeap;
};
thread_local FreeLists t_free{};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;  // let the sanitizer see every block's life
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

void* allocate(size_t bytes) {
  const int c = kPooled ? classFor(bytes + kHeader) : kLarge;
  void* block = nullptr;
  if (c != kLarge && t_free.head[c]) {
    block = t_free.head[c];
    t_free.head[c] = *static_cast<void**>(block);
    --t_free.count[c];
  } else {
    block = ::operator new(c == kLarge ? bytes + kHeader : classSize(c));
    ++t_free.fromHeap;
  }
  *static_cast<int*>(block) = c;
  return static_cast<char*>(block) + kHeader;
}

void release(void* p) {
  if (!p) return;
  void* block = static_cast<char*>(p) - kHeader;
  const int c = *static_cast<int*>(block);
  if (c == kLarge || t_free.count[c] >= keptPerClass(c)) {
    ::operator delete(block);
    return;
  }
  *static_cast<void**>(block) = t_free.head[c];
  t_free.head[c] = block;
  ++t_free.count[c];
}

[[maybe_unused]] const bool kInstalledEarly = (Install(), true);  // before any physics object

}  // namespace

void Install() {
  static std::once_flag once;
  std::call_once(once, [] { btAlignedAllocSetCustom(allocate, release); });
}

bool Pooled() { return kPooled; }

Counts ThreadCounts() {
  Counts c;
  c.fromHeap = t_free.fromHeap;
  for (size_t n : t_free.count) c.cached += n;
  return c;
}

}  // namespace engine::physics_memory
