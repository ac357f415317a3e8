// Scene-data registration of the engine's presentation components.
#include "engine/audio/Audio.h"
#include "engine/core/Registry.h"
#include "engine/ui/UiWidgets.h"
#include "engine/visual/Camera.h"
#include "engine/visual/Light.h"
#include "engine/visual/LineRenderer.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/ParticleSystem.h"
#include "engine/visual/TrailRenderer.h"

namespace engine {

void Camera::Reflect(Fields<Camera>& f) {
  f.Field("enabled", &Camera::enabled);
  f.Field("fieldOfView", &Camera::fieldOfView);
  f.Field("nearClipPlane", &Camera::nearClipPlane);
  f.Field("farClipPlane", &Camera::farClipPlane);
  f.Field("backgroundColor", &Camera::backgroundColor);
  f.Field("depth", &Camera::depth);
}

void Light::Reflect(Fields<Light>& f) {
  f.Field("enabled", &Light::enabled);
  f.Field("type", &Light::type);
  f.Field("intensity", &Light::intensity);
  f.Field("range", &Light::range);
  f.Field("color", &Light::color);
}

void MeshRenderer::Reflect(Fields<MeshRenderer>& f) {
  f.Field("enabled", &MeshRenderer::enabled);
  f.Field("mesh", &MeshRenderer::mesh);
  f.Field("color", &MeshRenderer::color);
  f.Field("castShadows", &MeshRenderer::castShadows);
}

void LineRenderer::Reflect(Fields<LineRenderer>& f) {
  f.Field("enabled", &LineRenderer::enabled);
  f.Field("positions", &LineRenderer::positions);
  f.Field("startWidth", &LineRenderer::startWidth);
  f.Field("endWidth", &LineRenderer::endWidth);
  f.Field("startColor", &LineRenderer::startColor);
  f.Field("endColor", &LineRenderer::endColor);
}

void TrailRenderer::Reflect(Fields<TrailRenderer>& f) {
  f.Field("enabled", &TrailRenderer::enabled);
  f.Field("time", &TrailRenderer::time);
  f.Field("startWidth", &TrailRenderer::startWidth);
  f.Field("endWidth", &TrailRenderer::endWidth);
  f.Field("startColor", &TrailRenderer::startColor);
  f.Field("endColor", &TrailRenderer::endColor);
}

void ParticleSystem::Reflect(Fields<ParticleSystem>& f) {
  f.Field("duration", &ParticleSystem::duration);
  f.Field("loop", &ParticleSystem::loop);
  f.Field("playOnAwake", &ParticleSystem::playOnAwake);
  f.Field("emissionRate", &ParticleSystem::emissionRate);
  f.Field("burst", &ParticleSystem::burst);
  f.Field("startLifetime", &ParticleSystem::startLifetime);
  f.Field("startSpeed", &ParticleSystem::startSpeed);
  f.Field("startSize", &ParticleSystem::startSize);
  f.Field("endSize", &ParticleSystem::endSize);
  f.Field("startColor", &ParticleSystem::startColor);
  f.Field("endColor", &ParticleSystem::endColor);
  f.Field("gravity", &ParticleSystem::gravity);
  f.Field("shape", &ParticleSystem::shape);
}

void AudioSource::Reflect(Fields<AudioSource>& f) {
  f.Field("enabled", &AudioSource::enabled);
  f.Field("clip", &AudioSource::clip);
  f.Field("volume", &AudioSource::volume);
  f.Field("pitch", &AudioSource::pitch);
  f.Field("loop", &AudioSource::loop);
  f.Field("playOnAwake", &AudioSource::playOnAwake);
  f.Field("spatialBlend", &AudioSource::spatialBlend);
  f.Field("maxDistance", &AudioSource::maxDistance);
}

void AudioListener::Reflect(Fields<AudioListener>& f) { f.Field("enabled", &AudioListener::enabled); }

namespace {
template <class W, class T>
void widgetFields(Fields<T>& f) {
  f.Field("enabled", &UIWidget::enabled);
  f.Field("rect", &UIWidget::rect);
  f.Field("color", &UIWidget::color);
}
}  // namespace

void UIText::Reflect(Fields<UIText>& f) {
  widgetFields<UIText>(f);
  f.Field("text", &UIText::text);
  f.Field("fontSize", &UIText::fontSize);
  f.Field("alignment", &UIText::alignment);
}

void UISlider::Reflect(Fields<UISlider>& f) {
  widgetFields<UISlider>(f);
  f.Field("value", &UISlider::value);
  f.Field("minValue", &UISlider::minValue);
  f.Field("maxValue", &UISlider::maxValue);
}

void UIImage::Reflect(Fields<UIImage>& f) {
  widgetFields<UIImage>(f);
  f.Field("sprite", &UIImage::sprite);
  f.Field("fillAmount", &UIImage::fillAmount);
  f.Field("raycastTarget", &UIImage::raycastTarget);
}

void UIButton::Reflect(Fields<UIButton>& f) {
  widgetFields<UIButton>(f);
  f.Field("text", &UIButton::text);
  f.Field("target", &UIButton::target);
  f.Field("method", &UIButton::method);
  f.Field("hasIntArgument", &UIButton::hasIntArgument);
  f.Field("intArgument", &UIButton::intArgument);
  f.Field("interactable", &UIButton::interactable);
  f.Field("touchButton", &UIButton::touchButton);
}

CORVANE_COMPONENT(Camera)
CORVANE_COMPONENT(Light)
CORVANE_COMPONENT(MeshRenderer)
CORVANE_COMPONENT(LineRenderer)
CORVANE_COMPONENT(TrailRenderer)
CORVANE_COMPONENT(ParticleSystem)
CORVANE_COMPONENT(AudioSource)
CORVANE_COMPONENT(AudioListener)
[[maybe_unused]] static const bool kTextRegistered = Registry::get().add<UIText>("Text");
[[maybe_unused]] static const bool kSliderRegistered = Registry::get().add<UISlider>("Slider");
[[maybe_unused]] static const bool kImageRegistered = Registry::get().add<UIImage>("Image");
[[maybe_unused]] static const bool kButtonRegistered = Registry::get().add<UIButton>("Button");

/// The engine is a static library: the World constructor calls this so the linker keeps this file,
/// and with it the registrations above.
void linkRenderRegistration() {}

}  // namespace engine
