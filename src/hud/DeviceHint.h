#pragma once
// A retained text that names the controls of the device in use: at every frame tick it shows
// Touch, Keys or Pad by the device the player last used. An empty entry leaves the text as it is.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/UiWidgets.h"

namespace engine {
template <class T>
class Fields;
}

namespace CorvaneKit {

class DeviceHint : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<DeviceHint>& f);

  engine::Ref<engine::UIText> Text;  ///< when absent, the text on this object
  std::string Touch;
  std::string Keys;
  std::string Pad;

  void Awake() override;
  void Update() override;
};

}  // namespace CorvaneKit
