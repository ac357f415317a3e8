#pragma once
// A marker and nothing more: the object it sits on is one whose gravity the scene sets (its
// settings' "gravity"), so a scene can say which bodies fall under it without any code of its own.
#include "engine/core/Behaviour.h"

namespace engine {
template <class T>
class Fields;
}

namespace extras {

class Gravity : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<Gravity>& f);
};

}  // namespace extras
