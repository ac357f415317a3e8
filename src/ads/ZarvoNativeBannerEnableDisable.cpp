/*
 * Ties the native ad to this component's state: enabling shows it, disabling hides it, and without
 * a manager nothing happens.
 */
#include "ads/ZarvoNativeBannerEnableDisable.h"

#include "ads/AdManager.h"
#include "engine/core/Registry.h"

void ZarvoNativeBannerEnableDisable::OnEnable() {
  if (AdManager* m = AdManager::_Instance.get()) m->ShowNative();
}

void ZarvoNativeBannerEnableDisable::OnDisable() {
  if (AdManager* m = AdManager::_Instance.get()) m->HideNative();
}

CORVANE_COMPONENT(ZarvoNativeBannerEnableDisable)
