/*
 * Switches the referenced panel object on or off through two registered methods, for use by scene
 * buttons; with no panel set, both do nothing.
 */
#include "ads/NativePanelSwitch.h"

#include "engine/core/Registry.h"

void NativePanelSwitch::Reflect(engine::Fields<NativePanelSwitch>& f) {
  f.Field("Panel", &NativePanelSwitch::Panel);
  f.Method("OpenNativePanel", &NativePanelSwitch::OpenNativePanel);
  f.Method("CloseNativePanel", &NativePanelSwitch::CloseNativePanel);
}

void NativePanelSwitch::OpenNativePanel() {
  if (Panel) Panel->SetActive(true);
}

void NativePanelSwitch::CloseNativePanel() {
  if (Panel) Panel->SetActive(false);
}

CORVANE_COMPONENT(NativePanelSwitch)
