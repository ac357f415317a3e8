// Scene-data registration of the visual components: what the renderer reads.
#include "engine/core/Registry.h"
#include "engine/visual/Camera.h"
#include "engine/visual/Light.h"
#include "engine/visual/LineRenderer.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/ParticleSystem.h"
#include "engine/visual/RenderScale.h"
#include "engine/visual/StaticMesh.h"
#include "engine/visual/TrailRenderer.h"

namespace engine {

// Pairs each data name with a pointer to the member. The names are strings of their own, so
// renaming a C++ member leaves the data name as it was, while changing a string changes what scene
// data has to say.
void Camera::Reflect(Fields<Camera>& f) {
  // The plain member is registered, not setEnabled; that works because the camera lookups test the
  // flag each time they run.
  f.Field("enabled", &Camera::enabled);
  // The full vertical angle: the screen projections halve it, so 60 gives the tangent of 30
  // degrees, about 0.577.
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
  // The list's length is the point count, so no separate count is registered that could disagree
  // with it.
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

// Settings only: the playing flag, start time and play count are left out, since Play sets them at
// run time, and playOnAwake decides whether enabling calls it.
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

// The mesh itself is made by code (combining, terrain conversion); data sets only how it looks.
void StaticMesh::Reflect(Fields<StaticMesh>& f) {
  // `source` is left out too, as combining writes it together with the mesh.
  f.Field("enabled", &StaticMesh::enabled);
  f.Field("color", &StaticMesh::color);
  f.Field("glow", &StaticMesh::glow);
}

// A component needs its line here as well as its Reflect. RenderScaleSetting has its Reflect in
// RenderScale.cpp but is registered here, in the file the linker is made to keep.
CORVANE_COMPONENT(Camera)
CORVANE_COMPONENT(Light)
CORVANE_COMPONENT(MeshRenderer)
CORVANE_COMPONENT(LineRenderer)
CORVANE_COMPONENT(TrailRenderer)
CORVANE_COMPONENT(ParticleSystem)
CORVANE_COMPONENT(StaticMesh)
CORVANE_COMPONENT(RenderScaleSetting)

/// The engine is a static library: the World constructor calls this so the linker keeps this file,
/// and with it the registrations above.
void linkRenderRegistration() {}

}  // namespace engine
