/*
 * Defines the shared registry reference that AIFinderPool::Start fills in.
 */
#include "ai/Corvane.h"

#include "ai/AIFinderPool.h"

namespace CorvaneKit {

engine::Ref<AIFinderPool> Corvane::AIPool;

}  // namespace CorvaneKit
