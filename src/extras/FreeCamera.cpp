/*
 * Puts a free camera into a running world and returns its object. If a CameraRigSmoother already
 * exists, its object is returned as it is, so repeated calls do not stack cameras. Otherwise the
 * prefab is fetched before a starting pose is chosen, and a failure there ends the call with
 * nothing instantiated.
 */
#include "extras/FreeCamera.h"

#include <exception>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"
#include "engine/visual/Camera.h"
#include "extras/CameraRigSmoother.h"

namespace extras {

namespace {
constexpr float kBehindPlayer = 40, kAbovePlayer = 12;  // metres: the jet and what it flies at show
}

engine::GameObject* AttachFreeCamera(engine::World& world) {
  if (auto* rig = world.FindObjectOfType<CameraRigSmoother>()) return &rig->gameObject();
  engine::GameObject* tpl = nullptr;
  try {
    tpl = &world.scenes().prefab("FreeCamera");
  } catch (const std::exception& e) {
    world.log.write(std::string("FREECAMERA: ") + e.what());
    return nullptr;
  }
  // Start just behind the player's jet, looking at it; without one, from the topmost camera.
  engine::Vector3 at{0, 50, -100};
  // This pose stands only when there is neither a player nor a camera.
  engine::Quaternion rotation = engine::Quaternion::identity();
  if (engine::GameObject* player = world.FindWithTag("Player")) {
    const engine::Transform& p = player->transform();
    // Back along the jet's own axis but up along the world's: a jet at (0, 100, 0) with forward
    // (0, 0, 1) gives (0, 112, -40).
    at = p.position() - p.forward() * kBehindPlayer + engine::Vector3::up() * kAbovePlayer;
    rotation = engine::Quaternion::LookRotation(p.position() - at, engine::Vector3::up());
  } else {
    engine::Camera* shown = nullptr;
    // Among cameras of equal depth the later one in the list wins.
    for (engine::Camera* c : engine::Camera::allCameras())
      if (!shown || c->depth >= shown->depth) shown = c;
    if (shown) {
      at = shown->transform().position();
      rotation = shown->transform().rotation();
    }
  }
  engine::GameObject* cam = world.Instantiate(*tpl, at, rotation);
  cam->name = "FreeCamera";
  world.DontDestroyOnLoad(cam);
  return cam;
}

}  // namespace extras
