/*
 * Picks one of three texts by the last used input device and puts it into a text widget each
 * frame.
 */
#include "hud/DeviceHint.h"

#include "engine/core/Registry.h"
#include "engine/input/Input.h"

namespace CorvaneKit {

void DeviceHint::Reflect(engine::Fields<DeviceHint>& f) {
  f.Field("Text", &DeviceHint::Text);
  f.Field("Touch", &DeviceHint::Touch);
  f.Field("Keys", &DeviceHint::Keys);
  f.Field("Pad", &DeviceHint::Pad);
}

void DeviceHint::Awake() {
  if (!Text) Text = GetComponent<engine::UIText>();
}

// Text can still be empty if Awake found no widget on this object.
void DeviceHint::Update() {
  if (!Text) return;
  const std::string* want = &Touch;
  switch (engine::Input::lastDevice()) {
    case engine::InputDevice::Keys: want = &Keys; break;
    case engine::InputDevice::Pad: want = &Pad; break;
    case engine::InputDevice::Touch: break;
  }
  // Assigns only on a change, so an unchanged hint is not written again each frame.
  if (!want->empty() && Text->text != *want) Text->text = *want;
}

CORVANE_COMPONENT(DeviceHint)

}  // namespace CorvaneKit
