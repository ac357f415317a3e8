#pragma once
// How finely the 3D scene is drawn. A phone has several device pixels a point, and filling every
// one of them costs more than the scene gains, so there the scene renders at a lower internal
// resolution and is stretched over the screen; the GUI keeps the full resolution. The saved
// setting "RenderScale" is a percentage of the device's resolution (25 to 100); 0 or none chooses
// automatically. A run can override it (--render-scale).
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {

struct ScreenState;
class World;
template <class T>
class Fields;

inline constexpr const char* kRenderScaleKey = "RenderScale";

/// The automatic choice: full resolution up to 1.5 device pixels a point (desktops, most
/// tablets' own pixels); above, about kAutoRenderPixels pixels, never under a third of a side.
inline constexpr float kAutoRenderPixels = 640.0f * 360.0f * 2.0f;
float autoRenderScale(const ScreenState& screen);
/// The scale for a setting in percent (0: automatic; outside 25..100 clamped into it).
float renderScaleFor(const ScreenState& screen, int percent);

/// The run's choice, kept in the world: the saved setting, read once, unless the run overrides it.
struct RenderScaleChoice {
  int percent = -1;      ///< -1: not read from the settings yet
  int runOverride = -1;  ///< percent given for this run (0: automatic), or -1
};
/// The scale to draw this frame with.
float currentRenderScale(World& world);

/// A settings button's target: "CycleRenderScale" steps AUTO, 100%, 75%, 50%, saves the choice and
/// writes it into the caption of the button on the same object ("GRAPHICS AUTO").
class RenderScaleSetting : public Behaviour {
 public:
  static void Reflect(Fields<RenderScaleSetting>& f);
  std::string Caption = "GRAPHICS";
  void Start() override;
  void CycleRenderScale();

 private:
  void show();
};

}  // namespace engine
