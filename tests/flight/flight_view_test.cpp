/*
 * Drives FlightView, CameraSway and the CameraRig prefab in small worlds loaded from inline JSON,
 * and checks which cameras are enabled and where they end up. Rig builds a scene with a chosen
 * number of extra cameras and keeps the FlightView; the FlightView tests then switch cameras or
 * run frames on it, while the sway and prefab tests load scenes of their own. Several expected
 * positions are worked out from the step length and the scene's coordinates, so changing either
 * means redoing those numbers.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/Audio.h"
#include "engine/visual/Camera.h"
#include "flight/CameraSway.h"
#include "flight/FlightView.h"
#include "support/TestWorld.h"

using CorvaneKit::FlightView;
using engine::Vector3;

namespace {

struct Rig {
  testing_support::TestWorld t;
  FlightView* view = nullptr;
  /// `cameras` extra camera objects listed in the rig; `objects` more scene JSON.
  explicit Rig(int cameras, const std::string& rigFields = "", const std::string& objects = "") {
    std::string list, camObjs;
    for (int i = 1; i <= cameras; ++i) {
      list += std::string(i > 1 ? "," : "") + "\"/Cam" + std::to_string(i) + "\"";
      // The extra cameras and listeners start disabled. The comma that ends each object is valid
      // because the Rig object follows.
      camObjs += R"({"name":"Cam)" + std::to_string(i) +
                 R"(","components":[{"type":"Camera","fields":{"enabled":false}},{"type":"AudioListener","fields":{"enabled":false}}]},)";
    }
    // rigFields holds bare key and value pairs without braces; a comma goes in front only when
    // there are some, which keeps the JSON valid.
    std::string fields = R"("Cameras":[)" + list + "]" + (rigFields.empty() ? "" : "," + rigFields);
    t.load(R"({"objects":[)" + camObjs + objects +
           R"({"name":"Rig","components":[{"type":"Camera"},{"type":"AudioListener"},{"type":"FlightView","fields":{)" +
           fields + "}}]}]}");
    view = t.find("Rig")->GetComponent<FlightView>();
  }
  // A destroyed entry tests as null and is skipped, so the count can fall to 0.
  int enabledCameras() const {
    int n = 0;
    for (auto& e : view->Cameras)
      if (e && e->GetComponent<engine::Camera>()->enabled) ++n;
    return n;
  }
  int enabledListeners() const {
    int n = 0;
    for (auto& e : view->Cameras)
      if (e && e->GetComponent<engine::AudioListener>()->enabled) ++n;
    return n;
  }
  bool cameraOn(engine::GameObject* g) const { return g->GetComponent<engine::Camera>()->enabled; }
};

// The rig is in the list even when the scene names no cameras. With one entry the switch wraps
// from 0 to 0 and must leave that camera enabled.
TEST(FlightView, AnEmptyListHoldsOnlyTheRigAndSwitchingKeepsIt) {
  Rig r(0);
  ASSERT_EQ(r.view->Cameras.size(), 1u);
  EXPECT_EQ(r.view->Cameras[0].get(), r.t.find("Rig"));
  r.view->SwitchCameras();
  EXPECT_EQ(r.view->currentIndex(), 0);
  EXPECT_TRUE(r.cameraOn(r.t.find("Rig")));
}

TEST(FlightView, SwitchingCyclesAndKeepsExactlyOneCameraAndListener) {
  Rig r(3);
  ASSERT_EQ(r.view->Cameras.size(), 4u);  // three scene cameras, then the rig
  // The fourth switch wraps from index 3 to 0, and the fifth shows that the cycle goes on from
  // there.
  for (int expected : {1, 2, 3, 0, 1}) {
    r.view->SwitchCameras();
    EXPECT_EQ(r.view->currentIndex(), expected);
    EXPECT_EQ(r.enabledCameras(), 1);
    EXPECT_LE(r.enabledListeners(), 1);
    EXPECT_TRUE(r.cameraOn(r.view->Cameras[static_cast<size_t>(expected)].get()));
  }
}

TEST(FlightView, SwitchingOntoADestroyedEntryFallsBackToTheRigNextFrame) {
  Rig r(2);
  engine::Destroy(r.t.find("Cam1"));
  r.t.frames(1);
  r.view->SwitchCameras();  // onto the destroyed entry 0? no: index 1 = Cam2
  r.view->SwitchCameras();  // index 2 = the rig
  r.view->SwitchCameras();  // index 0 = Cam1, gone
  EXPECT_EQ(r.view->currentIndex(), 0);
  // The selected entry is gone and the camera used before it is off, so none is on until the next
  // frame runs the fallback.
  EXPECT_EQ(r.enabledCameras(), 0);
  r.t.frames(1);
  EXPECT_TRUE(r.cameraOn(r.t.find("Rig")));
  EXPECT_TRUE(r.t.find("Rig")->GetComponent<engine::AudioListener>()->enabled);
}

TEST(FlightView, WithoutTargetOrPlayerTheRigNeverMoves) {
  Rig r(0);
  r.t.find("Rig")->transform().setPosition({3, 4, 5});
  r.t.seconds(1);
  EXPECT_EQ(r.t.find("Rig")->transform().position(), (Vector3{3, 4, 5}));
}

TEST(FlightView, FindsThePlayerMarkerAndAimsAheadOfItsNose) {
  Rig r(0, "", R"({"name":"Player","transform":{"position":[0,100,0]},"components":[{"type":"PlayerManager"}]},)");
  r.t.frames(1);
  ASSERT_EQ(r.view->Target.get(), r.t.find("Player"));
  r.t.seconds(2);
  const engine::Transform& rig = r.t.find("Rig")->transform();
  // Looks at the point 10 ahead of the nose.
  const Vector3 look = (Vector3{0, 100, 10} - rig.position()).normalized();
  // Both vectors have unit length, so a dot product within 1e-4 of 1 allows less than one degree
  // of error.
  EXPECT_NEAR(Vector3::Dot(rig.forward(), look), 1, 1e-4);
  // Closes on the chase point 10 × (0, 0.5, −1) from the aircraft; the pull shrinks with the
  // distance (factor Δ × d × 0.5), so the gap falls off like 1 / (0.5 t).
  const float d2 = Vector3::Distance(rig.position(), {0, 105, -10});
  // At 2 s the formula gives a gap near 1 / (0.5 × 2) = 1. At 4 s it gives 0.5, about half of d2,
  // which fits under the 0.6 × d2 bound below.
  EXPECT_LT(d2, 1.2f);
  r.t.seconds(2);
  EXPECT_LT(Vector3::Distance(rig.position(), {0, 105, -10}), d2 * 0.6f);
}

TEST(FlightView, FarBehindItJumpsOntoTheChasePointNearItClosesGradually) {
  for (float start : {-500.0f, -50.0f}) {
    Rig r(0, R"("Target":"/Target")", R"({"name":"Target"},)");
    engine::Transform& rig = r.t.find("Rig")->transform();
    rig.setPosition({0, 0, start});
    r.t.world.frame(0.02);  // one physics tick
    // After one tick the chase direction is 0.1 × (0, 0.5, −1), so the chase point is (0, 0.5, −1).
    const Vector3 chase{0, 0.5f, -1};
    // From −500, d is about 499 and 0.02 × 499 × 0.5 = 4.99 is cut to 1, a full jump. From −50, d
    // is about 49 and f is 0.49, so the rig covers almost half the way.
    const float d = Vector3::Distance(chase, {0, 0, start});
    const float f = std::min(1.0f, 0.02f * d * 0.5f);
    EXPECT_NEAR(Vector3::Distance(rig.position(), Vector3::Lerp({0, 0, start}, chase, f)), 0, 1e-3) << start;
    if (start == -500.0f) {
      EXPECT_NEAR(Vector3::Distance(rig.position(), chase), 0, 1e-3);
    }
  }
}

TEST(CameraSway, WithoutParentTheCameraKeepsItsPose) {
  testing_support::TestWorld t;
  t.load(R"({"objects":[{"name":"Cam","transform":{"position":[1,2,3],"euler":[10,20,0]},"components":[{"type":"CameraSway"}]}]})");
  engine::Transform& cam = t.find("Cam")->transform();
  const engine::Quaternion r0 = cam.rotation();
  t.seconds(1);
  EXPECT_EQ(cam.position(), (Vector3{1, 2, 3}));
  EXPECT_EQ(cam.rotation(), r0);
}

TEST(CameraSway, ParentWithoutBodySwaysByTheStepAlongXAndFollowsVerticalMotion) {
  testing_support::TestWorld t;
  t.load(R"({"objects":[{"name":"Jet","children":[{"name":"Cam","transform":{"position":[0,1,-2]},
    "components":[{"type":"CameraSway"}]}]}]})");
  engine::Transform& jet = t.find("Jet")->transform();
  engine::Transform& cam = t.find("Jet/Cam")->transform();
  t.world.frame(0.02);
  // Parent at the origin, no body: X = Δ, Z = 0, no parent motion.
  EXPECT_NEAR(cam.localPosition().x, 10 * 0.02f * 0.02f, 1e-6);
  EXPECT_NEAR(cam.localPosition().y, 1, 1e-6);
  EXPECT_NEAR(cam.localPosition().z, -2, 1e-6);
  jet.setPosition({0, 0.5f, 0});  // rose half a unit during the tick
  t.world.frame(0.02);
  // A rise of 0.5 adds 10 × 0.5 × 0.02 = 0.1, so y is 1.1. The next tick expects 1.2, not 1.3: the
  // offset is measured from the loaded local position and does not add up over ticks.
  EXPECT_NEAR(cam.localPosition().y, 1 + 10 * 0.5f * 0.02f, 1e-5);
  jet.setPosition({0, 10.5f, 0});  // a jump is clamped to length 1
  t.world.frame(0.02);
  EXPECT_NEAR(cam.localPosition().y, 1 + 10 * 1.0f * 0.02f, 1e-5);
}

}  // namespace

namespace {

TEST(CameraRigPrefab, ChasesThePlayerAndIsTheMainCamera) {
  testing_support::TestWorld t;
  t.load(R"({"objects":[
    {"name":"Player","transform":{"position":[0,120,0]},"components":[{"type":"PlayerManager"}]},
    {"name":"CameraRig","prefab":"CameraRig","transform":{"position":[0,125,-12]}}]})");
  t.seconds(1);
  engine::GameObject* rig = t.find("CameraRig");
  EXPECT_EQ(engine::Camera::main(), rig->GetComponent<engine::Camera>());
  EXPECT_EQ(rig->GetComponent<FlightView>()->Target.get(), t.find("Player"));
  // The chase point is (0, 120, 0) + 10 × (0, 0.5, −1) = (0, 125, −10); the rig is loaded 2 units
  // behind it.
  EXPECT_LT(Vector3::Distance(rig->transform().position(), {0, 125, -10}), 2.5f);
}

}  // namespace
