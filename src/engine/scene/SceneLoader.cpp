#include "engine/scene/SceneLoader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "engine/assets/AssetSource.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/assets/AssetRoot.h"
#include "engine/core/Behaviour.h"
#include "engine/core/JsonText.h"
#include "engine/core/Printable.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/RenderSettings.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// How much of each part of an error line is shown.
constexpr size_t kMaxFileText = 200, kMaxPathText = 200, kMaxDetailText = 600;
}  // namespace

// Every part may hold text from the data or the command line: the line is made printable here,
// once, so no error can split a terminal line or carry an escape sequence.
SceneError::SceneError(std::string file, std::string jsonPath, std::string what)
    : std::runtime_error(safeLine(file, kMaxFileText) + ": " +
                         (jsonPath.empty() ? std::string("/") : safeLine(jsonPath, kMaxPathText)) + ": " +
                         safeLine(what, kMaxDetailText)),
      file_(std::move(file)),
      path_(std::move(jsonPath)),
      detail_(std::move(what)) {}

SceneError SceneError::wrap(std::string file, std::string jsonPath, const std::string& prefix, const SceneError& inner) {
  SceneError e(std::move(file), std::move(jsonPath), prefix + inner.innermost());
  e.innermost_ = inner.innermost();
  return e;
}

namespace {

std::string readFile(const std::string& path) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) throw SceneError(path, "", "cannot read the file: it is a folder");
  std::optional<std::string> text = assets::ReadWholeFile(path);
  if (!text) throw SceneError(path, "", "cannot read the file");
  return std::move(*text);
}

json parseJson(const std::string& text, const std::string& file) {
  try {
    return parseJsonText(text, kMaxJsonDepth);
  } catch (const JsonTextError& e) {
    throw SceneError(file, "", e.what());
  }
}

/// "A -> B -> C" for a chain of prefab names (each quoted: names come from the data).
std::string chainText(const std::vector<std::string>& chain, const std::string& last) {
  std::string s;
  for (const std::string& n : chain) s += quoteText(n, 40) + " -> ";
  return s + quoteText(last, 40);
}

size_t depthOf(const Transform* t) {
  size_t d = 0;
  for (; t; t = t->parent()) ++d;
  return d;
}

/// Levels of a tree, counting its root.
size_t heightOf(const GameObject& g) {
  size_t h = 0;
  for (const Transform* c : g.transform().children()) h = std::max(h, heightOf(c->gameObject()));
  return h + 1;
}

}  // namespace

struct SceneLoader::Impl {
  // A component whose fields are read once its whole file is built.
  struct PendingFields {
    Component* component;
    const json* fields;
    std::string file;
    std::string path;
    GameObject* root;  ///< the tree's top object, where relative paths start
    bool sceneFile;
  };
  std::vector<PendingFields> pending;
  std::vector<GameObject*> roots;  ///< this load's scene roots, for absolute paths
  bool replacing = false;          ///< the running scene goes once this load is built
  std::vector<std::string> chain;  ///< prefabs being loaded, outermost first
  std::vector<std::unique_ptr<json>> docs;  ///< keep parsed documents alive while fields are read
};

SceneLoader::SceneLoader(World& world) : world_(world), assetDir_(assets::DefaultAssetRoot()), impl_(std::make_unique<Impl>()) {
  if (const char* env = std::getenv("CORVANE_ASSETS"); env && *env) assetDir_ = env;
  assets::AssetLibrary::setCurrentRoot(assetDir_);
}
SceneLoader::~SceneLoader() = default;

void SceneLoader::setAssetDir(std::string dir) {
  assetDir_ = std::move(dir);
  buildListLoaded_ = false;
  assets::AssetLibrary::setCurrentRoot(assetDir_);
}

