/*
 * Shows one effect of a list at a time and steps on by key, by method call or when its timer runs
 * out. Every step goes through Show, which destroys the current instance, wraps the index,
 * instantiates the named prefab and restarts the EffectTimer that Awake found or added on this
 * object. Update takes at most one step a frame; without one it rewrites the label, so the time
 * shown keeps counting down.
 */
#include "extras/EffectPreviewer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/UiWidgets.h"
#include "extras/EffectTimer.h"

namespace extras {

void EffectPreviewer::Reflect(engine::Fields<EffectPreviewer>& f) {
  f.Field("Effects", &EffectPreviewer::Effects);
  f.Field("Label", &EffectPreviewer::Label);
  f.Field("Autoplay", &EffectPreviewer::Autoplay);
  f.Method("Next", &EffectPreviewer::Next);
  f.Method("Previous", &EffectPreviewer::Previous);
  f.Method("Replay", &EffectPreviewer::Replay);
}

void EffectPreviewer::Awake() {
  timer_ = GetComponent<EffectTimer>();
  if (!timer_) timer_ = gameObject().AddComponent<EffectTimer>();
}

void EffectPreviewer::Start() { Show(0); }

const std::string& EffectPreviewer::currentName() const {
  // The name is returned by reference, so an empty list needs a string that outlives the call.
  static const std::string none;
  return Effects.empty() ? none : Effects[static_cast<size_t>(index_)];
}

void EffectPreviewer::Next() { Show(index_ + 1); }
void EffectPreviewer::Previous() { Show(index_ - 1); }
void EffectPreviewer::Replay() { Show(index_); }

void EffectPreviewer::Show(int index) {
  if (playing_) engine::Destroy(playing_.get());
  playing_ = nullptr;
  failure_.clear();
  if (Effects.empty()) {
    WriteLabel();
    return;
  }
  const int n = static_cast<int>(Effects.size());
  // Wraps both ways, since % keeps the sign of its left side: with 5 effects, -1 becomes 4 and 5
  // becomes 0.
  index_ = ((index % n) + n) % n;
  engine::World& world = engine::World::require();
  try {
    engine::GameObject& tpl = world.scenes().prefab(Effects[static_cast<size_t>(index_)]);
    playing_ = world.Instantiate(tpl, transform().position(), transform().rotation());
    timer_->Begin(tpl);
  } catch (const std::exception& e) {
    // A broken effect file is what the bench is for: say why, and stay on it for a moment.
    failure_ = e.what();
    world.log.write("EFFECTS: " + failure_);
    // After an automatic step the old count has already run out, so without a new one Autoplay
    // would leave the failed entry on the next Update.
    timer_->Begin(gameObject());
  }
  WriteLabel();
}

void EffectPreviewer::WriteLabel() {
  if (!Label) return;
  if (Effects.empty()) {
    Label->text = "No effects listed";
    return;
  }
  char line[96];
  // With Autoplay off the remaining time goes below zero, so it is held at 0.0. The name is joined
  // on outside this buffer, so a long one is not cut.
  std::snprintf(line, sizeof line, "  %d/%zu  %.1f s", index_ + 1, Effects.size(),
                static_cast<double>(std::max(0.0f, timer_->remaining())));
  Label->text = currentName() + line + (failure_.empty() ? "" : "  (will not load: see the log)");
}

void EffectPreviewer::Update() {
  using engine::Input;
  if (Input::GetKeyDown("RightArrow") || Input::GetKeyDown("N")) return Next();
  if (Input::GetKeyDown("LeftArrow") || Input::GetKeyDown("P")) return Previous();
  if (Input::GetKeyDown("R") || Input::GetKeyDown("Space")) return Replay();
  if (Autoplay && timer_->done()) return Next();
  WriteLabel();
}

CORVANE_COMPONENT(EffectPreviewer)

}  // namespace extras
