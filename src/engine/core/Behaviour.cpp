/*
 * Passes a behaviour's timed calls and coroutine steps to the world of its game object, while the
 * behaviour itself keeps the enabled flag and the slots of its coroutines. The world is reached
 * through the game object at each call.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace engine {

void Behaviour::setEnabled(bool e) {
  // Setting the same value again returns early, so the world refreshes only on a real change.
  if (enabled_ == e) return;
  enabled_ = e;
  gameObject().world().refreshActive(gameObject());
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject().activeInHierarchy(); }

void Behaviour::Invoke(std::string_view method, float delay) {
  // A rate of 0 marks a single call; InvokeRepeating passes its own rate through the same
  // schedule.
  gameObject().world().scheduleInvoke(this, std::string(method), delay, 0.0f);
}

void Behaviour::InvokeRepeating(std::string_view method, float delay, float rate) {
  gameObject().world().scheduleInvoke(this, std::string(method), delay, rate);
}

void Behaviour::CancelInvoke() { gameObject().world().cancelInvokes(this, {}); }
void Behaviour::CancelInvoke(std::string_view method) { gameObject().world().cancelInvokes(this, method); }
bool Behaviour::IsInvoking(std::string_view method) const { return gameObject().world().isInvoking(this, method); }

void Behaviour::StartCoroutine(Routine r) {
  World& w = gameObject().world();
  if (!r.valid()) return;
  if (!gameObject().activeInHierarchy()) {
    w.log.write("Coroutine couldn't be started because the game object '" + gameObject().name + "' is inactive!");
    return;
  }
  static uint64_t nextId = 1;
  uint64_t id = nextId++;
  // The handle is taken before the routine is moved into its slot. The slot must exist before the
  // first step, so that a StopAllCoroutines made during that step finds it.
  Routine::Handle h = r.handle();
  routines_.push_back(RoutineSlot{id, std::move(r)});
  w.noteRoutines(this);
  // Runs at once up to its first wait; may stop itself or others while running.
  if (!w.stepRoutine(*this, h)) {
    // Found by id, since the step may have added or cleared slots and moved the others; if the
    // slot is already gone, nothing is erased.
    std::erase_if(routines_, [id](const RoutineSlot& s) { return s.id == id; });
  }
}

void Behaviour::StopAllCoroutines() {
  // The routine that is running may be the one asking: the world keeps the frames until it is
  // safe to free them.
  World& w = gameObject().world();
  for (auto& s : routines_) w.retireRoutine(std::move(s.routine));
  routines_.clear();
}

// True means that a handler taking no argument was found and run through the guard, not that it
// succeeded.
bool Behaviour::CallByName(std::string_view method) {
  const HandlerInfo* h = type() ? type()->handler(method, typeid(void)) : nullptr;
  if (!h) return false;
  gameObject().world().guard(*this, method, [&] { h->call(*this, nullptr); });
  return true;
}

}  // namespace engine
