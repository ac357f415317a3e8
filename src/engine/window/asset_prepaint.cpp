#include "engine/window/asset_prepaint.h"

#include <utility>

#include "engine/window/sound_library.h"
#include "engine/window/texture_library.h"

namespace engine::window {

// Without threads (the browser) nothing is made ahead: painting it all at once would only
// delay the first frame.
#ifdef __EMSCRIPTEN__
AssetPrepaint::AssetPrepaint(NamedAssets named) : named_(std::move(named)) {}
AssetPrepaint::~AssetPrepaint() = default;
#else
AssetPrepaint::AssetPrepaint(NamedAssets named) : named_(std::move(named)), worker_([this] { Run(); }) {}
AssetPrepaint::~AssetPrepaint() {
  stop_ = true;
  worker_.Wait();
}
#endif

void AssetPrepaint::Run() {
  for (const std::string& name : named_.textures) {
    if (stop_) return;
    FindImage(name);
  }
  for (const std::string& name : named_.clips) {
    if (stop_) return;
    FindSound(name);
  }
}

}  // namespace engine::window
