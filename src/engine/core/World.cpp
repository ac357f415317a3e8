#include "engine/core/World.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <unordered_set>

#include "engine/core/Behaviour.h"
#include "engine/core/Registry.h"

namespace engine {

namespace {
// The world that the static accessors (Time, Input, GUI, ...) read: behaviours call those without
// a world at hand, so this one pointer stays process-wide.
World* g_current = nullptr;
constexpr double kTimeEpsilon = 1e-9;
std::atomic<size_t> g_slotCount{0};
}  // namespace

size_t detail::newSlotIndex() { return g_slotCount++; }

World::World(CoreOnly) : previous_(g_current) { g_current = this; }

World::~World() {
  World* saved = g_current;
  g_current = this;
  // Free scene objects deepest first so children never outlive parents' bookkeeping.
  for (GameObject* g : objects_) g->destroyPending_ = true;
  for (GameObject* g : objects_)
    if (!g->transform_.parent_) destroyQueue_.push_back(g);
  flushDestroyed();
  retired_.clear();
  templates_.clear();
  owned_.clear();
  services_.clear();
  // Newest first; a slot made while another goes is freed too.
  while (!slotOrder_.empty()) {
    std::unique_ptr<detail::SlotBase> s = std::move(slots_[slotOrder_.back()]);
    slotOrder_.pop_back();
    s.reset();
  }
  g_current = (saved == this) ? previous_ : saved;
}

World* World::current() { return g_current; }

World& World::require() {
  if (!g_current) throw std::logic_error("no engine world is running");
  return *g_current;
}

void World::makeCurrent() { g_current = this; }

void World::addService(Service& s) { services_.push_back(&s); }

void World::removeService(Service& s) { std::erase(services_, &s); }

void World::runGuiHooks(const std::function<void(Behaviour&)>& beforeEach) {
  size_t n = guiHooks_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = guiHooks_[i];
    if (b && b->started_ && b->isActiveAndEnabled()) {
      beforeEach(*b);
      guard(*b, "OnGUI", [b] { b->OnGUI(); });
    }
  }
}

// ---------------------------------------------------------------- frame

void World::frame(double realDelta) {
  makeCurrent();
  // A broken clock must not move time backwards, stop it for good (NaN) or jump it by years.
  if (!std::isfinite(realDelta) || realDelta < 0) {
    log.write("TIME: a frame delta that is not a finite, non-negative number counts as 0 s");
    realDelta = 0;
  } else if (realDelta > kMaxFrameDelta) {
    log.write("TIME: a frame delta over 1 s is cut to 1 s");
    realDelta = kMaxFrameDelta;
  }
  // 1. Time.
  time.unscaledDeltaTime = static_cast<float>(realDelta);
  time.unscaledTime += realDelta;
  double scaled = realDelta * time.timeScale;
  time.deltaTime = static_cast<float>(scaled);
  time.time += scaled;

  // 2. Fixed steps; a slow frame takes at most maximumDeltaTime worth of them.
  accumulator_ += std::min(scaled, static_cast<double>(time.maximumDeltaTime));
  if (time.timeScale > 0) {
    while (accumulator_ + kTimeEpsilon >= time.fixedDeltaTime) {
      accumulator_ -= time.fixedDeltaTime;
      fixedStep();
    }
  }

  // Services added or removed inside a phase take part from the next phase on.
  auto phase = [this](void (Service::*f)(World&)) {
    for (size_t i = 0; i < services_.size(); ++i) (services_[i]->*f)(*this);
  };

  // 3. Input for the frame (the services: input, the ad network's step, taps on retained UI).
  phase(&Service::input);

  // 4. Starts, then frame ticks.
  runPendingStarts();
  time.deltaTime = static_cast<float>(scaled);
  size_t n = updaters_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = updaters_[i];
    if (b && b->started_ && b->isActiveAndEnabled()) guard(*b, "Update", [b] { b->Update(); });
  }

  // 5. Delayed calls and routines.
  runRoutinesAndInvokes();

  // 6. Render, then the GUI pass.
  phase(&Service::render);
  phase(&Service::gui);

  // 7. End of frame.
  for (auto it = delayedDestroy_.begin(); it != delayedDestroy_.end();) {
    if (it->due <= time.time + kTimeEpsilon) {
      if (it->obj) Destroy(it->obj.get());
      if (it->comp) Destroy(it->comp.get());
      it = delayedDestroy_.erase(it);
    } else {
      ++it;
    }
  }
  flushDestroyed();
  retired_.clear();
  phase(&Service::endOfFrame);
  ++time.frameCount;
}

