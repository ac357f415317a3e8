#pragma once
// Opens and closes a panel from scene buttons (the ad lab's native panel, whose toggle shows the
// native ad while it is open).
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
template <class T>
class Fields;
}

class NativePanelSwitch : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<NativePanelSwitch>& f);
  engine::Ref<engine::GameObject> Panel;
  void OpenNativePanel();
  void CloseNativePanel();
};
