#pragma once
// Paints the pictures and synthesises the clips a scene names, on a thread of its own, ahead of
// their first use: the first frame draws the HUD and starts the engine's sound, and would make
// them itself otherwise. The results are the ones a first use would make.
#include <atomic>

#include "engine/core/Assets.h"
#include "engine/window/start_worker.h"

namespace engine::window {

class AssetPrepaint {
 public:
  explicit AssetPrepaint(NamedAssets named);
  ~AssetPrepaint();  // stops after the asset in hand and waits for it

 private:
  void Run();

  std::atomic<bool> stop_{false};
  NamedAssets named_;
#ifndef __EMSCRIPTEN__
  StartWorker worker_;  // last: starts once the rest is set up
#endif
};

}  // namespace engine::window