void World::fixedStep() {
  time.inFixedStep = true;
  time.fixedTime += time.fixedDeltaTime;
  float savedDelta = time.deltaTime;
  time.deltaTime = time.fixedDeltaTime;
  runPendingStarts();
  size_t n = fixedUpdaters_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = fixedUpdaters_[i];
    if (b && b->started_ && b->isActiveAndEnabled()) guard(*b, "FixedUpdate", [b] { b->FixedUpdate(); });
  }
  for (size_t i = 0; i < services_.size(); ++i) services_[i]->fixedStep(*this);
  ++time.fixedStepCount;
  for (size_t i = 0; i < services_.size(); ++i) services_[i]->afterFixedStep(*this);
  time.deltaTime = savedDelta;
  time.inFixedStep = false;
}

void World::runPendingStarts() {
  // A Start() may create or enable behaviours that need their own: if A creates B and B creates C,
  // rounds 1, 2 and 3 start them in one call. After 16 rounds the rest stays queued for the next
  // call, so a chain without end cannot hang the frame.
  for (int round = 0; round < 16 && !pendingStarts_.empty(); ++round) {
    std::vector<Ref<Behaviour>> list = std::move(pendingStarts_);
    pendingStarts_.clear();
    std::vector<Ref<Behaviour>> waiting;
    bool ran = false;
    for (auto& r : list) {
      Behaviour* b = r.get();
      if (!b || b->started_) continue;
      if (!b->isActiveAndEnabled() || b->destroyPending()) {
        waiting.push_back(r);
        continue;
      }
      b->started_ = true;
      ran = true;
      guard(*b, "Start", [b] { b->Start(); });
    }
    // Behaviours that cannot start yet wait for their next enable.
    for (auto& r : waiting) {
      // These are not put back in the list; clearing the mark lets queueStart() take them at the
      // next enable.
      if (Behaviour* b = r.get()) b->startQueued_ = false;
    }
    if (!ran) break;
  }
}

void World::queueStart(Behaviour* b) {
  if (b->started_ || b->startQueued_) return;
  b->startQueued_ = true;
  pendingStarts_.push_back(b);
}

void World::registerBehaviour(Behaviour* b) {
  behaviours_.push_back(b);
  const uint8_t hooks = b->type_ ? b->type_->frameHooks : static_cast<uint8_t>(kAllFrameHooks);
  if (hooks & kHookUpdate) updaters_.push_back(b);
  if (hooks & kHookFixedUpdate) fixedUpdaters_.push_back(b);
  if (hooks & kHookGui) guiHooks_.push_back(b);
}

// ---------------------------------------------------------------- delayed calls and routines

void World::scheduleInvoke(Behaviour* b, std::string name, float delay, float repeat) {
  // The behaviour is stored as a Ref, which turns null when it is gone, and as a plain key that is
  // compared, not followed. A negative delay counts as 0; invokeOrder_ settles equal due times.
  invokes_.push_back(Invoke{b, b, std::move(name), time.time + std::max(0.0f, delay), repeat, invokeOrder_++});
}

void World::cancelInvokes(const Behaviour* b, std::string_view name) {
  std::erase_if(invokes_, [&](const Invoke& i) { return i.key == b && (name.empty() || i.name == name); });
}

bool World::isInvoking(const Behaviour* b, std::string_view name) const {
  // The entry of a destroyed behaviour may stay for a while, and its key could match a new object
  // at the same address, so target is tested as well.
  return std::any_of(invokes_.begin(), invokes_.end(),
                     [&](const Invoke& i) { return i.key == b && i.target && (name.empty() || i.name == name); });
}

