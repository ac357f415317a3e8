#pragma once
// The cockpit display variant of the target indicator: in HUD green, the cockpit crosshair, the
// markers, a horizon line and a tiled height ladder that roll with the aircraft about the screen
// centre, and an upright speed readout. Draws nothing outside the cockpit view.
#include "hud/Indicator.h"

namespace CorvaneKit {

class ModernIndicator : public Indicator {
 public:
  static void Reflect(engine::Fields<ModernIndicator>& f);

  engine::Texture HlineTexture;      ///< the horizon line
  engine::Texture HlineStepTexture;  ///< the height ladder; five repeats over 400 pixels

  void OnGUI() override;
};

}  // namespace CorvaneKit
