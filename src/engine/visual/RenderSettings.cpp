#include "engine/visual/RenderSettings.h"

namespace engine {

namespace {
Material g_sky;  // each scene load sets the asset folder's default look or its own
bool g_fog = true;
}  // namespace
Material RenderSettings::skybox() { return g_sky; }
void RenderSettings::setSkybox(const Material& m) { g_sky = m; }
bool RenderSettings::fog() { return g_fog; }
void RenderSettings::setFog(bool on) { g_fog = on; }

}  // namespace engine
