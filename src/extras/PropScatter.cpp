/*
 * Awake walks through the count once and builds each prop as a child with its own mesh renderer.
 * Meshes are dealt in turn, while position, heading and size come from one private seeded source.
 * The draws follow a fixed order of radius, angle, heading and scale, so adding or moving one
 * changes the layout that a seed gives.
 */
#include "extras/PropScatter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/visual/MeshRenderer.h"

namespace extras {

void PropScatter::Reflect(engine::Fields<PropScatter>& f) {
  f.Field("Meshes", &PropScatter::Meshes);
  f.Field("Colors", &PropScatter::Colors);
  f.Field("Count", &PropScatter::Count);
  f.Field("InnerRadius", &PropScatter::InnerRadius);
  f.Field("OuterRadius", &PropScatter::OuterRadius);
  f.Field("MinScale", &PropScatter::MinScale);
  f.Field("MaxScale", &PropScatter::MaxScale);
  f.Field("Seed", &PropScatter::Seed);
}

void PropScatter::Awake() {
  // An empty list would also make the modulo below divide by zero.
  if (Meshes.empty()) return;
  // A source of its own: placing props draws nothing from the run's random stream.
  engine::RandomSource random(static_cast<uint64_t>(static_cast<uint32_t>(Seed)));
  engine::World& world = engine::World::require();
  const int count = std::clamp(Count, 0, 20000);
  // An outer radius below the inner one is raised to it, which puts the props on a circle.
  const float inner = std::max(0.0f, InnerRadius), outer = std::max(inner, OuterRadius);
  for (int i = 0; i < count; ++i) {
    const size_t kind = static_cast<size_t>(i) % Meshes.size();
    engine::GameObject* g = world.CreateObject(Meshes[kind] + " " + std::to_string(i), &transform());
    // Even over the ring's area, not crowded at its middle.
    const float r = std::sqrt(random.range(inner * inner, outer * outer));
    const float a = random.range(0.0f, 6.2831853f);
    g->transform().setLocalPosition({r * std::cos(a), 0, r * std::sin(a)});
    g->transform().setLocalRotation(engine::Quaternion::Euler(0, random.range(0.0f, 360.0f), 0));
    const float s = random.range(MinScale, MaxScale);
    g->transform().setLocalScale({s, s, s});
    auto* mr = g->AddComponent<engine::MeshRenderer>();
    mr->mesh = Meshes[kind];
    // Colours pair with meshes by index; a mesh beyond the list keeps the renderer's own colour.
    if (kind < Colors.size()) mr->color = Colors[kind];
  }
}

CORVANE_COMPONENT(PropScatter)

}  // namespace extras