const std::vector<std::string>& SceneLoader::buildList() {
  if (!buildListLoaded_) {
    buildListLoaded_ = true;
    buildList_.clear();
    std::string path = assetDir_ + "/scenes/build.json";
    if (fs::exists(path)) {
      json j = parseJson(readFile(path), path);
      if (!j.is_array()) throw SceneError(path, "", "expected an array of scene names");
      for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_string()) throw SceneError(path, "/" + std::to_string(i), "expected a scene name, got " + fieldio::describe(j[i]));
        buildList_.push_back(j[i].get<std::string>());
      }
    }
  }
  return buildList_;
}

std::string SceneLoader::resolve(const std::string& request) {
  if (request.size() > 5 && request.substr(request.size() - 5) == ".json") return request;
  std::string name = request;
  bool numeric = !request.empty() && request.find_first_not_of("0123456789") == std::string::npos;
  if (numeric) {
    const auto& list = buildList();
    // Any index past the list is refused alike, however many digits it has.
    size_t idx = list.size();
    if (request.size() <= 9) idx = std::stoul(request);
    if (idx >= list.size())
      throw SceneError(assetDir_ + "/scenes/build.json", "", "no scene at build index " + quoteText(request, 24) + " (" + std::to_string(list.size()) + " scenes listed)");
    name = list[idx];
  }
  // Scene names are plain names: never a way out of the scene folder.
  if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name.find("..") != std::string::npos)
    throw SceneError(name, "", "not a scene name");
  return assetDir_ + "/scenes/" + name + ".json";
}

namespace {

/// Prefab names are plain names: never a way out of the prefab folder.
bool isPrefabName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name.find("..") == std::string::npos;
}

class LoadContext : public FieldContext {
 public:
  LoadContext(SceneLoader& loader, World& world, const SceneLoader::Impl& impl, GameObject* fileRoot, bool sceneFile)
      : loader_(loader), world_(world), roots_(impl.roots), replacing_(impl.replacing), fileRoot_(fileRoot), sceneFile_(sceneFile) {}

  GameObject* resolveObject(const json& v) override {
    if (v.is_null()) return nullptr;
    if (!v.is_string()) throw FieldError("expected an object path (string) or null, got " + fieldio::describe(v));
    std::string p = v.get<std::string>();
    if (p.rfind("prefab:", 0) == 0) {
      if (!isPrefabName(p.substr(7))) throw FieldError(quoteText(p.substr(7)) + " is not a prefab name");
      try {
        return &loader_.prefab(p.substr(7));
      } catch (const SceneError& e) {
        throw FieldError(std::string("cannot load the template ") + quoteText(p.substr(7)) + ": " + e.innermost());
      }
    }
    if (p == ".") {
      if (!fileRoot_) throw FieldError("'.' names the prefab's root and only works inside a prefab");
      return fileRoot_;
    }
    if (p.empty()) throw FieldError("empty object path");
    bool absolute = p[0] == '/';
    std::string rest = absolute ? p.substr(1) : p;
    if (!absolute && fileRoot_) {
      // Relative paths start at the top object of the tree (a prefab's root); in a scene file
      // they may also name other top-level objects.
      if (Transform* t = fileRoot_->transform().Find(rest)) return &t->gameObject();
      if (!sceneFile_) throw FieldError("no object at " + quoteText(p) + " below the prefab's root " + quoteText(fileRoot_->name));
    }
    size_t slash = rest.find('/');
    std::string head = rest.substr(0, slash);
    std::string tail = slash == std::string::npos ? "" : rest.substr(slash + 1);
    for (GameObject* r : roots_)
      if (r->name == head) {
        if (tail.empty()) return r;
        if (Transform* t = r->transform().Find(tail)) return &t->gameObject();
      }
    for (GameObject* g : world_.objects()) {
      if (g->transform().parent() || g->name != head || g->destroyPending()) continue;
      // The running scene is about to go: only objects kept across loads can be named.
      if (replacing_ && !(g->inScene() && g->dontDestroyOnLoad())) continue;
      if (tail.empty()) return g;
      if (Transform* t = g->transform().Find(tail)) return &t->gameObject();
    }
    throw FieldError("no object at " + quoteText(p));
  }

