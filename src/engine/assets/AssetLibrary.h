#pragma once
// The asset folder's content by name: which models, pictures and sounds exist (the folder's
// assets.json lists them with their flags; a file's name is its asset name unless the entry says
// "file"), the sky looks (config/skies.json, the first one the default), and the decoded files,
// each read once and kept. Names the list lacks are unknown: nothing to draw or hear.
//
// One library per asset folder, kept for the process; the scene loader makes its run's folder the
// current one. Lookups are safe from any thread.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetSource.h"
#include "engine/assets/AssetUse.h"
#include "engine/assets/ImageFile.h"
#include "engine/assets/ModelFile.h"
#include "engine/assets/SoundFile.h"

namespace engine::assets {

struct SkyLookData {
  std::string name;
  float top[3], horizon[3], ground[3];  // sky colours: zenith, horizon, haze below the horizon
  float sunDirection[3];                // the way the light travels
  float sunColor[3];
  float sunIntensity;
  float ambientSky[3], ambientGround[3];
  float stars = 0;  // star field brightness; 0 draws none
};

class AssetLibrary {
 public:
  explicit AssetLibrary(std::string root);

  /// The library of the current run's asset folder.
  static AssetLibrary& current();
  /// The library of a folder, made on first use.
  static AssetLibrary& at(const std::string& root);
  static void setCurrentRoot(const std::string& root);

  const AssetSource& source() const { return source_; }

  /// Reads and checks the files of the names `use` lists (each name once per library): throws
  /// AssetError for the first missing, empty or damaged one, or for a bad assets.json.
  void require(const AssetUse& use);

  // Lookups for drawing and playing: nullptr / false for an unknown name. A bad file found here
  // (one no scene named) is told once on stderr and then treated as unknown.
  const Image* image(std::string_view name);
  bool imageSize(std::string_view name, int* width, int* height);
  /// Lets go of a picture's pixels once the GPU holds a copy of its own (its size stays known):
  /// pointers image() gave for it are then invalid, and the next image() decodes it again.
  void releaseImage(std::string_view name);
  const SoundClip* sound(std::string_view name);
  bool soundSeconds(std::string_view name, float* seconds);
  /// Whether the model is drawn glowing (tracers): its "glow" flag.
  bool modelGlows(std::string_view name);
  /// Read afresh each time: the renderer uploads a model and drops it.
  std::optional<MeshArrays> model(std::string_view name);

  /// The names assets.json lists, in name order (throws AssetError for a bad list).
  std::vector<std::string> modelNames();
  std::vector<std::string> textureNames();
  std::vector<std::string> soundNames();

  /// The sky looks, the default first; empty when the folder has none.
  const std::vector<SkyLookData>& skies();
  /// The look by name; the default for an unknown name; nullptr when there are no looks.
  const SkyLookData* sky(std::string_view name);

  // The same lookups, throwing AssetError instead of telling.
  const std::vector<SkyLookData>& skiesOrThrow();
  const Image& imageOrThrow(const std::string& name);
  const SoundClip& soundOrThrow(const std::string& name);

 private:
  struct Entry {
    std::string file;  // relative to the root
    bool flag = false;  // models: glow; textures: repeat; sounds: loop
  };
  struct Manifest {
    std::map<std::string, Entry, std::less<>> models, textures, sounds;
  };
  const Manifest& manifest();  // with mutex_ held
  const Entry* find(const std::map<std::string, Entry, std::less<>>& kind, std::string_view name) const;
  void loadSkies();  // with mutex_ held
  template <class F>
  auto told(std::string_view name, F f) -> decltype(f());

  AssetSource source_;
  std::recursive_mutex mutex_;
  std::optional<Manifest> manifest_;
  std::optional<std::vector<SkyLookData>> skies_;
  std::map<std::string, std::unique_ptr<Image>, std::less<>> images_;
  std::map<std::string, std::pair<int, int>, std::less<>> sizes_;
  std::map<std::string, std::unique_ptr<SoundClip>, std::less<>> sounds_;
  std::map<std::string, float, std::less<>> seconds_;
  std::set<std::string, std::less<>> checkedModels_;
  std::set<std::string, std::less<>> failed_;  // told once, unknown since
};

}  // namespace engine::assets
