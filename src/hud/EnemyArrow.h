#pragma once
// Arrows for enemies out of sight, on the player's aircraft (or a child object of it): at every GUI pass, each target of a
// listed tag within Range that the view does not show (behind the camera or off the screen) gets
// an arrow on an ellipse round the crosshair, turned toward it; the nearest come first, at most
// MaxArrows. The ellipse keeps clear of the screen's edges and the controls along them.
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {
template <class T>
class Fields;
class Camera;
}  // namespace engine

namespace CorvaneKit {

class EnemyArrow : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<EnemyArrow>& f);

  std::vector<std::string> TargetTag{"Enemy"};
  engine::Texture Arrow;               ///< points up; turned toward the target
  float Range = 6000;                  ///< world units; farther targets get no arrow
  int MaxArrows = 4;
  float Size = 34;                     ///< layout units (720-pixel-high screen)
  engine::Vector2 Ellipse{0.30f, 0.36f};  ///< half-axes as fractions of the screen's width and height
  float ScreenMargin = 0.06f;          ///< a target this close to the screen's edge counts as out of sight
  engine::Color Tint{1, 1, 1, 0.9f};

  void OnGUI() override;

  struct Mark {
    engine::Vector2 centre;  ///< GUI pixels
    float angle;             ///< degrees clockwise from up
    float distance;          ///< world units
  };
  /// The arrows this pass would draw, nearest first (tests); valid until the next call.
  const std::vector<Mark>& marks();

 private:
  std::vector<engine::GameObject*> found_;  ///< kept, so the searches of a pass allocate nothing
  std::vector<Mark> marks_;
};

}  // namespace CorvaneKit