void World::noteRoutines(Behaviour* b) {
  if (b->inRoutineList_) return;
  b->inRoutineList_ = true;
  withRoutines_.push_back(b);
}

void World::retireRoutine(Routine r) {
  // A routine may stop itself, and a coroutine frame must not be destroyed while it runs. It is
  // kept here and freed at the end of the frame or by flushDestroyed().
  if (r.valid()) retired_.push_back(std::move(r));
}

// Returns true while the routine has more to do; on false the caller drops it.
bool World::stepRoutine(Behaviour& b, Routine::Handle h) {
  auto& p = h.promise();
  p.kind = Routine::WaitKind::None;
  try {
    h.resume();
  } catch (const std::exception& e) {
    logHookError(b, "routine", e.what());
    return false;
  }
  // An exception thrown in the routine's body is caught by the promise and stored there; resume()
  // itself returns normally. The frame can still be read because final_suspend() holds it.
  if (p.error) {
    try {
      std::rethrow_exception(p.error);
    } catch (const std::exception& e) {
      logHookError(b, "routine", e.what());
    } catch (...) {
      logHookError(b, "routine", "unknown error");
    }
    return false;
  }
  return !h.done();
}

void World::runRoutinesAndInvokes() {
  // Delayed calls that are due, in the order they fall due. The list is kept between frames so a
  // repeating call costs no allocation.
  std::vector<Invoke>& due = dueScratch_;
  due.clear();
  // Due calls leave invokes_ before the first one runs, so a call may schedule others without
  // disturbing this walk.
  for (auto it = invokes_.begin(); it != invokes_.end();) {
    if (it->due <= time.time + kTimeEpsilon) {
      due.push_back(std::move(*it));
      it = invokes_.erase(it);
    } else {
      ++it;
    }
  }
  std::stable_sort(due.begin(), due.end(), [](const Invoke& a, const Invoke& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (auto& inv : due) {
    Behaviour* b = inv.target.get();
    if (!b) continue;
    if (!b->CallByName(inv.name))
      log.write("Trying to Invoke method: " + b->typeName() + "." + inv.name + " couldn't be called.");
    if (inv.repeat > 0 && inv.target) {
      // Counted from the due time, not from now, so the rhythm does not drift: due at 1.0 with a
      // repeat of 0.5 and run at 1.03, the next is at 1.5. One pass makes one call, even when
      // several repeats are overdue.
      inv.due += inv.repeat;
      invokes_.push_back(std::move(inv));
    }
  }
  due.clear();

  // Routines whose wait is over. Owners that start their first routine during this pass are
  // appended to the list and wait for the next frame, as do routines started during it.
  auto ready = [this](const Routine::Handle& h) {
    const auto& p = h.promise();
    switch (p.kind) {
      case Routine::WaitKind::GameTime: return time.time + kTimeEpsilon >= p.until;
      case Routine::WaitKind::RealTime: return time.unscaledTime + kTimeEpsilon >= p.until;
      case Routine::WaitKind::NextFrame: return time.frameCount > p.afterFrame;
      case Routine::WaitKind::None: return true;
    }
    return true;
  };
  const size_t owners = withRoutines_.size();
  for (size_t i = 0; i < owners; ++i) {
    Ref<Behaviour> ref = withRoutines_[i];  // a copy: stepping may grow the list
    Behaviour* b = ref.get();
    if (!b) continue;
    // Most frames every routine is still waiting: look before taking the ids.
    bool any = false;
    for (auto& slot : b->routines_) any = any || ready(slot.routine.handle());
    if (!any) continue;
    // By id, because a step may start or stop routines of the same behaviour.
    std::vector<uint64_t>& ids = routineIdScratch_;
    ids.clear();
    for (auto& slot : b->routines_) ids.push_back(slot.id);
    for (uint64_t id : ids) {
      if (!ref) break;
      // Looked up afresh: an earlier step may have stopped this routine or moved the vector's
      // storage.
      auto it = std::find_if(b->routines_.begin(), b->routines_.end(), [id](auto& s) { return s.id == id; });
      if (it == b->routines_.end()) continue;
      Routine::Handle h = it->routine.handle();
      if (!ready(h)) continue;
      if (!stepRoutine(*b, h)) {
        std::erase_if(b->routines_, [id](auto& s) { return s.id == id; });
      }
    }
  }
  std::erase_if(withRoutines_, [](const Ref<Behaviour>& r) {
    if (r && !r->routines_.empty()) return false;
    if (r) r->inRoutineList_ = false;
    return true;
  });
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
  kind = WaitKind::GameTime;
  // Measured from the frame's game time and checked once a frame: 0.5 s asked for at 10.0 with 0.2
  // s frames ends at 10.6.
  until = World::require().time.time + w.seconds;
  return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
  kind = WaitKind::RealTime;
  until = World::require().time.unscaledTime + w.seconds;
  return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitForNextFrame) {
  kind = WaitKind::NextFrame;
  // Set in frame 7, the wait is over when frameCount is 8.
  afterFrame = World::require().time.frameCount;
  return {};
}

// ---------------------------------------------------------------- activation

void World::refreshActive(GameObject& g) {
  // Reads the parent's stored flag, so parents must be up to date before their children; the
  // recursion at the end goes in that order.
  bool parentActive = g.transform_.parent_ ? g.transform_.parent_->owner_->activeInHierarchy_ : true;
  bool now = g.inScene_ && !g.template_ && g.activeSelf_ && parentActive;
  bool was = g.activeInHierarchy_;
  g.activeInHierarchy_ = now;
  // On activation the descendants' flags are set before any hook runs, so creation hooks see the
  // whole active tree (a weapon set collects its children's launchers when it is created).
  if (now && !was) {
    auto mark = [](auto& self, GameObject& parent) -> void {
      for (Transform* ch : parent.transform_.children_) {
        GameObject& c = *ch->owner_;
        if (!c.inScene_ || c.template_ || !c.activeSelf_) continue;
        c.activeInHierarchy_ = true;
        self(self, c);
      }
    };
    mark(mark, g);
  }
  // Components: creation hooks the first time, then enable/disable to match the flags. A hook may
  // change the object again; each step re-reads the state.
  // The component and child lists are copied (hooks may add to them) onto stacks kept by the
  // world: a hook may activate other objects, which lands here again above this call's entries.
  const size_t compBase = componentScratch_.size();
  for (auto& c : g.components_) componentScratch_.push_back(c.get());
  const size_t compEnd = componentScratch_.size();
  // The flags may have been set in advance by mark or addToScene(), so comparing was with now does
  // not tell which hooks are still owed. engineEnabled_ and awoken_ on the components decide that.
  if (now) {
    for (size_t i = compBase; i < compEnd; ++i) {
      Component* c = componentScratch_[i];
      auto* b = dynamic_cast<Behaviour*>(c);
      if (b && !b->awoken_ && g.activeInHierarchy_) {
        // Set before the hook, because Awake() may change the object and lead back here. A
        // disabled behaviour on an active object gets Awake() as well.
        b->awoken_ = true;
        guard(*b, "Awake", [b] { b->Awake(); });
      }
      // Worked out after Awake(), which may have switched the component or the object off.
      bool want = g.activeInHierarchy_ && c->isEnabledFlag() && !c->destroyPending();
      if (want && !c->engineEnabled_) {
        c->engineEnabled_ = true;
        // The engine side is switched on before OnEnable() and off after OnDisable(), so both
        // hooks run while it is on.
        c->onEngineEnable();
        if (b) {
          guard(*b, "OnEnable", [b] { b->OnEnable(); });
          queueStart(b);
        }
      } else if (!want && c->engineEnabled_) {
        c->engineEnabled_ = false;
        if (b) guard(*b, "OnDisable", [b] { b->OnDisable(); });
        c->onEngineDisable();
      }
    }
  } else {
    for (size_t i = compBase; i < compEnd; ++i) {
      Component* c = componentScratch_[i];
      auto* b = dynamic_cast<Behaviour*>(c);
      if (c->engineEnabled_) {
        c->engineEnabled_ = false;
        if (b) guard(*b, "OnDisable", [b] { b->OnDisable(); });
        c->onEngineDisable();
      }
      // Deactivating the object cancels its behaviours' waiting routines.
      if (b && was) b->StopAllCoroutines();
    }
  }
  componentScratch_.resize(compBase);
  // Children follow; each one's own flags decide its transitions.
  const size_t kidBase = childScratch_.size();
  childScratch_.insert(childScratch_.end(), g.transform_.children_.begin(), g.transform_.children_.end());
  const size_t kidEnd = childScratch_.size();
  for (size_t i = kidBase; i < kidEnd; ++i) refreshActive(*childScratch_[i]->owner_);
  childScratch_.resize(kidBase);
}

void World::addToScene(GameObject& root) { addToScene(std::vector<GameObject*>{&root}); }

void World::addToScene(const std::vector<GameObject*>& roots) {
  // Every tree is marked in the scene and active before the first creation hook runs, so a hook
  // finds objects of the whole load (a root's hook looking for a manager under a later root).
  std::vector<GameObject*> stack;
  // Pushed in reverse so the stack hands them out in order: parents before children, siblings and
  // roots as listed. behaviours_, and with it the order of updates, follows this.
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(*it);
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    // An object already in the scene is not registered twice, but its children are still visited.
    if (!g->inScene_) {
      g->inScene_ = true;
      for (auto& c : g->components_)
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) registerBehaviour(b);
    }
    for (auto it = g->transform_.children_.rbegin(); it != g->transform_.children_.rend(); ++it)
      stack.push_back((*it)->owner_);
  }
  auto mark = [](auto& self, GameObject& g, bool parentActive) -> void {
    // Unlike the marking in refreshActive(), this writes false too, so the flags of the whole tree
    // are right before a hook runs.
    g.activeInHierarchy_ = g.inScene_ && !g.template_ && g.activeSelf_ && parentActive;
    for (Transform* ch : g.transform_.children_) self(self, *ch->owner_, g.activeInHierarchy_);
  };
  for (GameObject* r : roots) {
    bool parentActive = r->transform_.parent_ ? r->transform_.parent_->owner_->activeInHierarchy_ : true;
    mark(mark, *r, parentActive);
  }
  for (GameObject* r : roots) refreshActive(*r);
}

