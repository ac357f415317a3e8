/*
 * Changes scene objects and delivers messages to their components by name. Tag, active flag and
 * component list are updated on the object first; the World is told afterwards and so sees the new
 * state. Messages funnel into dispatch, which finds handlers through each component's registered
 * type and runs them under the world's guard.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string n) : name(std::move(n)), world_(&world), transform_(*this) {}

GameObject::~GameObject() = default;

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::tag() const { return owner_->tag(); }
bool Component::CompareTag(std::string_view t) const { return owner_->CompareTag(t); }
std::string Component::typeName() const { return type_ ? type_->name : std::string("Component"); }

void GameObject::setTag(std::string t) {
  if (t == tag_) return;
  std::string old = std::move(tag_);
  tag_ = std::move(t);
  if (!template_) world_->retag(*this, old);
}

void GameObject::SetActive(bool active) {
  // Compares the object's own flag, not its state in the hierarchy: under an inactive parent,
  // SetActive(true) on an object already set active does nothing.
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (!template_) world_->refreshActive(*this);
}

void GameObject::attach(std::unique_ptr<Component> c, std::type_index type) {
  // The owner must be set before the world sees the component, because tag() and transform()
  // dereference it untested.
  c->owner_ = this;
  // A type already set by AddComponent(const ComponentType&) is kept. For an unregistered class
  // this stays null, and dispatch passes over the component.
  if (!c->type_) c->type_ = Registry::get().find(type);
  Component* raw = c.get();
  components_.push_back(std::move(c));
  if (auto* b = dynamic_cast<Behaviour*>(raw); b && inScene_) world_->registerBehaviour(b);
  // A component added to a live, active object comes alive at once.
  if (activeInHierarchy_) world_->refreshActive(*this);
}

Component* GameObject::AddComponent(const ComponentType& type) {
  auto c = type.create();
  c->type_ = &type;
  Component* raw = c.get();
  attach(std::move(c), type.type);
  return raw;
}

void GameObject::SendMessage(std::string_view n, SendMessageOptions opt) { dispatch(n, typeid(void), nullptr, opt); }

void GameObject::BroadcastMessage(std::string_view n, SendMessageOptions opt) {
  SendMessage(n, opt);
  // Iterates over a copy, so a handler that adds or removes children does not disturb this loop.
  std::vector<Transform*> kids = transform_.children();
  for (Transform* ch : kids) ch->gameObject().BroadcastMessage(n, opt);
}

bool GameObject::dispatch(std::string_view n, std::type_index arg, const void* value, SendMessageOptions opt) {
  // Counted before the active test, so messages to inactive objects appear in the statistics too.
  auto& byTag = world_->messageStats()[std::string(n)];
  if (++byTag[tag_] == 1) world_->messageFirstTimes()[std::string(n)][tag_] = world_->time.time;
  if (!activeInHierarchy_) return false;
  // Handlers may add components; walk a snapshot, kept on the world's stack (a handler may send
  // messages of its own, which stack above this one's entries).
  std::vector<Component*>& stack = world_->componentStack();
  // Indexes stay valid if a nested send makes the vector reallocate. With three entries from an
  // outer call, base is 3 and the final resize leaves those three.
  const size_t base = stack.size();
  for (auto& c : components_) stack.push_back(c.get());
  const size_t end = stack.size();
  bool received = false;
  for (size_t i = base; i < end; ++i) {
    Component* c = stack[i];
    const ComponentType* t = c->type();
    // Tested when the component's turn comes, so one marked for destruction by an earlier handler
    // is skipped.
    if (!t || c->destroyPending()) continue;
    if (const HandlerInfo* h = t->handler(n, arg)) {
      received = true;
      world_->guard(*c, n, [&] { h->call(*c, value); });
    }
  }
  stack.resize(base);
  if (!received && opt == SendMessageOptions::RequireReceiver)
    world_->log.write("SendMessage " + std::string(n) + " has no receiver!");
  return received;
}

GameObject* GameObject::Find(std::string_view nameOrPath) { return World::require().Find(nameOrPath); }
GameObject* GameObject::FindWithTag(std::string_view tag) { return World::require().FindWithTag(tag); }
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  return World::require().FindGameObjectsWithTag(tag);
}

void GameObject::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) {
  World::require().FindGameObjectsWithTag(tag, out);
}

}  // namespace engine