 private:
  SceneLoader& loader_;
  World& world_;
  const std::vector<GameObject*>& roots_;
  bool replacing_;
  GameObject* fileRoot_;
  bool sceneFile_;
};

const std::set<std::string> kObjectKeys{"name", "tag", "layer", "active", "transform", "components", "children", "prefab", "dontDestroyOnLoad"};
const std::set<std::string> kComponentKeys{"type", "enabled", "fields"};
const std::set<std::string> kTransformKeys{"position", "euler", "rotation", "scale"};
constexpr float kMaxScale = 10000;

void checkKeys(const json& j, const std::set<std::string>& allowed, const std::string& file, const std::string& path, const char* what) {
  if (!j.is_object()) throw SceneError(file, path, std::string("expected ") + what + " (a JSON object)");
  for (auto& [k, _] : j.items())
    if (!allowed.count(k)) {
      std::string known;
      for (auto& a : allowed) known += (known.empty() ? "" : ", ") + a;
      throw SceneError(file, path + fieldio::pathStep(k), "unknown key " + quoteText(k) + " in " + what + " (known: " + known + ")");
    }
}

template <class T>
T readValue(const json& j, const std::string& file, const std::string& path) {
  T v{};
  try {
    fieldio::read(j, v);
  } catch (const FieldError& e) {
    throw SceneError(file, path, e.what());
  }
  return v;
}

}  // namespace

// Builds one object node (and its children) under `parent`; `asTemplate` builds template objects.
static GameObject* buildNode(SceneLoader& loader, World& world, SceneLoader::Impl& impl, const json& node,
                             const std::string& file, const std::string& path, Transform* parent, bool asTemplate,
                             GameObject* fileRoot, GameObject* existing);

