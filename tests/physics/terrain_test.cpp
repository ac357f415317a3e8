// Terrain heights and the heightfield collider.
#include <algorithm>
#include <cmath>

#include "engine/terrain/Terrain.h"
#include "physics/PhysicsFixture.h"

namespace physics_test {
namespace {

// Checks terrain height generation on its own, then the collider built from it in a running world.
// This helper generates a height list from a seed, a roughness and a flat radius without any
// world, so lists can be compared directly. The fixture further down puts a terrain of the same
// size and resolution into a scene, where rays and falling spheres must meet the surface that
// SampleHeight reports.
std::vector<float> heightsOf(int seed, float roughness, float flatRadius) {
  Terrain t;
  t.size = {200, 40, 200};
  t.resolution = 33;
  t.seed = seed;
  t.roughness = roughness;
  t.flatRadius = flatRadius;
  t.ensureHeights();
  return t.heights;
}

TEST(TerrainHeights, GeneratedFromSeedWithAFlatDiscAtTheCentre) {
  std::vector<float> a = heightsOf(7, 0.8f, 40);
  ASSERT_EQ(a.size(), 33u * 33u);
  EXPECT_EQ(a, heightsOf(7, 0.8f, 40));
  EXPECT_NE(a, heightsOf(8, 0.8f, 40));
  EXPECT_TRUE(std::all_of(a.begin(), a.end(), [](float h) { return h >= 0 && h <= 1; }));
  // Guards against a generator that returns all zeros, which would pass the range check and the
  // flat disc check.
  EXPECT_GT(*std::max_element(a.begin(), a.end()), 0.2f);
  // Samples within 40 of the centre (grid step 6.25) are flat at 0.
  for (int j = 0; j < 33; ++j)
    for (int i = 0; i < 33; ++i) {
      // 33 samples span 200 in 32 steps of 6.25, and the centre is at 100. Along the middle row, i
      // = 22 gives 37.5 and is flat, while i = 23 gives 43.75 and is not checked.
      float dx = i * 6.25f - 100, dz = j * 6.25f - 100;
      if (dx * dx + dz * dz <= 40 * 40) {
        EXPECT_EQ(a[j * 33 + i], 0.0f) << i << "," << j;
      }
    }
  std::vector<float> flat = heightsOf(7, 0, 0);
  EXPECT_EQ(*std::max_element(flat.begin(), flat.end()), 0.0f);
  // Listed heights are kept; a grid too large to build is left empty.
  Terrain listed;
  listed.resolution = 2;
  listed.heights = {0, 1, 0, 1};
  listed.ensureHeights();
  EXPECT_EQ(listed.heights, (std::vector<float>{0, 1, 0, 1}));
  EXPECT_EQ(listed.sample(5, -3), 1.0f);  // clamped to the grid: (1, 0)
  Terrain huge;
  // Squared, this is 2^40 samples, too many for a 32-bit count.
  huge.resolution = 1 << 20;
  huge.ensureHeights();
  EXPECT_TRUE(huge.heights.empty());
}

class TerrainTest : public PhysicsTest {
 protected:
  void SetUp() override {
    GameObject* g = object("Ground", {-100, 5, -100});
    terrain = g->AddComponent<Terrain>();
    terrain->size = {200, 40, 200};
    terrain->resolution = 33;
    terrain->seed = 3;
    terrain->roughness = 0.6f;
    terrain->flatRadius = 30;
    // Heights already present are kept, so any generated with default settings when the component
    // was added must go before these settings can take effect.
    terrain->heights.clear();
    terrain->ensureHeights();
    collider = g->AddComponent<TerrainCollider>();
  }
  Terrain* terrain = nullptr;
  TerrainCollider* collider = nullptr;
};

TEST_F(TerrainTest, RaysMeetTheSurfaceAtSampleHeight) {
  for (Vector3 p : {Vector3{0, 0, 0}, Vector3{41.3f, 0, -17.9f}, Vector3{-63, 0, 70.2f}, Vector3{88.8f, 0, 88.8f},
                    Vector3{-12.5f, 0, 56.25f}}) {
    SCOPED_TRACE(p.x);
    RaycastHit hit;
    // Starts above the highest possible surface, 5 + 40 = 45. Most of the points lie between grid
    // samples, so the collider must interpolate as SampleHeight does.
    ASSERT_TRUE(Physics::Raycast({p.x, 200, p.z}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, collider);
    EXPECT_NEAR(hit.point.y, 5 + terrain->SampleHeight(p), 0.01f);
  }
  EXPECT_EQ(terrain->SampleHeight({0, 0, 0}), 0.0f);  // the flat disc
}

TEST_F(TerrainTest, SphereComesToRestOnTheSurface) {
  struct Case {
    const char* name;
    float x, z;
  };
  for (Case c : {Case{"on the flat disc", 5, -8}, Case{"on a slope", 60, 35}}) {
    SCOPED_TRACE(c.name);
    GameObject* g = object(c.name, {c.x, 60, c.z});
    sphere(g, 1.0f);
    Rigidbody* rb = g->AddComponent<Rigidbody>();
    rb->constraints.freezePositionX = rb->constraints.freezePositionZ = true;  // no rolling downhill
    seconds(4);
    // On a plane of slope normal n the centre sits 1 / n.y above the surface point below it.
    Vector3 p{c.x, 0, c.z};
    float h = terrain->SampleHeight(p);
    // The two samples are 1 apart, so their difference is the slope itself, with no division.
    float dx = (terrain->SampleHeight({c.x + 0.5f, 0, c.z}) - terrain->SampleHeight({c.x - 0.5f, 0, c.z}));
    float dz = (terrain->SampleHeight({c.x, 0, c.z + 0.5f}) - terrain->SampleHeight({c.x, 0, c.z - 0.5f}));
    // A slope of 0.75 along x alone gives ny = 1 / 1.25 = 0.8, so the centre rests 1.25 above the
    // surface; on the flat disc it is exactly 1.
    float ny = 1.0f / std::sqrt(dx * dx + dz * dz + 1.0f);
    EXPECT_NEAR(g->transform().position().y, 5 + h + 1.0f / ny, 0.05f);
    EXPECT_LT(rb->velocity().magnitude(), 0.05f);
    world.Destroy(g);
    // Destroy takes effect at the end of a frame, so one is run to clear this sphere before the
    // next case.
    frames(1);
  }
}

}  // namespace
}  // namespace physics_test
