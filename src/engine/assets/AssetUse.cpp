/*
 * Sends recorded names to the AssetUse of the thread's innermost live recorder; with no recorder,
 * or for an empty name, nothing is stored.
 */
#include "engine/assets/AssetUse.h"

namespace engine::assets {

namespace {
thread_local AssetUse* t_use = nullptr;

void add(std::vector<std::string> AssetUse::*list, const std::string& name) {
  if (t_use && !name.empty()) (t_use->*list).push_back(name);
}
}  // namespace

// Keeps the displaced target for the destructor, so nested recorders must end in reverse order.
AssetUseRecorder::AssetUseRecorder(AssetUse& into) : previous_(t_use) { t_use = &into; }
AssetUseRecorder::~AssetUseRecorder() { t_use = previous_; }

void AssetUseRecorder::texture(const std::string& name) { add(&AssetUse::textures, name); }
void AssetUseRecorder::sound(const std::string& name) { add(&AssetUse::sounds, name); }
void AssetUseRecorder::model(const std::string& name) { add(&AssetUse::models, name); }

}  // namespace engine::assets
