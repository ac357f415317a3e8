#pragma once
// One registration per component class: its scene-data name, factory, public fields and the
// operations reachable by name (messages, delayed calls, UI buttons). The loader, cloning, the
// message dispatcher and error messages all read this table.
//
//   void FlightSystem::Reflect(engine::Fields<FlightSystem>& f) {
//     f.Inherit<DamageManager>();
//     f.Field("Speed", &FlightSystem::Speed);
//     f.Method("Landing", &FlightSystem::Landing);
//   }
//   CORVANE_COMPONENT(FlightSystem)   // at namespace scope in the .cpp
#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"

namespace engine {

using json = nlohmann::json;

/// What a field read from scene data expected; the loader adds file and JSON path.
class FieldError : public std::runtime_error {
 public:
  explicit FieldError(std::string what, std::string subpath = "")
      : std::runtime_error(std::move(what)), subpath_(std::move(subpath)) {}
  const std::string& subpath() const { return subpath_; }

 private:
  std::string subpath_;
};

/// Resolves object paths while reading scene data ("/Root/Child", "Child" relative to the file's
/// root, "." for it, "prefab:Name" for a template).
class FieldContext {
 public:
  virtual ~FieldContext() = default;
  /// nullptr for JSON null; throws FieldError when the path names nothing.
  virtual GameObject* resolveObject(const json& value) = 0;
};

/// Maps objects of a cloned tree to their copies; objects outside the tree map to themselves.
class CloneMap {
 public:
  virtual ~CloneMap() = default;
  virtual GameObject* map(GameObject* original) const = 0;
  /// The copy of a component inside the tree (same index on the mapped object), or itself.
  Component* mapComponent(Component* c) const;
};

// --- Reading plain values (defined in Registry.cpp so behaviours need not compile the JSON library) ---
namespace fieldio {
void read(const json& j, bool& v);
void read(const json& j, int& v);
void read(const json& j, float& v);
void read(const json& j, double& v);
void read(const json& j, std::string& v);
void read(const json& j, Vector2& v);
void read(const json& j, Vector3& v);
void read(const json& j, Quaternion& v);  ///< [x, y, z, w] or {"euler": [x, y, z]}
void read(const json& j, Color& v);       ///< [r, g, b] or [r, g, b, a]
void read(const json& j, Rect& v);        ///< [x, y, width, height]
void read(const json& j, Texture& v);
void read(const json& j, AudioClip& v);
void read(const json& j, Material& v);
size_t arraySize(const json& j);  ///< throws unless an array
const json& arrayAt(const json& j, size_t i);
bool isNull(const json& j);
/// A value from the data for an error message: one line, control characters escaped, nesting and
/// length cut ("[1, [2, […]], …").
std::string describe(const json& j);
/// "/" + an object key as a JSON-path step ("~" and "/" escaped as ~0 and ~1), long keys cut.
std::string pathStep(std::string_view key);
}  // namespace fieldio

template <class M, class = void>
struct FieldCodec {
  static void read(M& out, const json& j, FieldContext&) {
    if constexpr (std::is_enum_v<M>) {
      int v = 0;
      fieldio::read(j, v);
      out = static_cast<M>(v);
    } else {
      fieldio::read(j, out);
    }
  }
  static void copy(M& dst, const M& src, const CloneMap&) { dst = src; }
  static const char* name() { return "value"; }
};

template <>
struct FieldCodec<Ref<GameObject>> {
  static void read(Ref<GameObject>& out, const json& j, FieldContext& ctx) { out = ctx.resolveObject(j); }
  static void copy(Ref<GameObject>& dst, const Ref<GameObject>& src, const CloneMap& m) { dst = src ? m.map(src.get()) : nullptr; }
};

template <>
struct FieldCodec<Ref<Transform>> {
  static void read(Ref<Transform>& out, const json& j, FieldContext& ctx) {
    GameObject* g = ctx.resolveObject(j);
    out = g ? &g->transform() : nullptr;
  }
  static void copy(Ref<Transform>& dst, const Ref<Transform>& src, const CloneMap& m) {
    dst = src ? &m.map(&src->gameObject())->transform() : nullptr;
  }
};

/// A reference to a component: the path of its object; the first component of the type there.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static void read(Ref<T>& out, const json& j, FieldContext& ctx) {
    GameObject* g = ctx.resolveObject(j);
    if (!g) {
      out = nullptr;
      return;
    }
    T* c = g->GetComponent<T>();
    if (!c) throw FieldError("the object '" + g->name + "' has no component of the referenced type");
    out = c;
  }
  static void copy(Ref<T>& dst, const Ref<T>& src, const CloneMap& m) {
    dst = src ? dynamic_cast<T*>(m.mapComponent(src.get())) : nullptr;
  }
};

/// An optional value: JSON null clears it.
template <class E>
struct FieldCodec<std::optional<E>> {
  static void read(std::optional<E>& out, const json& j, FieldContext& ctx) {
    if (fieldio::isNull(j)) {
      out.reset();
      return;
    }
    E v{};
    FieldCodec<E>::read(v, j, ctx);
    out = std::move(v);
  }
  static void copy(std::optional<E>& dst, const std::optional<E>& src, const CloneMap& m) {
    if (!src) {
      dst.reset();
      return;
    }
    E v{};
    FieldCodec<E>::copy(v, *src, m);
    dst = std::move(v);
  }
};

