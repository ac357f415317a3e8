#pragma once
// One tag's cached search result inside the target registry.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace CorvaneKit {

class TargetCollector {
 public:
  /// Runs the tag search at once; not marked requested.
  explicit TargetCollector(const std::string& tag);
  /// Runs the tag search again and replaces Targets.
  void SetTarget(const std::string& tag);

  /// Snapshot of the last search: entries destroyed since read as absent, newcomers are missing.
  std::vector<engine::Ref<engine::GameObject>> Targets;
  /// Requested since the registry's last refresh.
  bool IsActive = false;

 private:
  std::vector<engine::GameObject*> found_;  ///< the search's list, kept between searches
};

}  // namespace CorvaneKit