// ---------------------------------------------------------------- creation

GameObject* World::CreateObject(std::string name, Transform* parent) { return create(std::move(name), parent, false); }

GameObject* World::CreateStagedObject(std::string name, Transform* parent) { return create(std::move(name), parent, true); }

GameObject* World::create(std::string name, Transform* parent, bool staged) {
  auto obj = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* g = obj.get();
  // indexTag() sorts by this number, so it must be set before the call below.
  g->creationIndex_ = creationCounter_++;
  ++objectsCreated_;
  owned_.push_back(std::move(obj));
  objects_.push_back(g);
  indexTag(*g);
  if (parent) {
    g->transform_.parent_ = parent;
    parent->children_.push_back(&g->transform_);
  }
  // Live at once unless it belongs to a tree still being built (loader, cloning).
  bool parentStaged = parent && !parent->owner_->inScene_;
  if (!staged && !parentStaged) addToScene(*g);
  return g;
}

GameObject* World::CreateTemplate(std::string name, Transform* parent) {
  auto obj = std::make_unique<GameObject>(*this, std::move(name));
  obj->template_ = true;
  GameObject* g = obj.get();
  // Templates stay out of objects_ and the tag index, so Find() and the tag searches do not meet
  // them.
  templates_.push_back(std::move(obj));
  if (parent) {
    g->transform_.parent_ = parent;
    parent->children_.push_back(&g->transform_);
  }
  return g;
}