static void applyNode(SceneLoader& loader, World& world, SceneLoader::Impl& impl, GameObject& g, const json& node,
                      const std::string& file, const std::string& path, bool asTemplate, GameObject* fileRoot) {
  if (node.contains("name")) {
    std::string name = readValue<std::string>(node["name"], file, path + "/name");
    // A prefab's root goes by its file's name from the start, so a reference to that name while
    // the file is still loading finds this tree and nothing else.
    if (!(asTemplate && &g == fileRoot && !g.transform().parent())) g.name = std::move(name);
  }
  if (node.contains("tag")) g.setTag(readValue<std::string>(node["tag"], file, path + "/tag"));
  if (node.contains("layer")) {
    int layer = readValue<int>(node["layer"], file, path + "/layer");
    if (layer < 0 || layer > 31) throw SceneError(file, path + "/layer", "expected a layer number from 0 to 31");
    g.layer = layer;
  }
  if (node.contains("active")) {
    bool a = readValue<bool>(node["active"], file, path + "/active");
    // Staged and template objects take the flag silently; hooks run when the tree goes live.
    if (a != g.activeSelf()) g.SetActive(a);
  }
  if (node.contains("dontDestroyOnLoad") && readValue<bool>(node["dontDestroyOnLoad"], file, path + "/dontDestroyOnLoad"))
    world.DontDestroyOnLoad(&g);
  if (node.contains("transform")) {
    const json& t = node["transform"];
    std::string tp = path + "/transform";
    checkKeys(t, kTransformKeys, file, tp, "a transform");
    if (t.contains("position")) g.transform().setLocalPosition(readValue<Vector3>(t["position"], file, tp + "/position"));
    if (t.contains("euler")) g.transform().setLocalEulerAngles(readValue<Vector3>(t["euler"], file, tp + "/euler"));
    if (t.contains("rotation")) g.transform().setLocalRotation(readValue<Quaternion>(t["rotation"], file, tp + "/rotation"));
    if (t.contains("scale")) {
      const Vector3 scale = readValue<Vector3>(t["scale"], file, tp + "/scale");
      // A float-range scale (3.4e38) makes a collider the physics cannot test against terrain in
      // any time: scales are bounded as a world's sizes are.
      if (std::fabs(scale.x) > kMaxScale || std::fabs(scale.y) > kMaxScale || std::fabs(scale.z) > kMaxScale)
        throw SceneError(file, tp + "/scale", "expected a scale from -" + std::to_string(int(kMaxScale)) + " to " +
                                                  std::to_string(int(kMaxScale)) + " on each axis");
      g.transform().setLocalScale(scale);
    }
  }
  if (node.contains("components")) {
    const json& comps = node["components"];
    if (!comps.is_array()) throw SceneError(file, path + "/components", "expected an array of components");
    std::map<std::string, int> seen;
    for (size_t i = 0; i < comps.size(); ++i) {
      const json& c = comps[i];
      std::string cp = path + "/components/" + std::to_string(i);
      checkKeys(c, kComponentKeys, file, cp, "a component");
      if (!c.contains("type") || !c["type"].is_string()) throw SceneError(file, cp + "/type", "expected the component's type name");
      std::string typeName = c["type"].get<std::string>();
      const ComponentType* type = Registry::get().find(typeName);
      if (!type) throw SceneError(file, cp + "/type", "unknown component type " + quoteText(typeName));
      // An instance's entry overrides the template's component of that type (the n-th of it).
      int nth = seen[typeName]++;
      Component* target = nullptr;
      for (auto& existing : g.components())
        if (existing->type() == type && nth-- == 0) {
          target = existing.get();
          break;
        }
      if (!target) target = g.AddComponent(*type);
      if (c.contains("enabled")) {
        bool en = readValue<bool>(c["enabled"], file, cp + "/enabled");
        if (auto* b = dynamic_cast<Behaviour*>(target))
          b->setEnabled(en);
        else if (const FieldInfo* f = type->field("enabled")) {
          LoadContext ctx(loader, world, impl, fileRoot, !asTemplate);
          f->read(*target, c["enabled"], ctx);
        }
      }
      if (c.contains("fields")) {
        const json& fields = c["fields"];
        if (!fields.is_object()) throw SceneError(file, cp + "/fields", "expected an object of field values");
        for (auto& [k, _] : fields.items())
          if (!type->field(k))
            throw SceneError(file, cp + "/fields" + fieldio::pathStep(k),
                             "unknown field " + quoteText(k) + " of " + typeName + " (known: " + type->fieldNames() + ")");
        impl.pending.push_back({target, &fields, file, cp + "/fields", fileRoot, !asTemplate});
      }
    }
  }
  if (node.contains("children")) {
    const json& kids = node["children"];
    if (!kids.is_array()) throw SceneError(file, path + "/children", "expected an array of objects");
    // Only children that came from a template can be overridden, each once: same-named siblings
    // listed here are separate objects.
    std::vector<Transform*> fromTemplate;
    for (int c = 0; c < g.transform().childCount(); ++c) fromTemplate.push_back(g.transform().GetChild(c));
    for (size_t i = 0; i < kids.size(); ++i) {
      const json& k = kids[i];
      std::string kp = path + "/children/" + std::to_string(i);
      checkKeys(k, kObjectKeys, file, kp, "an object");
      // A child named like one of the template's children overrides it.
      GameObject* existing = nullptr;
      if (!k.contains("prefab") && k.contains("name") && k["name"].is_string()) {
        const std::string name = k["name"].get<std::string>();
        auto it = std::find_if(fromTemplate.begin(), fromTemplate.end(), [&](Transform* t) { return t->gameObject().name == name; });
        if (it != fromTemplate.end()) {
          existing = &(*it)->gameObject();
          fromTemplate.erase(it);
        }
      }
      buildNode(loader, world, impl, k, file, kp, &g.transform(), asTemplate, fileRoot, existing);
    }
  }
}

