// Physics components from scene data and through cloning.
#include "engine/scene/SceneLoader.h"
#include "engine/terrain/Terrain.h"
#include "physics/PhysicsFixture.h"

namespace physics_test {
namespace {

// Loads a world from JSON and checks that the physics components hold the values written there,
// then drops the loaded crate onto the loaded terrain and clones it. This string is the good
// scene; the second test builds small broken ones, whose load must throw and leave no bodies
// behind. The terrain spans -50 to 50 on x and z, so the crate at x 0, z 0 falls on its flat
// centre.
const char* kScene = R"({"name": "t", "objects": [
  {"name": "Ground", "transform": {"position": [-50, 0, -50]}, "components": [
    {"type": "Terrain", "fields": {"size": [100, 10, 100], "resolution": 17, "seed": 4, "roughness": 0.3,
                                   "flatRadius": 20, "lowColor": [0, 1, 0], "highColor": [1, 1, 1, 1]}},
    {"type": "TerrainCollider"}]},
  {"name": "Crate", "transform": {"position": [0, 4, 0]}, "components": [
    {"type": "Rigidbody", "fields": {"mass": 3, "drag": 0.25, "angularDrag": 1, "useGravity": true,
                                     "isKinematic": false, "freezeRotation": true,
                                     "constraints": {"freezePositionX": true, "freezeRotationY": true}}},
    {"type": "BoxCollider", "fields": {"size": [1, 2, 1], "center": [0, 1, 0]}},
    {"type": "SphereCollider", "enabled": false, "fields": {"radius": 2, "isTrigger": true}},
    {"type": "CapsuleCollider", "fields": {"radius": 0.2, "height": 3, "direction": 2, "center": [0, 1, 0]}}]}
]})";

TEST_F(PhysicsTest, ComponentsAndFieldsLoadFromSceneData) {
  world.scenes().loadFromText(kScene, "physics.json");
  GameObject* c = world.Find("Crate");
  ASSERT_NE(c, nullptr);
  auto* rb = c->GetComponent<Rigidbody>();
  ASSERT_NE(rb, nullptr);
  EXPECT_EQ(rb->mass, 3);
  EXPECT_EQ(rb->drag, 0.25f);
  EXPECT_EQ(rb->angularDrag, 1);
  EXPECT_TRUE(rb->freezeRotation);
  EXPECT_TRUE(rb->constraints.freezePositionX);
  EXPECT_TRUE(rb->constraints.freezeRotationY);
  // The scene sets only two of the constraint flags; one it does not list stays false.
  EXPECT_FALSE(rb->constraints.freezePositionY);
  auto* b = c->GetComponent<BoxCollider>();
  EXPECT_EQ(b->size, Vector3(1, 2, 1));
  EXPECT_EQ(b->center, Vector3(0, 1, 0));
  auto* s = c->GetComponent<SphereCollider>();
  // This value sits beside the component's "fields" in the JSON, not among them, so it is read
  // separately from the radius and trigger flag.
  EXPECT_FALSE(s->enabled);
  EXPECT_TRUE(s->isTrigger);
  EXPECT_EQ(s->radius, 2);
  auto* cap = c->GetComponent<CapsuleCollider>();
  // The landing below depends on this too: upright, the capsule would reach 1.5 below its centre
  // at 1, so to -0.5, and hold the crate up before the box touched.
  EXPECT_EQ(cap->direction, 2);
  EXPECT_EQ(cap->height, 3);
  auto* t = world.Find("Ground")->GetComponent<Terrain>();
  EXPECT_EQ(t->resolution, 17);
  EXPECT_EQ(t->heights.size(), 17u * 17u);  // generated when it entered the scene
  EXPECT_EQ(t->highColor.a, 1);

  // The crate lands on the terrain's flat centre: its box bottom (centre 1 above the origin, 2 tall)
  // sits at the object's origin.
  seconds(2);
  EXPECT_NEAR(c->transform().position().y, 0.0f, 0.03f);
  // A clone carries every field and has a body of its own.
  GameObject* copy = world.Instantiate(*c, {20, 30, 20}, Quaternion::identity());
  EXPECT_EQ(copy->GetComponent<Rigidbody>()->mass, 3);
  EXPECT_TRUE(copy->GetComponent<Rigidbody>()->constraints.freezePositionX);
  EXPECT_EQ(copy->GetComponent<BoxCollider>()->size, Vector3(1, 2, 1));
  EXPECT_FALSE(copy->GetComponent<SphereCollider>()->enabled);
  // Counted straight after cloning, with no step between: the crate and its copy. The terrain has
  // a collider but no Rigidbody and adds nothing.
  EXPECT_EQ(world.physics().bodyCount(), 2);
}

// Each case wraps its component list in a one-object scene and loads it into a fresh world, so the
// body count at the end belongs to that case alone.
TEST_F(PhysicsTest, BadPhysicsDataStopsTheLoad) {
  struct Case {
    const char* components;
    const char* inMessage;  // both must appear in the error
    const char* alsoInMessage;
  };
  const Case cases[] = {
      {R"([{"type": "BoxCollider", "fields": {"extent": 1}}])", "extent", "size"},  // names the known fields
      {R"([{"type": "Rigidbody", "fields": {"constraints": {"freezeX": true}}}])", "freezeX", "freezeRotationZ"},
      {R"([{"type": "Rigidbody", "fields": {"constraints": {"freezePositionX": 1}}}])", "constraints/freezePositionX", "true or false"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.components);
    World w;
    std::string text = std::string(R"({"name": "t", "objects": [{"name": "A", "components": )") + c.components + "}]}";
    try {
      w.scenes().loadFromText(text, "bad.json");
      // Not fatal, so the body count below is still checked when a bad scene loads.
      ADD_FAILURE() << "loaded";
    } catch (const SceneError& e) {
      EXPECT_EQ(e.file(), "bad.json");
      EXPECT_NE(std::string(e.what()).find(c.inMessage), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.alsoInMessage), std::string::npos) << e.what();
    }
    // Two of the cases fail inside a Rigidbody's own fields, and even that component must not
    // leave a body behind.
    EXPECT_EQ(w.physics().bodyCount(), 0);
  }
}

}  // namespace
}  // namespace physics_test
