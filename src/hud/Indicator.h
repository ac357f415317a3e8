#pragma once
// Target indicator on the player's aircraft: at every GUI pass a crosshair in the middle of the
// screen (third-person or cockpit, by which camera is on) and a marker over every tagged target
// ahead of the nose, within sight and in front of the camera. Markers are not clamped to the
// screen edges: a target projected off screen gets its marker off screen.
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/visual/Camera.h"
#include "weapons/GameSeams.h"

namespace engine {
template <class T>
class Fields;
class Transform;
}  // namespace engine

namespace CorvaneKit {

class FlightSystem;

enum class NavMode : int32_t { Third = 0, Cockpit = 1, None = 2 };

class Indicator : public TargetIndicator {
 public:
  static void Reflect(engine::Fields<Indicator>& f);

  std::vector<std::string> TargetTag;        ///< kinds of target that get markers
  std::vector<engine::Texture> NavTexture;   ///< NavTexture[i] marks TargetTag[i]; at least as long
  engine::Texture Crosshair;                 ///< third-person view
  engine::Texture Crosshair_in;              ///< cockpit view
  engine::Vector2 CrosshairOffset;           ///< pixels from the screen centre, x right, y down
  engine::Vector2 CrosshairOffset_in;
  float DistanceSee = 800;                   ///< markers only for targets nearer than this
  float Alpha = 0.7f;                        ///< opacity of everything drawn
  std::vector<engine::Ref<engine::Camera>> CockpitCamera;  ///< filled from the hierarchy when empty
  int PrimaryCameraIndex = 0;                ///< the cockpit camera whose being on means cockpit view
  bool Show = true;
  NavMode Mode = NavMode::Third;             ///< recomputed at every frame tick
  engine::Ref<FlightSystem> flight;          ///< on the same object, taken at creation
  engine::Ref<engine::Camera> CurrentCamera; ///< used for projection; found automatically

  /// Markers of every tag, in TargetTag order.
  void DrawNavEnemy();
  /// One marker, centred on the target's projection; nothing without a camera or off its view.
  void DrawTargetLockon(engine::Transform& aimtarget, int type);

  void Awake() override;
  void Update() override;
  void OnGUI() override;

 protected:
  /// Draws a texture at its own size, centred on the screen and shifted by `offset` pixels.
  static void drawCentred(const engine::Texture& tex, engine::Vector2 offset);

 private:
  std::vector<engine::GameObject*> found_;  ///< tag search results, kept so searching allocates nothing
};

}  // namespace CorvaneKit
