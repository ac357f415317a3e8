#pragma once
// The target registry: consumers share one tag search per requested tag per frame tick.
#include <map>
#include <memory>
#include <string>

#include "ai/TargetCollector.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Registry.h"

namespace CorvaneKit {

class AIFinderPool : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<AIFinderPool>& f);

  /// The collector for `tag`, marked requested; nullptr on the first request of a tag, which only
  /// registers it (its search runs at once, so the next request already has a list).
  TargetCollector* FindTargetTag(const std::string& tag);

  /// One collector per tag ever requested in this scene; entries are never removed.
  std::map<std::string, std::unique_ptr<TargetCollector>> TargetList;
  /// Most tag lists refreshed in one frame tick so far (a statistic for designers).
  int TargetTypeCount = 0;

  void Start() override;
  void Update() override;
};

}  // namespace CorvaneKit
