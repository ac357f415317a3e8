#pragma once
// The running game: scene objects, hook dispatch in frame order, delayed calls, routines, time,
// random, log and screen, and the services that the frame loop drives (core/Service.h).
//
// One frame (World::frame):
//   1. game time += delta × time scale; unscaled time += delta
//   2. fixed steps while the accumulator holds one: pending starts, physics-tick hooks, then the
//      services' fixedStep (the physics step and its contact hooks), then their afterFixedStep
//      (none at time scale 0)
//   3. the services' input phase: input for the frame, then the ad network's step (its events are
//      delivered here, between frame ticks; while a full-screen ad is up only its page sees the
//      input), then taps on retained UI
//   4. pending starts, frame-tick hooks
//   5. delayed calls and waiting routines that have come due
//   6. the services' render phase (window mode), then their GUI phase (the GUI pass)
//   7. deferred destruction, then the services' end of frame: unplayed sounds dropped, a requested
//      scene load
// The default services (engine/loop/DefaultServices.cpp, which also defines the constructor and
// the service accessors below) register in that order; a window adds its renderer.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/ScreenState.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"

namespace engine {

class Behaviour;
class PhysicsWorld;
class InputState;
class GuiRecorder;
class PrefsStore;
class SceneLoader;
struct ComponentType;
namespace ads {
class AdsSdk;
}


struct AppRequests {
  bool quit = false;
  /// Away from the screen (a hidden tab, another app in front, a phone call): game time stands
  /// still, and a time scale set meanwhile is kept in heldTimeScale for the return.
  bool inBackground = false;
  float heldTimeScale = 1;
  /// How many times the app has gone to the background; a level pauses itself when it changes.
  int backgrounds = 0;
  std::vector<std::string> openedUrls;
  std::vector<std::string> rejectedUrls;
};

namespace detail {
/// A small number per type, the same in every translation unit: the index of its World slot.
size_t newSlotIndex();
template <class T>
size_t slotIndex() {
  static const size_t index = newSlotIndex();
  return index;
}
struct SlotBase {
  virtual ~SlotBase() = default;
};
template <class T>
struct Slot final : SlotBase {
  template <class... A>
  explicit Slot(A&&... a) : value(std::forward<A>(a)...) {}
  T value;
};
}  // namespace detail

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// The world that static accessors (Time, Input, GameObject::Find…) read. The newest World
  /// becomes current on construction; the previous one is restored on destruction.
  static World* current();
  static World& require();
  void makeCurrent();

  // --- Frame ---
  void frame(double realDelta);
  /// Adds a service to the frame loop, after those already there; it must stay alive until
  /// removed or until the World goes.
  void addService(Service& s);
  void removeService(Service& s);
  /// The GUI hooks of every started, active behaviour, `beforeEach` before each one (a GUI
  /// service's gui phase runs them).
  void runGuiHooks(const std::function<void(Behaviour&)>& beforeEach);

  /// Per-run state of any type, made on first use (from this World when T takes one) and
  /// destroyed with the World, after its objects, newest first. The core does not know the types:
  /// each subsystem keeps its own state here instead of in process-wide variables.
  template <class T>
  T& slot() {
    const size_t i = detail::slotIndex<T>();
    if (i >= slots_.size()) slots_.resize(i + 1);
    if (!slots_[i]) {
      if constexpr (std::is_constructible_v<T, World&>)
        slots_[i] = std::make_unique<detail::Slot<T>>(*this);
      else
        slots_[i] = std::make_unique<detail::Slot<T>>();
      slotOrder_.push_back(i);
    }
    return static_cast<detail::Slot<T>*>(slots_[i].get())->value;
  }
  /// The slot if it was made, else nullptr.
  template <class T>
  T* findSlot() {
    const size_t i = detail::slotIndex<T>();
    return i < slots_.size() && slots_[i] ? &static_cast<detail::Slot<T>*>(slots_[i].get())->value : nullptr;
  }

