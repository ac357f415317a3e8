#pragma once
// An artist's bench for effects: plays each listed effect template in turn at one spot, each for
// its timer (EffectTimer), with its name, place in the list and time on screen. Next and Previous
// (buttons by those names, the arrow keys, N and P) step through by hand; Replay (R or Space)
// plays the current one again. A new effect file is checked by adding its name to the list.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine {
template <class T>
class Fields;
class UIText;
}  // namespace engine

namespace extras {

class EffectTimer;

class EffectPreviewer : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<EffectPreviewer>& f);

  std::vector<std::string> Effects;  ///< effect template (prefab) names, in the order shown
  engine::Ref<engine::UIText> Label;  ///< shows the current effect; unset: nothing written
  bool Autoplay = true;               ///< step on by itself when an effect's timer runs out

  void Awake() override;
  void Start() override;
  void Update() override;

  void Next();
  void Previous();
  void Replay();

  int current() const { return index_; }
  const std::string& currentName() const;

 private:
  void Show(int index);
  void WriteLabel();
  engine::Ref<engine::GameObject> playing_;
  EffectTimer* timer_ = nullptr;
  int index_ = 0;
  std::string failure_;  ///< why the current template did not load
};

}  // namespace extras
