#include "engine/visual/Camera.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {
/// A world's cameras (a slot of the World): the one drawing now, and the enabled ones on objects
/// active in the live scene, in the order of their objects' creation, then of their place on the
/// object. Behaviours ask for the main camera every frame, so the lookups walk this short list
/// instead of all scene objects.
struct Cameras {
  Ref<Camera> current;
  std::vector<Ref<Camera>> live;
};

size_t componentIndex(const Camera& c) {
  const auto& comps = c.gameObject().components();
  for (size_t i = 0; i < comps.size(); ++i)
    if (comps[i].get() == &c) return i;
  return comps.size();
}

bool before(const Camera& a, const Camera& b) {
  uint64_t ia = a.gameObject().creationIndex(), ib = b.gameObject().creationIndex();
  if (ia != ib) return ia < ib;
  return componentIndex(a) < componentIndex(b);
}

/// The live cameras of world `w`, pruning entries whose camera is gone.
template <class F>
void forLiveCameras(World& w, F&& f) {
  std::vector<Ref<Camera>>& live = w.slot<Cameras>().live;
  std::erase_if(live, [](const Ref<Camera>& r) { return !r; });
  for (const Ref<Camera>& r : live) {
    Camera* c = r.get();
    GameObject& g = c->gameObject();
    if (!g.activeInHierarchy() || g.destroyPending() || !c->enabled) continue;
    if (f(c)) return;
  }
}
}  // namespace

void Camera::onEngineEnable() {
  std::vector<Ref<Camera>>& live = gameObject().world().slot<Cameras>().live;
  std::erase_if(live, [this](const Ref<Camera>& r) { return !r || r.get() == this; });
  auto at = live.begin();
  while (at != live.end() && before(**at, *this)) ++at;
  live.insert(at, Ref<Camera>(this));
}

void Camera::onEngineDisable() {
  std::erase_if(gameObject().world().slot<Cameras>().live,
                [this](const Ref<Camera>& r) { return !r || r.get() == this; });
}

void Camera::setEnabled(bool e) {
  if (enabled == e) return;
  enabled = e;
  gameObject().world().refreshActive(gameObject());
}

int Camera::pixelWidth() const { return gameObject().world().screen.width; }
int Camera::pixelHeight() const { return gameObject().world().screen.height; }
float Camera::aspect() const {
  // The view fills the whole device, safe area or not.
  const ScreenState& s = gameObject().world().screen;
  return s.deviceHeight > 0 ? static_cast<float>(s.deviceWidth) / static_cast<float>(s.deviceHeight) : 1.0f;
}

Matrix4x4 Camera::projectionMatrix() const { return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane); }

Matrix4x4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  return Matrix4x4::TRS(t.position(), t.rotation(), Vector3::one()).inverse();
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
  float tanHalf = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
  // Points behind the camera keep their direction mirrored, as a projection through the eye does.
  float z = view.z;
  float denom = std::fabs(z) < 1e-6f ? 1e-6f : z;
  float nx = view.x / (denom * tanHalf * aspect());
  float ny = view.y / (denom * tanHalf);
  return {0.5f + nx * 0.5f, 0.5f + ny * 0.5f, z};
}

// Screen points are logical pixels (origin bottom-left), as touches are; the viewport spans the
// whole device, so the two meet through the screen's mapping.
Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const ScreenState& s = gameObject().world().screen;
  Vector3 v = WorldToViewportPoint(world);
  Vector2 p = s.touchFromDevice({v.x * static_cast<float>(s.deviceWidth), v.y * static_cast<float>(s.deviceHeight)});
  return {p.x, p.y, v.z};
}

namespace {
Vector2 viewportOf(const ScreenState& s, Vector3 screen) {
  Vector2 d = s.deviceFromTouch({screen.x, screen.y});
  return {d.x / static_cast<float>(s.deviceWidth), d.y / static_cast<float>(s.deviceHeight)};
}
}  // namespace

Ray Camera::ScreenPointToRay(Vector3 screen) const {
  float tanHalf = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
  const Vector2 vp = viewportOf(gameObject().world().screen, screen);
  float nx = vp.x * 2.0f - 1.0f;
  float ny = vp.y * 2.0f - 1.0f;
  Vector3 dirView{nx * tanHalf * aspect(), ny * tanHalf, 1.0f};
  const Transform& t = transform();
  Vector3 dir = t.rotation() * dirView;
  return Ray(t.position() + dir.normalized() * nearClipPlane, dir);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  float tanHalf = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
  const Vector2 vp = viewportOf(gameObject().world().screen, screen);
  float nx = vp.x * 2.0f - 1.0f;
  float ny = vp.y * 2.0f - 1.0f;
  Vector3 view{nx * tanHalf * aspect() * screen.z, ny * tanHalf * screen.z, screen.z};
  return transform().TransformPoint(view);
}

Camera* Camera::main() {
  World* w = World::current();
  if (!w) return nullptr;
  Camera* found = nullptr;
  forLiveCameras(*w, [&found](Camera* c) {
    if (!c->gameObject().CompareTag("MainCamera")) return false;
    found = c;
    return true;
  });
  return found;
}

Camera* Camera::current() {
  World* w = World::current();
  return w ? w->slot<Cameras>().current.get() : nullptr;
}

void Camera::setCurrent(Camera* c) {
  World* w = c ? &c->gameObject().world() : World::current();
  if (w) w->slot<Cameras>().current = c;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  World* w = World::current();
  if (!w) return out;
  forLiveCameras(*w, [&out](Camera* c) {
    out.push_back(c);
    return false;
  });
  return out;
}

}  // namespace engine