void World::AdoptTemplate(std::unique_ptr<GameObject> root) {
  root->template_ = true;
  templates_.push_back(std::move(root));
}

void World::discardTemplates(size_t count) {
  if (count < templates_.size()) templates_.resize(count);
}

GameObject* World::FindTemplate(std::string_view name) const {
  for (auto& t : templates_)
    if (t->name == name && !t->transform_.parent_) return t.get();
  return nullptr;
}

namespace {
struct TreeCloneMap : CloneMap {
  std::unordered_map<GameObject*, GameObject*> m;
  GameObject* map(GameObject* o) const override {
    auto it = m.find(o);
    return it == m.end() ? o : it->second;
  }
};
}  // namespace

Component* CloneMap::mapComponent(Component* c) const {
  GameObject* src = &c->gameObject();
  GameObject* dst = map(src);
  if (dst == src) return c;
  const auto& sc = src->components();
  // Matches by position, so the copy's components must already exist when fields are copied.
  for (size_t i = 0; i < sc.size(); ++i)
    if (sc[i].get() == c && i < dst->components().size()) return dst->components()[i].get();
  return c;
}

GameObject* World::Instantiate(GameObject& original, Transform* parent) {
  return Instantiate(original, original.transform().position(), original.transform().rotation(), parent);
}