static GameObject* buildNode(SceneLoader& loader, World& world, SceneLoader::Impl& impl, const json& node,
                             const std::string& file, const std::string& path, Transform* parent, bool asTemplate,
                             GameObject* fileRoot, GameObject* existing) {
  checkKeys(node, kObjectKeys, file, path, "an object");
  const size_t depth = depthOf(parent) + 1;
  if (depth > kMaxObjectDepth)
    throw SceneError(file, path, "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
  GameObject* g = existing;
  try {
    if (!g && node.contains("prefab")) {
      std::string name = readValue<std::string>(node["prefab"], file, path + "/prefab");
      // Said here, where the reference is: the name is no file of its own to blame.
      if (!isPrefabName(name)) throw SceneError(file, path + "/prefab", quoteText(name) + " is not a prefab name");
      // A prefab still loading has no finished tree to copy: including it again is a cycle.
      if (std::find(impl.chain.begin(), impl.chain.end(), name) != impl.chain.end())
        throw SceneError(file, path + "/prefab", "prefab cycle: " + chainText(impl.chain, name));
      GameObject* tpl;
      try {
        tpl = &loader.prefab(name);
      } catch (const SceneError& e) {
        if (e.file() == file) throw;
        // One level of "cannot load": the innermost file and path say where the fault is.
        throw SceneError::wrap(file, path + "/prefab", "cannot load prefab " + quoteText(name) + ": ", e);
      }
      if (depth - 1 + heightOf(*tpl) > kMaxObjectDepth)
        throw SceneError(file, path + "/prefab", "objects nested deeper than " + std::to_string(kMaxObjectDepth) +
                                                     " levels with prefab " + quoteText(name));
      g = world.CloneTree(*tpl, parent, asTemplate);
    }
    if (!g) {
      std::string name = node.contains("name") ? readValue<std::string>(node["name"], file, path + "/name") : "GameObject";
      if (asTemplate && !parent && !impl.chain.empty()) name = impl.chain.back();
      g = asTemplate ? world.CreateTemplate(name, parent) : world.CreateStagedObject(name, parent);
    } else if (asTemplate && !parent && !impl.chain.empty()) {
      g->name = impl.chain.back();
    }
    applyNode(loader, world, impl, *g, node, file, path, asTemplate, fileRoot ? fileRoot : g);
  } catch (const SceneError&) {
    throw;
  } catch (const std::exception& e) {
    // Whatever else gives way (memory, the file system) still ends as one line with a place.
    throw SceneError(file, path, std::string("cannot build this object: ") + e.what());
  }
  return g;
}

static void readPendingFields(SceneLoader& loader, World& world, SceneLoader::Impl& impl) {
  auto pending = std::move(impl.pending);
  impl.pending.clear();
  for (auto& p : pending) {
    const ComponentType* type = p.component->type();
    LoadContext ctx(loader, world, impl, p.root, p.sceneFile);
    for (auto& [k, v] : p.fields->items()) {
      const FieldInfo* f = type->field(k);
      try {
        f->read(*p.component, v, ctx);
      } catch (const FieldError& e) {
        throw SceneError(p.file, p.path + fieldio::pathStep(k) + e.subpath(), e.what());
      } catch (const SceneError&) {
        throw;
      } catch (const std::exception& e) {
        throw SceneError(p.file, p.path + fieldio::pathStep(k), std::string("cannot take this value: ") + e.what());
      }
    }
  }
}

GameObject& SceneLoader::prefab(const std::string& name) {
  auto& chain = impl_->chain;
  const bool loading = std::find(chain.begin(), chain.end(), name) != chain.end();
  // A field may name a prefab that is still loading (a shot that spawns its own kind): its tree
  // is built by then. Before that, the request can only come from its own tree: a cycle.
  if (GameObject* t = world_.FindTemplate(name)) return *t;
  if (!isPrefabName(name)) throw SceneError(name, "", "not a prefab name");
  std::string file = assetDir_ + "/prefabs/" + name + ".json";
  if (loading) throw SceneError(file, "", "prefab cycle: " + chainText(chain, name));
  if (chain.size() >= kMaxPrefabChain)
    throw SceneError(file, "", "prefabs nested deeper than " + std::to_string(kMaxPrefabChain) + " levels: " + chainText(chain, name));
  std::error_code ec;
  if (!fs::exists(file, ec)) throw SceneError(file, "", ec ? "cannot read the prefab: " + ec.message() : std::string("no such prefab"));
  chain.push_back(name);
  struct Guard {
    std::vector<std::string>& c;
    ~Guard() { c.pop_back(); }
  } guard{chain};
  auto doc = std::make_unique<json>(parseJson(readFile(file), file));
  const json& root = *doc;
  impl_->docs.push_back(std::move(doc));
  // Fields of a template refer only inside it (or to other templates): read them right away.
  auto outer = std::move(impl_->pending);
  impl_->pending.clear();
  const size_t firstTemplate = world_.templateCount();
  GameObject* g = nullptr;
  try {
    g = buildNode(*this, world_, *impl_, root, file, "", nullptr, true, nullptr, nullptr);
    readPendingFields(*this, world_, *impl_);
  } catch (...) {
    // A broken template must not be found half-built by the next request.
    impl_->pending = std::move(outer);
    world_.discardTemplates(firstTemplate);
    throw;
  }
  impl_->pending = std::move(outer);
  return *g;
}

namespace {

/// A scene's settings, checked before anything changes and applied once its objects are built.
struct SceneSettings {
  std::optional<Vector3> gravity;
  std::optional<float> fixedDeltaTime;
  std::optional<Material> sky;
  std::optional<bool> fog;
};

SceneSettings readSettings(const json& doc, const std::string& file) {
  SceneSettings out;
  if (!doc.contains("settings")) return out;
  const json& s = doc["settings"];
  if (!s.is_object()) throw SceneError(file, "/settings", "expected an object, got " + fieldio::describe(s));
  for (auto& [k, v] : s.items()) {
    const std::string path = "/settings" + fieldio::pathStep(k);
    if (k == "gravity") {
      out.gravity = readValue<Vector3>(v, file, path);
    } else if (k == "fixedDeltaTime") {
      float dt = readValue<float>(v, file, path);
      if (!fixedDeltaTimeAllowed(dt))
        throw SceneError(file, path, "expected a step from " + fixedDeltaTimeRange() + " seconds, got " + fieldio::describe(v));
      out.fixedDeltaTime = dt;
    } else if (k == "sky") {
      out.sky = readValue<Material>(v, file, path);
    } else if (k == "fog") {
      out.fog = readValue<bool>(v, file, path);
    } else {
      throw SceneError(file, path, "unknown setting " + quoteText(k) + " (known: gravity, fixedDeltaTime, sky, fog)");
    }
  }
  return out;
}

void applySettings(World& world, const SceneSettings& s) {
  if (s.gravity) world.physics().setGravity(*s.gravity);
  if (s.fixedDeltaTime) world.time.fixedDeltaTime = *s.fixedDeltaTime;
  if (s.sky) RenderSettings::setSkybox(*s.sky);
  if (s.fog) RenderSettings::setFog(*s.fog);
}

}  // namespace

void SceneLoader::loadFromText(const std::string& text, const std::string& file) { build(text, file, false); }

void SceneLoader::build(const std::string& text, const std::string& file, bool replace) {
  json doc = parseJson(text, file);
  if (!doc.is_object()) throw SceneError(file, "", "expected a scene object {\"name\": …, \"objects\": […]}");
  for (auto& [k, _] : doc.items())
    if (k != "name" && k != "objects" && k != "settings")
      throw SceneError(file, fieldio::pathStep(k), "unknown key " + quoteText(k) + " in a scene (known: name, objects, settings)");
  const SceneSettings settings = readSettings(doc, file);
  const json empty = json::array();
  const json& objs = doc.contains("objects") ? doc["objects"] : empty;
  if (!objs.is_array()) throw SceneError(file, "/objects", "expected an array of objects");
  impl_->roots.clear();
  impl_->pending.clear();
  impl_->replacing = replace;
  std::vector<GameObject*> built;
  const size_t firstNew = world_.objects().size();
  std::string defaultSky;
  try {
    assets::AssetUse use;
    {
      assets::AssetUseRecorder record(use);
      for (size_t i = 0; i < objs.size(); ++i) {
        GameObject* g = buildNode(*this, world_, *impl_, objs[i], file, "/objects/" + std::to_string(i), nullptr, false, nullptr, nullptr);
        built.push_back(g);
        impl_->roots.push_back(g);
      }
      readPendingFields(*this, world_, *impl_);
    }
    for (size_t i = firstNew; i < world_.objects().size(); ++i)
      for (MeshRenderer* r : world_.objects()[i]->GetComponents<MeshRenderer>()) use.models.push_back(r->mesh);
    // The files this scene names are read now: a missing or damaged one stops the load here, as
    // bad scene data does, rather than when it is first drawn or heard.
    try {
      assets::AssetLibrary& library = assets::AssetLibrary::at(assetDir_);
      library.require(use);
      if (replace && !library.skiesOrThrow().empty()) defaultSky = library.skiesOrThrow().front().name;
    } catch (const assets::AssetError& e) {
      throw SceneError(e.file(), "", e.problem());
    }
  } catch (...) {
    // Nothing half-built stays behind: staged objects never ran a hook, and the running scene
    // was not touched.
    std::vector<GameObject*> staged;
    const auto& objs = world_.objects();
    for (size_t i = firstNew; i < objs.size(); ++i)
      if (!objs[i]->transform().parent()) staged.push_back(objs[i]);
    for (GameObject* g : staged) world_.Destroy(g);
    world_.flushDestroyed();
    impl_->roots.clear();
    impl_->pending.clear();
    impl_->replacing = false;
    try {
      throw;
    } catch (const SceneError&) {
      throw;
    } catch (const std::exception& e) {
      throw SceneError(file, "", std::string("cannot load the scene: ") + e.what());
    }
  }
  impl_->roots.clear();
  impl_->replacing = false;
  if (replace) {
    world_.clearScene();
    // Each scene starts from the default look and step unless its settings say otherwise.
    RenderSettings::setSkybox(Material{defaultSky});
    RenderSettings::setFog(true);
    world_.physics().setGravity({0, -9.81f, 0});
    world_.time.fixedDeltaTime = 0.02f;
  }
  applySettings(world_, settings);
  world_.addToScene(built);
}

void SceneLoader::loadAdditive(const std::string& request) {
  std::string file = resolve(request);
  build(readFile(file), file, false);
}

void SceneLoader::loadNow(const std::string& request) {
  std::string file = resolve(request);
  std::string text = readFile(file);
  build(text, file, true);
  std::string name = fs::path(file).stem().string();
  active_ = {};
  active_.name = name;
  active_.buildIndex = -1;
  try {
    const auto& list = buildList();
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i] == name) active_.buildIndex = static_cast<int>(i);
  } catch (const SceneError&) {
    // A scene given by file still runs when the build list is broken; it just has no index.
  }
}

void SceneLoader::requestLoad(const std::string& nameOrIndex) {
  pending_ = nameOrIndex;
  failedLoad_.clear();
}

void SceneLoader::processPendingLoad() {
  if (pending_.empty()) return;
  std::string request = std::move(pending_);
  pending_.clear();
  try {
    loadNow(request);
  } catch (const std::exception& e) {
    // Play goes on in the running scene; the line says which load failed and why.
    failedLoad_ = std::string("SCENE: cannot load ") + quoteText(request) + ": " + e.what();
    world_.log.write(failedLoad_);
  }
}

void SceneManager::LoadScene(int buildIndex) { World::require().scenes().requestLoad(std::to_string(buildIndex)); }
void SceneManager::LoadScene(const std::string& name) { World::require().scenes().requestLoad(name); }
SceneInfo SceneManager::GetActiveScene() { return World::require().scenes().active(); }

}  // namespace engine
