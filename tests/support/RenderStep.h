#pragma once
// A step at the render point of the frame, for tests that stand in for the window's renderer or
// mixer: registered with the world while it lives (it must go before the world does).
#include <functional>
#include <utility>

#include "engine/core/Service.h"
#include "engine/core/World.h"

namespace testing_support {

class RenderStep final : public engine::Service {
 public:
  RenderStep(engine::World& world, std::function<void()> step) : world_(world), step_(std::move(step)) {
    world_.addService(*this);
  }
  ~RenderStep() override { world_.removeService(*this); }
  RenderStep(const RenderStep&) = delete;
  RenderStep& operator=(const RenderStep&) = delete;
  void render(engine::World&) override { step_(); }

 private:
  engine::World& world_;
  std::function<void()> step_;
};

}  // namespace testing_support
