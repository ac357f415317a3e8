#include <array>
#include <new>

#include "engine/core/Routine.h"

namespace engine {

namespace {

// Frames are grouped by size in steps of kStep bytes; a freed frame keeps the link to the next free
// one of its class in its own first bytes. Everything runs on the main thread. Frames larger than
// the biggest class go straight to the heap.
constexpr std::size_t kStep = 64;
constexpr std::size_t kClasses = 16;

struct FreeFrame {
  FreeFrame* next;
};
std::array<FreeFrame*, kClasses> g_free{};

std::size_t classOf(std::size_t size) { return (size + kStep - 1) / kStep - 1; }

}  // namespace

void* allocateRoutineFrame(std::size_t size) {
  const std::size_t c = classOf(size);
  if (c >= kClasses) return ::operator new(size);
  if (FreeFrame* f = g_free[c]) {
    g_free[c] = f->next;
    return f;
  }
  return ::operator new((c + 1) * kStep);
}

void freeRoutineFrame(void* frame, std::size_t size) noexcept {
  if (!frame) return;
  const std::size_t c = classOf(size);
  if (c >= kClasses) {
    ::operator delete(frame);
    return;
  }
  auto* f = static_cast<FreeFrame*>(frame);
  f->next = g_free[c];
  g_free[c] = f;
}

}  // namespace engine
