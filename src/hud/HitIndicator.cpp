#include "hud/HitIndicator.h"

#include <cmath>

#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/gui/Gui.h"
#include "engine/input/Vibration.h"
#include "engine/visual/Camera.h"
#include "hud/FightHudStyle.h"

namespace CorvaneKit {

void HitIndicator::Reflect(engine::Fields<HitIndicator>& f) {
  f.Field("Arc", &HitIndicator::Arc);
  f.Field("FlashSeconds", &HitIndicator::FlashSeconds);
  f.Field("Radius", &HitIndicator::Radius);
  f.Field("ArcWidth", &HitIndicator::ArcWidth);
  f.Field("Tint", &HitIndicator::Tint);
  f.Field("VibrateSeconds", &HitIndicator::VibrateSeconds);
  f.Method<int>("ApplyDamage", &HitIndicator::ApplyDamage);
  f.Method<TolmWeaponSystem::DamagePack>("ApplyDamage", &HitIndicator::ApplyDamage);
}

void HitIndicator::Start() {
  holder_ = gameObject().GetComponentInParent<TolmWeaponSystem::DamageManager>();
  if (holder_) lastHP_ = holder_->HP;
}

void HitIndicator::ApplyDamage(int) {
  hit(nullptr);
  messaged_ = true;
}

void HitIndicator::ApplyDamage(TolmWeaponSystem::DamagePack damage) {
  hit(damage.Owner.get());
  messaged_ = true;
}

void HitIndicator::watchHolder() {
  if (!holder_) return;
  const int hp = holder_->HP;
  // A drop that a message since the last look already showed is not shown twice.
  if (hp < lastHP_ && !messaged_) hit(holder_->LatestHit.get());
  lastHP_ = hp;
  messaged_ = false;
}

void HitIndicator::hit(engine::GameObject* from) {
  hitTime_ = engine::Time::time();
  directed_ = false;
  const engine::GameObject* self = holder_ ? &holder_->gameObject() : &gameObject();
  if (from && from != self) {
    // Turned into the view of the camera the player sees through (the jet's own frame without
    // one), so "behind" is the bottom of the screen whichever camera is on.
    const engine::Camera* cam = engine::Camera::current();
    if (!cam) cam = engine::Camera::main();
    const engine::Transform& frame = cam ? cam->transform() : transform();
    const engine::Vector3 local = frame.InverseTransformDirection(from->transform().position() - transform().position());
    if (local.x * local.x + local.z * local.z > 1e-6f) {
      bearing_ = std::atan2(local.x, local.z) * 57.2957795f;
      directed_ = true;
    }
  }
  if (VibrateSeconds > 0) engine::Vibration::Vibrate(VibrateSeconds, 0.6f);
}

bool HitIndicator::showing() const {
  const float age = engine::Time::time() - hitTime_;
  return age >= 0 && age < FlashSeconds;
}

void HitIndicator::OnGUI() {
  // The GUI pass runs after every tick of the frame, so a hit of this frame is seen here.
  watchHolder();
  if (!showing() || !Arc) return;
  const float age = engine::Time::time() - hitTime_;
  const float strength = 1.0f - age / FlashSeconds;
  const float u = fighthud::unit();
  const float w = ArcWidth * u, h = w * static_cast<float>(Arc.height()) / static_cast<float>(std::max(1, Arc.width()));
  const engine::Vector2 c{static_cast<float>(engine::Screen::width()) * 0.5f, static_cast<float>(engine::Screen::height()) * 0.5f};
  const engine::Rect up{c.x - w * 0.5f, c.y - Radius * u - h, w, h};
  engine::GUI::setColor({Tint.r, Tint.g, Tint.b, Tint.a * strength});
  const engine::Matrix4x4 before = engine::GUI::matrix();
  const int sides = directed_ ? 1 : 4;
  for (int i = 0; i < sides; ++i) {
    engine::GUI::setMatrix(before);
    engine::GUIUtility::RotateAroundPivot(directed_ ? bearing_ : 90.0f * static_cast<float>(i), c);
    engine::GUI::DrawTexture(up, Arc);
  }
  engine::GUI::setMatrix(before);
}

CORVANE_COMPONENT(HitIndicator)

}  // namespace CorvaneKit
