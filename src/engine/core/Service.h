#pragma once
// A part of the engine that the frame loop drives: the physics step, input for the frame, the ad
// network, taps on retained UI, the GUI pass, sounds, scene loading, and in a window the renderer.
// A service registers with a World (World::addService) and the World calls each of its phases at
// that phase's place in the frame (World.h), services in the order they registered. The core knows
// services only through this interface, so it includes none of them.
namespace engine {

class World;

class Service {
 public:
  virtual ~Service() = default;
  /// Every fixed step, after the physics-tick hooks.
  virtual void fixedStep(World&) {}
  /// Every fixed step, after every service's fixedStep (the contact hooks have run).
  virtual void afterFixedStep(World&) {}
  /// Input for the frame, before the frame-tick hooks.
  virtual void input(World&) {}
  /// After the delayed calls and routines (window mode draws here).
  virtual void render(World&) {}
  /// The GUI pass, after render; a service that records the GUI runs the GUI hooks
  /// (World::runGuiHooks).
  virtual void gui(World&) {}
  /// End of frame, after deferred destruction.
  virtual void endOfFrame(World&) {}
};

}  // namespace engine
