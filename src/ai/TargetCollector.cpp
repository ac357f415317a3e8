/*
 * Turns the raw pointers of a tag search into references, replacing the whole previous list each
 * time.
 */
#include "ai/TargetCollector.h"

namespace CorvaneKit {

TargetCollector::TargetCollector(const std::string& tag) { SetTarget(tag); }

void TargetCollector::SetTarget(const std::string& tag) {
  engine::GameObject::FindGameObjectsWithTag(tag, found_);
  Targets.assign(found_.begin(), found_.end());
}

}  // namespace CorvaneKit