GameObject* World::Instantiate(GameObject& original, Vector3 position, Quaternion rotation, Transform* parent) {
  GameObject* root = CloneTree(original, nullptr, false);
  root->transform_.setPosition(position);
  root->transform_.setRotation(rotation);
  if (parent) {
    root->transform_.parent_ = nullptr;
    // Keeps the world pose just set. The refreshActive() this triggers runs no hooks, as the copy
    // is not in the scene until the next step.
    root->transform_.SetParent(parent, true);
  }
  addToScene(*root);
  return root;
}

GameObject* World::CloneTree(GameObject& original, Transform* parent, bool asTemplate) {
  TreeCloneMap map;
  std::vector<std::pair<GameObject*, GameObject*>> order;
  // Build the copy outside the scene, so that no hook runs before all fields are set.
  std::function<GameObject*(GameObject&, Transform*)> build = [&](GameObject& src, Transform* dstParent) {
    GameObject* g = asTemplate ? CreateTemplate(src.name, dstParent) : create(src.name, dstParent, true);
    if (asTemplate)
      g->tag_ = src.tag_;
    else
      g->setTag(src.tag_);
    g->layer = src.layer;
    g->activeSelf_ = src.activeSelf_;
    g->transform_.localPosition_ = src.transform_.localPosition_;
    g->transform_.localRotation_ = src.transform_.localRotation_;
    g->transform_.localScale_ = src.transform_.localScale_;
    map.m[&src] = g;
    order.emplace_back(&src, g);
    for (Transform* ch : src.transform_.children_)
      if (!ch->owner_->destroyPending_) build(*ch->owner_, &g->transform_);
    return g;
  };
  GameObject* root = build(original, parent);
  // Components once the whole tree exists, so references inside it map to the copies.
  for (auto& [src, dst] : order) {
    for (auto& c : src->components_) {
      if (c->destroyPending() || !c->type()) continue;  // unregistered classes cannot be copied
      auto copy = c->type()->create();
      copy->owner_ = dst;
      copy->type_ = c->type();
      dst->components_.push_back(std::move(copy));
    }
  }
  for (auto& [src, dst] : order) {
    size_t j = 0;
    for (auto& c : src->components_) {
      // Must skip the same components as the pass above, or j would pair a source with the wrong
      // copy.
      if (c->destroyPending() || !c->type()) continue;
      Component& d = *dst->components_[j++];
      // Registered fields are copied; the rest keep what create() gave them. The enabled flag is
      // carried over separately below.
      for (auto& f : c->type()->fields) f.copy(d, *c, map);
      if (auto* sb = dynamic_cast<Behaviour*>(c.get())) static_cast<Behaviour&>(d).enabled_ = sb->enabled_;
    }
  }
  return root;
}

// ---------------------------------------------------------------- destruction

void World::Destroy(GameObject* obj, float delay) {
  if (!obj || obj->template_) return;
  if (delay > 0) {
    delayedDestroy_.push_back({obj, nullptr, time.time + delay});
    return;
  }
  if (obj->destroyPending_) return;
  // Marked at once, so searches skip it and a second Destroy() does nothing; hooks and freeing
  // wait for flushDestroyed().
  obj->destroyPending_ = true;
  destroyQueue_.push_back(obj);
}