template <class E>
struct FieldCodec<std::vector<E>> {
  static void read(std::vector<E>& out, const json& j, FieldContext& ctx) {
    size_t n = fieldio::arraySize(j);
    out.clear();
    out.resize(n);
    for (size_t i = 0; i < n; ++i) {
      try {
        FieldCodec<E>::read(out[i], fieldio::arrayAt(j, i), ctx);
      } catch (const FieldError& e) {
        throw FieldError(e.what(), "/" + std::to_string(i) + e.subpath());
      }
    }
  }
  static void copy(std::vector<E>& dst, const std::vector<E>& src, const CloneMap& m) {
    dst.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i) FieldCodec<E>::copy(dst[i], src[i], m);
  }
};

struct FieldInfo {
  std::string name;
  std::function<void(Component&, const json&, FieldContext&)> read;
  std::function<void(Component& dst, const Component& src, const CloneMap&)> copy;
};

struct HandlerInfo {
  std::type_index arg;  ///< typeid(void) for no argument
  std::function<void(Component&, const void*)> call;
};

struct ComponentType {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::unordered_map<std::string, std::vector<HandlerInfo>> handlers;
  uint8_t frameHooks = 0xff;  ///< FrameHooks bits the class overrides (behaviours)
  /// Fills `fields` and `handlers` (the class's Reflect): run once, when Registry::find first
  /// hands the type out, so a start pays only for the classes its scene names.
  void (*reflect)(ComponentType&) = nullptr;
  std::once_flag reflected;

  const FieldInfo* field(std::string_view n) const;
  const HandlerInfo* handler(std::string_view n, std::type_index arg) const;
  bool hasHandler(std::string_view n) const;
  std::string fieldNames() const;  ///< comma-separated, for error messages
};

/// Typed front-end that writes a class's entries into its ComponentType.
template <class T>
class Fields {
 public:
  explicit Fields(ComponentType& t) : t_(t) {}

  template <class B, class M>
  void Field(const char* name, M B::*member) {
    static_assert(std::is_base_of_v<B, T>);
    removeField(name);
    t_.fields.push_back(FieldInfo{
        name,
        [member](Component& c, const json& j, FieldContext& ctx) {
          FieldCodec<M>::read(static_cast<B&>(static_cast<T&>(c)).*member, j, ctx);
        },
        [member](Component& d, const Component& s, const CloneMap& m) {
          FieldCodec<M>::copy(static_cast<B&>(static_cast<T&>(d)).*member,
                              static_cast<const B&>(static_cast<const T&>(s)).*member, m);
        }});
  }

  /// An operation reachable by name; zero or one argument. For an overloaded name, give the
  /// argument type: f.Method<int>("ApplyDamage", &DamageManager::ApplyDamage).
  template <class A, class B, class R>
  void Method(const char* name, R (B::*fn)(A)) {
    using Arg = std::remove_cvref_t<A>;
    addHandler(name, typeid(Arg), [fn](Component& c, const void* a) {
      (static_cast<B&>(static_cast<T&>(c)).*fn)(*static_cast<const Arg*>(a));
    });
  }
  template <class B, class R>
  void Method(const char* name, R (B::*fn)()) {
    addHandler(name, typeid(void), [fn](Component& c, const void*) { (static_cast<B&>(static_cast<T&>(c)).*fn)(); });
  }

  /// Pulls in a base class's registration (its Reflect), so inherited fields and handlers apply.
  template <class B>
  void Inherit() {
    static_assert(std::is_base_of_v<B, T>);
    Fields<B> fb(t_);
    B::Reflect(fb);
  }

 private:
  void removeField(const char* name) {
    std::erase_if(t_.fields, [&](const FieldInfo& f) { return f.name == name; });
  }
  void addHandler(const char* name, std::type_index arg, std::function<void(Component&, const void*)> call) {
    auto& list = t_.handlers[name];
    std::erase_if(list, [&](const HandlerInfo& h) { return h.arg == arg; });
    list.push_back(HandlerInfo{arg, std::move(call)});
  }
  ComponentType& t_;
};

class Registry {
 public:
  static Registry& get();
  const ComponentType* find(std::string_view name) const;
  const ComponentType* find(std::type_index type) const;
  std::vector<std::string> names() const;

  template <class T>
  bool add(const char* name) {
    auto t = std::make_unique<ComponentType>();
    t->name = name;
    t->type = typeid(T);
    t->create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    t->frameHooks = FrameHooksOf<T>();
    if constexpr (requires(Fields<T>& f) { T::Reflect(f); }) {
      t->reflect = [](ComponentType& type) {
        Fields<T> f(type);
        T::Reflect(f);
      };
    }
    return insert(std::move(t));
  }

 private:
  bool insert(std::unique_ptr<ComponentType> t);
  static const ComponentType* reflected(ComponentType* t);
  std::unordered_map<std::string, std::unique_ptr<ComponentType>> byName_;
  std::unordered_map<std::type_index, ComponentType*> byType_;
};

}  // namespace engine

#define CORVANE_CONCAT_INNER(a, b) a##b
#define CORVANE_CONCAT(a, b) CORVANE_CONCAT_INNER(a, b)
/// Registers a component class under its own (unqualified) name, at static initialisation.
#define CORVANE_COMPONENT(T) \
  [[maybe_unused]] static const bool CORVANE_CONCAT(corvane_registered_, __COUNTER__) = ::engine::Registry::get().add<T>(#T);
