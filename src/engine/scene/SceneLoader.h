#pragma once
// Scenes and object templates from JSON under the asset folder:
//   assets/scenes/build.json   ["menu", "level", …]  scene names by build index
//   assets/scenes/NAME.json    {"name": …, "settings": {"gravity", "fixedDeltaTime", "sky", "fog"},
//                               "objects": [ …object… ]}
//   assets/prefabs/NAME.json   one object
// An object: {"name", "tag", "active", "transform": {"position", "euler" | "rotation", "scale"},
//   "components": [{"type": T, "enabled": bool, "fields": {…}}], "children": [ … ],
//   "prefab": NAME}  (an instance takes the template's tree; what it lists overrides or adds).
// References in fields are object paths: "/Root/Child" from the scene root, "Child/Sub" from the
// file's root object (a prefab) or the scene root, "." for that root, "prefab:NAME" for a template.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class World;
class GameObject;

/// Bounds that keep bad data from exhausting the stack; far beyond any real scene or prefab.
inline constexpr int kMaxJsonDepth = 200;        ///< nesting of arrays and objects in one file
inline constexpr size_t kMaxObjectDepth = 64;    ///< levels of an object tree, prefab trees included
inline constexpr size_t kMaxPrefabChain = 32;    ///< prefabs whose loading loads further prefabs

/// Bad scene data: one line naming the file, the JSON path and what was expected. The line is
/// printable (data text escaped, long parts cut); file(), jsonPath() and detail() are as given.
class SceneError : public std::runtime_error {
 public:
  SceneError(std::string file, std::string jsonPath, std::string what);
  const std::string& file() const { return file_; }
  const std::string& jsonPath() const { return path_; }
  const std::string& detail() const { return detail_; }
  /// The line of the error where the fault lies, when this one only says how it was reached.
  std::string innermost() const { return innermost_.empty() ? std::string(what()) : innermost_; }
  /// "prefix" + the inner error's innermost line, at this file and path: one level of context.
  static SceneError wrap(std::string file, std::string jsonPath, const std::string& prefix, const SceneError& inner);

 private:
  std::string file_, path_, detail_, innermost_;
};

struct SceneInfo {
  std::string name;
  int buildIndex = -1;  ///< -1 for scenes outside the build list (test scenes by file)
};

class SceneLoader {
 public:
  explicit SceneLoader(World& world);
  ~SceneLoader();

  void setAssetDir(std::string dir);
  const std::string& assetDir() const { return assetDir_; }
  const std::vector<std::string>& buildList();

  /// Resolves a name, a build index ("1") or a file path ending in .json to a scene file.
  std::string resolve(const std::string& nameIndexOrFile);
  /// Loads now: builds the new scene beside the running one, then swaps: clears the scene (objects
  /// kept across loads stay), applies its settings and runs creation hooks. Throws SceneError; on
  /// error the running scene and its settings stay as they were.
  void loadNow(const std::string& nameIndexOrFile);
  /// Builds a scene's objects into the current scene without clearing (tests, additive loads).
  void loadAdditive(const std::string& nameIndexOrFile);
  /// Builds objects from a JSON text (tests): the file name is only used in errors.
  void loadFromText(const std::string& jsonText, const std::string& fileLabel = "<text>");

  /// Scene change at the end of this frame (the last request wins).
  void requestLoad(const std::string& nameOrIndex);
  bool hasPendingLoad() const { return !pending_.empty(); }
  /// Runs a requested load; an error is logged as one line and the running scene goes on.
  void processPendingLoad();
  /// That line, for the scene that asked: set when a requested load failed, cleared by the next
  /// request. The running scene can then say so instead of waiting for a scene that never comes.
  const std::string& failedLoad() const { return failedLoad_; }

  const SceneInfo& active() const { return active_; }

  /// A template by prefab name, loading assets/prefabs/NAME.json the first time. Throws SceneError.
  GameObject& prefab(const std::string& name);

  struct Impl;  ///< loader state shared with the file's builder functions

 private:
  /// Builds a scene text; `replace` swaps it for the running scene once it is complete.
  void build(const std::string& text, const std::string& file, bool replace);

  World& world_;
  std::string assetDir_;
  std::vector<std::string> buildList_;
  bool buildListLoaded_ = false;
  std::string pending_;
  std::string failedLoad_;
  SceneInfo active_;
  std::unique_ptr<Impl> impl_;
};

/// Static access for behaviours.
struct SceneManager {
  static void LoadScene(int buildIndex);
  static void LoadScene(const std::string& name);
  static SceneInfo GetActiveScene();
};

}  // namespace engine
