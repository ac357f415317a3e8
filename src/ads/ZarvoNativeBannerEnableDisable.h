#pragma once
// Shows the native ad while its panel is open and hides it when the panel closes.
#include "engine/core/Behaviour.h"

class ZarvoNativeBannerEnableDisable : public engine::Behaviour {
 public:
  void OnEnable() override;
  void OnDisable() override;
};
