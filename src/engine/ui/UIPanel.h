#pragma once
// A panel's place among the others and what the device's back key does to it. Prompts and notices
// (`top`) are drawn above every other panel and take taps before them, whatever their place in
// the scene; among them the one shown last is in front. The back key closes the front-most open
// panel that closes on it, before the game sees the key: it presses the panel's own close button
// (`backButton`, the object name of a button inside it), or hides the panel when it names none.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

template <class T>
class Fields;
class GameObject;
class World;

class UIPanel : public Behaviour {
 public:
  static void Reflect(Fields<UIPanel>& f);

  bool top = false;           ///< a prompt or notice: above every panel that is not
  bool closesOnBack = true;   ///< false: the back key passes on to what lies beneath
  std::string backButton;     ///< the button inside the panel that the back key presses

  void OnEnable() override;
  void OnDisable() override;
  /// When it was last shown (a count that only rises), for the order of top panels.
  unsigned long long shownOrder() const { return shownOrder_; }

 private:
  unsigned long long shownOrder_ = 0;
};

namespace ui {
/// Every object in the order its widgets are drawn and hit-tested (later ones on top): the scene's
/// order, with the objects of open top panels moved after all others, the last shown in front.
const std::vector<GameObject*>& drawOrder(World& world);
/// The back key of this frame closes the front-most open panel that closes on it, and the game
/// then does not see the key. Nothing happens while a full-screen ad holds the input.
void dispatchBack(World& world);
}  // namespace ui

}  // namespace engine