void World::Destroy(Component* c, float delay) {
  if (!c || c->gameObject().template_) return;
  if (delay > 0) {
    delayedDestroy_.push_back({nullptr, c, time.time + delay});
    return;
  }
  if (c->destroyPending_) return;
  c->destroyPending_ = true;
  componentDestroyQueue_.push_back(c);
}

void World::DontDestroyOnLoad(GameObject* obj) {
  // Set on the root, because clearScene() judges whole trees by their root.
  if (obj) obj->transform_.root()->owner_->dontDestroyOnLoad_ = true;
}

void World::gatherDestroy(GameObject& g, std::vector<GameObject*>& out) {
  // Parents come before their children, which lets flushDestroyed() unlink from the deepest by
  // going backwards.
  out.push_back(&g);
  for (Transform* ch : g.transform_.children_) gatherDestroy(*ch->owner_, out);
}

void World::flushDestroyed() {
  for (int round = 0; round < 8 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++round) {
    std::unordered_set<const void*> freed;
    // Components first.
    std::vector<Component*> comps = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (Component* c : comps) {
      GameObject& g = c->gameObject();
      if (g.destroyPending_) continue;  // goes with its object
      auto* b = dynamic_cast<Behaviour*>(c);
      if (c->engineEnabled_) {
        c->engineEnabled_ = false;
        if (b) guard(*b, "OnDisable", [b] { b->OnDisable(); });
        c->onEngineDisable();
      }
      if (b && b->awoken_) guard(*b, "OnDestroy", [b] { b->OnDestroy(); });
      if (g.inScene_) c->onEngineDestroy();
      if (b) {
        b->StopAllCoroutines();
        freed.insert(b);
      }
      auto& v = g.components_;
      for (auto it = v.begin(); it != v.end(); ++it)
        if (it->get() == c) {
          retired_.clear();
          v.erase(it);
          break;
        }
    }
    std::vector<GameObject*> queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    // An object queued together with an ancestor goes once, with that ancestor's tree.
    std::vector<GameObject*> all;
    std::unordered_set<GameObject*> queued(queue.begin(), queue.end());
    for (GameObject* g : queue) {
      bool underQueued = false;
      for (Transform* t = g->transform_.parent_; t && !underQueued; t = t->parent_) underQueued = queued.count(t->owner_) > 0;
      if (!underQueued) gatherDestroy(*g, all);
    }
    for (GameObject* g : all) {
      g->destroyPending_ = true;
      for (auto& c : g->components_) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (c->engineEnabled_) {
          c->engineEnabled_ = false;
          if (b) guard(*b, "OnDisable", [b] { b->OnDisable(); });
          c->onEngineDisable();
        }
      }
    }
    for (GameObject* g : all) {
      for (auto& c : g->components_) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (b && b->awoken_) guard(*b, "OnDestroy", [b] { b->OnDestroy(); });
        if (g->inScene_) c->onEngineDestroy();
        if (b) {
          b->StopAllCoroutines();
          freed.insert(b);
        }
      }
      freed.insert(g);
    }
    // Unlink and free, deepest first.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
      GameObject* g = *it;
      g->transform_.detachFromParent();
      for (Transform* ch : g->transform_.children_) ch->parent_ = nullptr;
      g->transform_.children_.clear();
    }
    if (!freed.empty()) {
      for (auto* list : {&behaviours_, &updaters_, &fixedUpdaters_, &guiHooks_})
        std::erase_if(*list, [&](Behaviour* b) { return freed.count(b) > 0; });
      std::erase_if(objects_, [&](GameObject* g) { return freed.count(g) > 0; });
      std::unordered_set<std::string> tags;
      for (GameObject* g : all) tags.insert(g->tag_);
      for (const std::string& t : tags) {
        auto it = byTag_.find(t);
        if (it != byTag_.end()) std::erase_if(it->second, [&](GameObject* g) { return freed.count(g) > 0; });
      }
      retired_.clear();
      std::erase_if(owned_, [&](const std::unique_ptr<GameObject>& g) { return freed.count(g.get()) > 0; });
    }
  }
}

