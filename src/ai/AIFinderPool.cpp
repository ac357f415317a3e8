/*
 * Serves tag searches from a cache: a request returns the stored list and marks it, and the next
 * Update searches again only for marked tags. A consumer has to keep asking to keep its list
 * fresh.
 */
#include "ai/AIFinderPool.h"

#include "ai/Corvane.h"

namespace CorvaneKit {

void AIFinderPool::Reflect(engine::Fields<AIFinderPool>& f) {
  f.Field("TargetTypeCount", &AIFinderPool::TargetTypeCount);
}

TargetCollector* AIFinderPool::FindTargetTag(const std::string& tag) {
  auto it = TargetList.find(tag);
  if (it != TargetList.end()) {
    if (!it->second) return nullptr;
    it->second->IsActive = true;
    return it->second.get();
  }
  // The constructor searches at once but leaves IsActive false, so Update skips this tag until it
  // is requested again.
  TargetList.emplace(tag, std::make_unique<TargetCollector>(tag));
  return nullptr;
}

void AIFinderPool::Start() { Corvane::AIPool = this; }

void AIFinderPool::Update() {
  // Only tags asked for since the last refresh are searched again; the rest keep their snapshot.
  int count = 0;
  for (auto& [tag, collector] : TargetList) {
    if (!collector || !collector->IsActive) continue;
    collector->SetTarget(tag);
    collector->IsActive = false;
    ++count;
  }
  if (count > TargetTypeCount) TargetTypeCount = count;
}

CORVANE_COMPONENT(AIFinderPool)

}  // namespace CorvaneKit
