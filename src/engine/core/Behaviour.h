#pragma once
// Game behaviours: components with an enabled flag and the engine's hooks.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;
struct Collision;

/// The per-frame hooks a behaviour class overrides, so the frame loops call only those that do
/// something (a thousand aircraft carry many behaviours with no GUI or no fixed-step work).
enum FrameHooks : uint8_t { kHookUpdate = 1, kHookFixedUpdate = 2, kHookGui = 4, kAllFrameHooks = 7 };

class Behaviour;

/// The frame hooks that T (or a class between it and Behaviour) overrides; every hook for classes
/// that are not behaviours, which never reach the loops.
template <class T>
constexpr uint8_t FrameHooksOf();

class Behaviour : public Component {
 public:
  // --- Hooks, called by the engine (see World for the order within a frame) ---
  /// Created: once, when the object is first active in the scene (at load, clone or activation).
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  /// Before the first frame or physics tick that this behaviour takes part in.
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  /// Immediate-mode GUI pass, once per frame.
  virtual void OnGUI() {}
  virtual void OnDestroy() {}
  /// Contacts, on the collider's object and on its rigid body's object.
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}

  bool enabled() const { return enabled_; }
  void setEnabled(bool e);
  bool isActiveAndEnabled() const;
  bool isEnabledFlag() const override { return enabled_; }
  bool started() const { return started_; }
  bool awoken() const { return awoken_; }

  // --- Delayed calls by name (game time; the name is a registered operation of this class) ---
  void Invoke(std::string_view method, float delay);
  void InvokeRepeating(std::string_view method, float delay, float rate);
  void CancelInvoke();
  void CancelInvoke(std::string_view method);
  bool IsInvoking(std::string_view method) const;

  // --- Waiting routines: runs the routine at once up to its first wait ---
  void StartCoroutine(Routine r);
  void StopAllCoroutines();
  size_t runningRoutines() const { return routines_.size(); }
  /// Registered operations can be called by name (UI buttons, tools); false when there is none.
  bool CallByName(std::string_view method);

 private:
  friend class World;
  friend class GameObject;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool inRoutineList_ = false;  ///< listed in the world's behaviours-with-routines
  struct RoutineSlot {
    uint64_t id;
    Routine routine;
  };
  std::vector<RoutineSlot> routines_;
};

template <class T>
constexpr uint8_t FrameHooksOf() {
  if constexpr (!std::is_base_of_v<Behaviour, T>) {
    return kAllFrameHooks;
  } else {
    // &T::Update names Behaviour's own hook unless some class from T up overrides it.
    using Hook = void (Behaviour::*)();
    uint8_t m = 0;
    if (!std::is_same_v<decltype(&T::Update), Hook>) m |= kHookUpdate;
    if (!std::is_same_v<decltype(&T::FixedUpdate), Hook>) m |= kHookFixedUpdate;
    if (!std::is_same_v<decltype(&T::OnGUI), Hook>) m |= kHookGui;
    return m;
  }
}

}  // namespace engine