  // --- Objects ---
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  /// An object outside the scene until addToScene(root): for building whole trees before any
  /// creation hook runs (scene loading).
  GameObject* CreateStagedObject(std::string name, Transform* parent = nullptr);
  /// Clones an object tree (a template or a live object): hooks of active behaviours run inside
  /// (creation, then enable), starts are queued.
  GameObject* Instantiate(GameObject& original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
  GameObject* Instantiate(GameObject& original, Transform* parent = nullptr);
  /// Copies a tree without bringing it to life: staged (added later with addToScene) or as a
  /// template. Fields are copied through the registration; references inside the tree map to
  /// the copies.
  GameObject* CloneTree(GameObject& original, Transform* parent, bool asTemplate);
  /// Deferred to the end of the frame (or after `delay` seconds of game time).
  void Destroy(GameObject* obj, float delay = 0.0f);
  void Destroy(Component* c, float delay = 0.0f);
  void DontDestroyOnLoad(GameObject* obj);

  const std::vector<GameObject*>& objects() const { return objects_; }
  GameObject* Find(std::string_view nameOrPath) const;
  /// Engine internal: a stack of component lists that activation and messages walk, reused so
  /// neither allocates once warm. Users push above the current top and pop back to it.
  std::vector<Component*>& componentStack() { return componentScratch_; }
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  /// The same search into `out` (cleared first), so a caller that keeps the vector searches every
  /// frame without allocating.
  void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
  GameObject* FindWithTag(std::string_view tag) const;
  /// First component of a type on an active object, in creation order.
  template <class T>
  T* FindObjectOfType() const {
    for (GameObject* g : objects_)
      if (g->activeInHierarchy() && !g->destroyPending())
        if (T* c = g->GetComponent<T>()) return c;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> out;
    for (GameObject* g : objects_)
      if (g->activeInHierarchy() && !g->destroyPending())
        for (T* c : g->GetComponents<T>()) out.push_back(c);
    return out;
  }
  uint64_t objectsCreated() const { return objectsCreated_; }

  // --- Templates (prefabs), kept outside the scene ---
  GameObject* CreateTemplate(std::string name, Transform* parent = nullptr);
  void AdoptTemplate(std::unique_ptr<GameObject> root);
  GameObject* FindTemplate(std::string_view name) const;
  size_t templateCount() const { return templates_.size(); }
  /// Frees the templates created since `count` (a template file that failed to load).
  void discardTemplates(size_t count);

  // --- Services ---
  TimeState time;
  RandomSource random;
  Log log;
  ScreenState screen;
  AppRequests app;
  // The default services' state (defined with them, engine/loop/DefaultServices.cpp).
  InputState& input();
  GuiRecorder& gui();
  PhysicsWorld& physics();
  /// The saved-settings store; an in-memory one until the app opens a file-backed store.
  PrefsStore& prefs();
  void setPrefs(std::unique_ptr<PrefsStore> p);
  SceneLoader& scenes();
  /// The advertising SDK: the house ad network unless the app installs another.
  ads::AdsSdk& ads();
  void setAds(std::unique_ptr<ads::AdsSdk> a);

  /// Counts of messages by name and receiving object's tag (the run report reads these).
  std::map<std::string, std::map<std::string, int>>& messageStats() { return messageStats_; }
  /// Game time of the first message by name and receiving object's tag.
  std::map<std::string, std::map<std::string, double>>& messageFirstTimes() { return messageFirstTimes_; }

  // --- Used by the engine's own classes ---
  void logHookError(const Component& c, std::string_view hook, std::string_view what);
  template <class F>
  void guard(const Component& c, std::string_view hook, F&& f);
  void registerBehaviour(Behaviour* b);
  void queueStart(Behaviour* b);
  void runPendingStarts();
  void scheduleInvoke(Behaviour* b, std::string name, float delay, float repeat);
  void cancelInvokes(const Behaviour* b, std::string_view name);  ///< empty name = all
  bool isInvoking(const Behaviour* b, std::string_view name) const;
  void noteRoutines(Behaviour* b);
  /// Runs a routine until its next wait; false when it finished (or failed).
  bool stepRoutine(Behaviour& b, Routine::Handle h);
  /// Keeps a stopped routine's frame until no routine is running, then frees it.
  void retireRoutine(Routine r);
  /// Enable/disable propagation after an active flag or parent change.
  void refreshActive(GameObject& root);
  /// Objects that are live in the scene (not templates): hooks run for them.
  void addToScene(GameObject& root);
  void addToScene(const std::vector<GameObject*>& roots);
  /// Keeps the tag index in step with an object's new tag.
  void retag(GameObject& g, const std::string& oldTag);
  /// Frees everything that is pending destruction now (end of frame, scene unload).
  void flushDestroyed();
  /// Removes every scene object that is not kept across loads (scene loader).
  void clearScene();

 private:
  /// The core alone, without services (the public constructor adds the default ones).
  struct CoreOnly {};
  explicit World(CoreOnly);
  GameObject* create(std::string name, Transform* parent, bool staged);
  void fixedStep();
  void runRoutinesAndInvokes();
  void gatherDestroy(GameObject& g, std::vector<GameObject*>& out);

  std::vector<std::unique_ptr<GameObject>> owned_;  ///< root and child objects of the scene
  std::vector<GameObject*> objects_;                ///< scene objects in creation order
  /// Scene objects by tag, each list in creation order: tag searches run every frame in many
  /// behaviours and must not walk the whole scene.
  // Looked up by string_view without building a string (transparent hash and equality).
  struct TagHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::vector<GameObject*>, TagHash, std::equal_to<>> byTag_;
  void indexTag(GameObject& g);
  void unindexTag(GameObject& g, const std::string& tag);
  std::vector<std::unique_ptr<GameObject>> templates_;
  std::vector<Behaviour*> behaviours_;              ///< creation order; compacted on destruction
  // The behaviours whose class overrides Update, FixedUpdate and OnGUI, in creation order: the
  // frame loops walk these, not every behaviour.
  std::vector<Behaviour*> updaters_, fixedUpdaters_, guiHooks_;
  std::vector<Ref<Behaviour>> pendingStarts_;
  std::vector<Ref<Behaviour>> withRoutines_;
  std::vector<Routine> retired_;

  struct Invoke {
    Ref<Behaviour> target;
    const Behaviour* key;
    std::string name;
    double due;
    float repeat;
    uint64_t order;
  };
  std::vector<Invoke> invokes_;
  uint64_t invokeOrder_ = 0;
  // Storage reused from frame to frame, so play allocates nothing once warm.
  std::vector<Invoke> dueScratch_;
  std::vector<uint64_t> routineIdScratch_;
  std::vector<Component*> componentScratch_;  ///< refreshActive's and messages' stack of component lists
  std::vector<Transform*> childScratch_;      ///< refreshActive's stack of child lists

  struct DelayedDestroy {
    Ref<GameObject> obj;
    Ref<Component> comp;
    double due;
  };
  std::vector<DelayedDestroy> delayedDestroy_;
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;

  double accumulator_ = 0;
  uint64_t objectsCreated_ = 0;
  uint64_t creationCounter_ = 0;
  std::map<std::string, std::map<std::string, int>> messageStats_;
  std::map<std::string, std::map<std::string, double>> messageFirstTimes_;

  std::vector<Service*> services_;
  std::vector<std::unique_ptr<detail::SlotBase>> slots_;
  std::vector<size_t> slotOrder_;  ///< slot indices in the order they were made
  World* previous_ = nullptr;
};

template <class F>
void World::guard(const Component& c, std::string_view hook, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    logHookError(c, hook, e.what());
  }
}

/// Instantiate/Destroy in the current world, for behaviours.
GameObject* Instantiate(GameObject& original, Vector3 position, Quaternion rotation);
GameObject* Instantiate(GameObject& original);
void Destroy(GameObject* obj, float delay = 0.0f);
void Destroy(Component* c, float delay = 0.0f);
void DontDestroyOnLoad(GameObject* obj);
template <class T>
T* FindObjectOfType() {
  return World::require().FindObjectOfType<T>();
}

}  // namespace engine
