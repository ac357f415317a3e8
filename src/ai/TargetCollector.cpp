/*
 * Rebuilds a tag's target list from a new search, replacing the old entries as a whole.
 */
#include "ai/TargetCollector.h"

namespace CorvaneKit {

TargetCollector::TargetCollector(const std::string& tag) { SetTarget(tag); }

void TargetCollector::SetTarget(const std::string& tag) {
  std::vector<engine::GameObject*> found = engine::GameObject::FindGameObjectsWithTag(tag);
  Targets.assign(found.begin(), found.end());
}

}  // namespace CorvaneKit
