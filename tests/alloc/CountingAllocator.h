#pragma once
// Counts every heap allocation made through operator new in this executable. The replacement
// operators are defined here, not inline (the language requires that), so include this header in
// exactly one source file of a test or benchmark executable.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace counting_allocator {

inline std::atomic<uint64_t> g_count{0};
inline std::atomic<uint64_t> g_bytes{0};

struct Snapshot {
  uint64_t count, bytes;
};
inline Snapshot now() { return {g_count.load(std::memory_order_relaxed), g_bytes.load(std::memory_order_relaxed)}; }

/// Called for every allocation while `g_watch` is set: a place for a debugger's breakpoint when
/// looking for where allocations come from.
[[gnu::noinline]] inline void watched() { asm volatile(""); }
inline std::atomic<bool> g_watch{false};

inline void* allocate(std::size_t n, std::size_t align) {
  g_count.fetch_add(1, std::memory_order_relaxed);
  if (g_watch.load(std::memory_order_relaxed)) watched();
  g_bytes.fetch_add(n, std::memory_order_relaxed);
  if (n == 0) n = 1;
  void* p = align > alignof(std::max_align_t) ? std::aligned_alloc(align, (n + align - 1) / align * align) : std::malloc(n);
  if (!p) throw std::bad_alloc();
  return p;
}

}  // namespace counting_allocator

void* operator new(std::size_t n) { return counting_allocator::allocate(n, 0); }
void* operator new[](std::size_t n) { return counting_allocator::allocate(n, 0); }
void* operator new(std::size_t n, std::align_val_t a) { return counting_allocator::allocate(n, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return counting_allocator::allocate(n, static_cast<std::size_t>(a)); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try { return counting_allocator::allocate(n, 0); } catch (...) { return nullptr; }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  try { return counting_allocator::allocate(n, 0); } catch (...) { return nullptr; }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
