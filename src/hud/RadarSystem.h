#pragma once
// The radar: a square top-down map in a corner of the screen with one blip per tagged object in
// range, clipped to the inscribed circle, an optional background over the blips, and a centre
// marker for the heading. North-up (the marker turns) or heading-up (the blips turn).
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {
template <class T>
class Fields;
}

namespace Tolmcomponent {

enum class Alignment : int32_t { None = 0, LeftTop = 1, RightTop = 2, LeftBot = 3, RightBot = 4, MiddleTop = 5, MiddleBot = 6 };

class RadarSystem : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<RadarSystem>& f);

  float Size = 400;                           ///< pixels, side of the square
  float Distance = 100;                       ///< blip range in pixels; world range Distance × Scale
  float Alpha = 0.5f;
  std::vector<engine::Texture> Navtexture;    ///< Navtexture[i] is the blip of EnemyTag[i]
  std::vector<std::string> EnemyTag;
  engine::Texture NavCompass;                 ///< centre marker
  engine::Texture NavBG;                      ///< background, drawn over the blips
  engine::Vector2 PositionOffset;             ///< pixels from the aligned corner
  float Scale = 1;                            ///< world units per pixel; 0 or less becomes 1
  Alignment PositionAlignment = Alignment::None;
  bool MapRotation = false;                   ///< false north-up, true heading-up
  engine::Ref<engine::GameObject> Player;     ///< map centre; the radar's own object when unset
  bool Show = true;
  engine::Color ColorMult = engine::Color::white();  ///< tint; its alpha is unused (Alpha is)

  void Update() override;
  void OnGUI() override;

  /// Top-left corner of the square on the screen, as of the last frame tick.
  engine::Vector2 position() const { return inposition; }

 private:
  engine::Vector2 ConvertToNavPosition(engine::Vector3 pos) const;
  void DrawNav(const std::vector<engine::GameObject*>& enemylists, const engine::Texture& navtexture);

  engine::Vector2 inposition;
  std::vector<engine::GameObject*> found_;  ///< tag search results, kept so searching allocates nothing
};

}  // namespace Tolmcomponent
