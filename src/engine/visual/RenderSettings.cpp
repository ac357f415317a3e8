#include "engine/visual/RenderSettings.h"

#include "engine/core/World.h"

namespace engine {

namespace {
/// The running scene's settings: a slot of the World, so each run (and each test) starts from the
/// defaults.
struct Settings {
  Material sky;  // each scene load sets the asset folder's default look or its own
  bool fog = true;
};

Settings* settings() {
  World* w = World::current();
  return w ? &w->slot<Settings>() : nullptr;
}
}  // namespace

Material RenderSettings::skybox() {
  const Settings* s = settings();
  return s ? s->sky : Settings{}.sky;
}
void RenderSettings::setSkybox(const Material& m) {
  if (Settings* s = settings()) s->sky = m;
}
bool RenderSettings::fog() {
  const Settings* s = settings();
  return s ? s->fog : Settings{}.fog;
}
void RenderSettings::setFog(bool on) {
  if (Settings* s = settings()) s->fog = on;
}

}  // namespace engine