void World::clearScene() {
  for (GameObject* g : objects_) {
    // Staged trees belong to the load that is replacing this scene.
    if (g->transform_.parent_ || g->dontDestroyOnLoad_ || g->destroyPending_ || !g->inScene_) continue;
    g->destroyPending_ = true;
    destroyQueue_.push_back(g);
  }
  flushDestroyed();
  // Objects kept across the load keep their scheduled calls.
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const Invoke& i) { return !i.target; }),
                 invokes_.end());
  pendingStarts_.clear();
  for (Behaviour* b : behaviours_)
    if (!b->started_) {
      // The list was just emptied, so the mark is stale and would make queueStart() turn the
      // behaviour away.
      b->startQueued_ = false;
      if (b->isActiveAndEnabled()) queueStart(b);
    }
}

// ---------------------------------------------------------------- searches

GameObject* World::Find(std::string_view nameOrPath) const {
  bool absolute = !nameOrPath.empty() && nameOrPath[0] == '/';
  if (absolute) nameOrPath.remove_prefix(1);
  size_t slash = nameOrPath.find('/');
  std::string_view head = nameOrPath.substr(0, slash);
  // objects_ is in creation order, so the oldest match wins. "/A/B" must start at a root, "A/B" at
  // an active object of that name anywhere; if B is missing there, the next A is tried.
  for (GameObject* g : objects_) {
    if (!g->activeInHierarchy_ || g->destroyPending_ || g->name != head) continue;
    if (absolute && g->transform_.parent_) continue;
    if (slash == std::string_view::npos) return g;
    if (Transform* t = g->transform_.Find(nameOrPath.substr(slash + 1)))
      if (t->owner_->activeInHierarchy_) return t->owner_;
  }
  return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  FindGameObjectsWithTag(tag, out);
  return out;
}

void World::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
  out.clear();
  auto it = byTag_.find(tag);
  if (it == byTag_.end()) return;
  for (GameObject* g : it->second)
    if (g->activeInHierarchy_ && !g->destroyPending_) out.push_back(g);
}

GameObject* World::FindWithTag(std::string_view tag) const {
  auto it = byTag_.find(tag);
  if (it == byTag_.end()) return nullptr;
  for (GameObject* g : it->second)
    if (g->activeInHierarchy_ && !g->destroyPending_) return g;
  return nullptr;
}

void World::indexTag(GameObject& g) {
  auto& list = byTag_[g.tag_];
  // Mostly appends (new objects); a re-tagged older object goes to its place in creation order.
  auto pos = std::upper_bound(list.begin(), list.end(), &g, [](const GameObject* a, const GameObject* b) {
    return a->creationIndex_ < b->creationIndex_;
  });
  // With creation numbers 3, 8 and 12 in the list, a re-tagged 5 goes between 3 and 8.
  list.insert(pos, &g);
}

void World::unindexTag(GameObject& g, const std::string& tag) {
  auto it = byTag_.find(tag);
  if (it == byTag_.end()) return;
  auto& list = it->second;
  list.erase(std::remove(list.begin(), list.end(), &g), list.end());
}

void World::retag(GameObject& g, const std::string& oldTag) {
  // g.tag_ must hold the new tag by now, since indexTag() reads it; the old one comes in as an
  // argument.
  unindexTag(g, oldTag);
  indexTag(g);
}

void World::logHookError(const Component& c, std::string_view hook, std::string_view what) {
  log.write("ERROR: " + c.typeName() + "." + std::string(hook) + " on '" + c.gameObject().name + "': " + std::string(what));
}

// ---------------------------------------------------------------- free functions

GameObject* Instantiate(GameObject& original, Vector3 position, Quaternion rotation) {
  return World::require().Instantiate(original, position, rotation);
}
GameObject* Instantiate(GameObject& original) { return World::require().Instantiate(original); }
void Destroy(GameObject* obj, float delay) { World::require().Destroy(obj, delay); }
void Destroy(Component* c, float delay) { World::require().Destroy(c, delay); }
void DontDestroyOnLoad(GameObject* obj) { World::require().DontDestroyOnLoad(obj); }

}  // namespace engine
