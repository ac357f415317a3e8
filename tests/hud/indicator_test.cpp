// The target indicator and the cockpit display: crosshair placement, which targets get markers
// and where, the view mode from the cockpit cameras, and what the cockpit display turns with the roll.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/visual/Camera.h"
#include "HudTestKit.h"
#include "engine/physics/Rigidbody.h"
#include "hud/Indicator.h"
#include "hud/ModernIndicator.h"

using namespace CorvaneKit;
using engine::GuiCommand;
using engine::Vector3;
using hud_test::textures;
using testing_support::TestWorld;

namespace {

// The player's aircraft at the origin, nose along +z, with a chase camera 10 units behind.
std::string scene(const std::string& indicatorType, const std::string& fields, const std::string& extra = "") {
  return R"({"objects":[
    {"name":"Cam","tag":"MainCamera","transform":{"position":[0,0,-10]},"components":[{"type":"Camera"}]},
    {"name":"Jet","tag":"Player","components":[{"type":"Rigidbody","fields":{"useGravity":false}},
      {"type":"FlightSystem","enabled":false},{"type":")" +
         indicatorType + R"(","fields":)" + fields + R"(}]})" + extra + "]}";
}

const std::string kMarkers = R"({"TargetTag":["Enemy"],"NavTexture":["t32"],"Crosshair":"t33","Crosshair_in":"t16"})";

struct Sky {
  TestWorld t;
  Indicator* ind = nullptr;
  Sky(int w, int h, const std::string& json, const char* type = "Indicator") : t(w, h) {
    hud_test::registerSizes();
    t.load(json);
    ind = t.find("Jet")->GetComponent<Indicator>();
    (void)type;
  }
  void target(Vector3 at) {
    engine::GameObject* g = t.world.CreateObject("Target");
    g->setTag("Enemy");
    g->transform().setPosition(at);
  }
};

}  // namespace

TEST(Indicator, CrosshairSitsOnTheScreenCentreByIntegerHalves) {
  Sky s(1920, 1080, scene("Indicator", kMarkers));
  s.t.frames(1);
  auto cross = textures(s.t, "t33");
  ASSERT_EQ(cross.size(), 1u);
  EXPECT_EQ(cross[0].rect, engine::Rect(944, 524, 33, 33));
  EXPECT_NEAR(cross[0].color.a, 0.7f, 1e-6);

  // The offset shifts it (x right, y down); the markers are drawn even without a crosshair.
  s.ind->CrosshairOffset = {10, -4};
  s.t.frames(1);
  EXPECT_EQ(textures(s.t, "t33")[0].rect, engine::Rect(954, 520, 33, 33));
  s.ind->Crosshair = {};
  s.target({0, 0, 300});
  s.t.frames(1);
  EXPECT_TRUE(textures(s.t, "t33").empty());
  EXPECT_EQ(textures(s.t, "t32").size(), 1u);
}

TEST(Indicator, MarkerIsCentredOnTheTargetsProjection) {
  Sky s(1920, 1080, scene("Indicator", kMarkers));
  s.t.frames(1);
  // A target that the chase camera projects to (100, 50), bottom-left origin.
  auto* cam = s.t.find("Cam")->GetComponent<engine::Camera>();
  Vector3 at = cam->ScreenToWorldPoint({100, 50, 400});
  s.target(at);
  s.t.find("Jet")->transform().LookAt(at, Vector3::up());  // so the nose test passes
  s.t.frames(1);
  auto marks = textures(s.t, "t32");
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_NEAR(marks[0].rect.x, 84, 1e-2);
  EXPECT_NEAR(marks[0].rect.y, 1014, 1e-2);
  EXPECT_EQ(marks[0].rect.width, 32);
}

TEST(Indicator, MarkersOnlyWithinSightAndAheadOfTheNose) {
  struct Case {
    const char* what;
    Vector3 at;
    bool marked;
  };
  const float rad46 = 46 * 3.14159265f / 180, rad44 = 44 * 3.14159265f / 180;
  const Case cases[] = {
      {"799 ahead", {0, 0, 799}, true},
      {"800 ahead", {0, 0, 800}, false},
      {"44 degrees off the nose", {100 * std::sin(rad44), 0, 100 * std::cos(rad44)}, true},
      {"46 degrees off the nose", {100 * std::sin(rad46), 0, 100 * std::cos(rad46)}, false},
      {"behind", {0, 0, -300}, false},
  };
  for (const Case& c : cases) {
    Sky s(1920, 1080, scene("Indicator", kMarkers));
    s.target(c.at);
    // The camera looks straight at the target, so only the nose test can refuse it.
    engine::GameObject* cam = s.t.find("Cam");
    cam->transform().setPosition({0, 0, 0});
    cam->transform().LookAt(c.at, Vector3::up());
    if (c.at.z < 0) cam->transform().setPosition({0, 0, -400});
    s.t.frames(1);
    EXPECT_EQ(textures(s.t, "t32").size(), c.marked ? 1u : 0u) << c.what;
  }
}

TEST(Indicator, NoCameraDrawsTheCrosshairButNoMarkers) {
  Sky s(1280, 720, R"({"objects":[{"name":"Jet","components":[{"type":"Indicator","fields":)" + kMarkers + "}]}]}");
  s.target({0, 0, 100});
  s.t.frames(1);
  EXPECT_EQ(textures(s.t, "t33").size(), 1u);
  EXPECT_TRUE(textures(s.t, "t32").empty());
}

TEST(Indicator, ViewModeFollowsThePrimaryCockpitCamera) {
  const std::string cams = R"(,{"name":"A","components":[{"type":"Camera","fields":{"enabled":false}}]},
    {"name":"B","components":[{"type":"Camera","fields":{"enabled":false}}]})";
  Sky s(1280, 720, scene("Indicator", R"({"TargetTag":["Enemy"],"NavTexture":["t32"],"Crosshair":"t33","Crosshair_in":"t16",
       "CockpitCamera":["/A","/B"],"PrimaryCameraIndex":1})", cams));
  s.t.frames(1);
  EXPECT_EQ(s.ind->Mode, NavMode::Third);
  s.t.find("B")->GetComponent<engine::Camera>()->setEnabled(true);
  s.t.frames(1);
  EXPECT_EQ(s.ind->Mode, NavMode::Cockpit);
  // The cockpit crosshair takes its own offset.
  s.ind->CrosshairOffset_in = {0, 30};
  s.t.frames(1);
  EXPECT_EQ(textures(s.t, "t16").at(0).rect, engine::Rect(632, 382, 16, 16));
  EXPECT_TRUE(textures(s.t, "t33").empty());

  s.ind->PrimaryCameraIndex = 5;
  s.t.frames(1);
  EXPECT_EQ(s.ind->Mode, NavMode::Third);

  // None draws nothing at all (set by hand between the tick and a pass of its own).
  s.ind->Mode = NavMode::None;
  s.t.world.gui().begin(1280, 720, {});
  s.ind->OnGUI();
  EXPECT_TRUE(textures(s.t, "t33").empty());
  EXPECT_TRUE(textures(s.t, "t16").empty());
}

TEST(Indicator, CockpitCamerasComeFromTheHierarchyWhenNoneAreGiven) {
  hud_test::registerSizes();
  TestWorld t;
  t.load(R"({"objects":[{"name":"Jet","components":[{"type":"Indicator"}],"children":[
    {"name":"Seat","components":[{"type":"Camera"}]},{"name":"Tail","components":[{"type":"Camera","fields":{"enabled":false}}]}]}]})");
  auto* ind = t.find("Jet")->GetComponent<Indicator>();
  ASSERT_EQ(ind->CockpitCamera.size(), 2u);
  EXPECT_EQ(ind->CockpitCamera[0].get(), t.find("Jet/Seat")->GetComponent<engine::Camera>());
  t.frames(1);
  EXPECT_EQ(ind->Mode, NavMode::Cockpit);
}

TEST(Indicator, SwitchedOffCameraIsNotUsedForProjection) {
  // The chase camera goes off and a cockpit camera tagged as main comes on: the markers must
  // follow the camera that shows the scene.
  Sky s(1280, 720, scene("Indicator", kMarkers,
                         R"(,{"name":"Seat","tag":"MainCamera","transform":{"position":[0,0,0]},"components":[{"type":"Camera","fields":{"enabled":false}}]})"));
  s.t.frames(1);
  EXPECT_EQ(s.ind->CurrentCamera.get(), s.t.find("Cam")->GetComponent<engine::Camera>());
  s.t.find("Cam")->GetComponent<engine::Camera>()->setEnabled(false);
  s.t.find("Seat")->GetComponent<engine::Camera>()->setEnabled(true);
  s.t.frames(1);
  EXPECT_EQ(s.ind->CurrentCamera.get(), s.t.find("Seat")->GetComponent<engine::Camera>());
}

namespace {
const std::string kModern = R"({"TargetTag":["Enemy"],"NavTexture":["t32"],"Crosshair":"t33","Crosshair_in":"t16",
  "CrosshairOffset":[5,0],"CrosshairOffset_in":[0,99],"HlineTexture":"bar","HlineStepTexture":"ladder"})";
const std::string kSeat = R"(,{"name":"Seat","components":[{"type":"Camera"}]})";
}  // namespace

TEST(ModernIndicator, ThirdPersonViewDrawsNothing) {
  Sky s(1280, 720, scene("ModernIndicator", kModern));
  s.target({0, 0, 100});
  s.t.frames(1);
  for (const GuiCommand& c : s.t.world.gui().commands())
    EXPECT_TRUE(c.kind == GuiCommand::Kind::Color) << "drew " << c.texture.name << c.text;
}

TEST(ModernIndicator, HorizonAndLadderRollAboutTheCentreWhileTheRestStaysUpright) {
  Sky s(1920, 1080, scene("ModernIndicator", kModern, kSeat));
  s.ind->CockpitCamera = {s.t.find("Seat")->GetComponent<engine::Camera>()};
  engine::GameObject* jet = s.t.find("Jet");
  jet->transform().setPosition({0, 250, 0});
  jet->transform().setEulerAngles({0, 0, 30});
  s.t.find("Cam")->transform().setPosition({0, 250, -10});
  s.target(jet->transform().position() + jet->transform().forward() * 300);
  // No physics steps at time scale 0: the body keeps the velocity given here.
  s.t.world.time.timeScale = 0;
  jet->GetComponent<engine::Rigidbody>()->setVelocity({0, 0, 123.4567f});
  s.t.frames(1);
  ASSERT_EQ(s.ind->Mode, NavMode::Cockpit);

  const engine::Vector2 centre{960, 540};
  auto bar = textures(s.t, "bar"), ladder = textures(s.t, "ladder");
  ASSERT_EQ(bar.size(), 1u);
  ASSERT_EQ(ladder.size(), 1u);
  EXPECT_EQ(bar[0].rect, engine::Rect(704, 532, 512, 16));
  EXPECT_NEAR(hud_test::turnAbout(bar[0].matrix, centre), 30, 1e-3);
  EXPECT_NEAR(hud_test::turnAbout(ladder[0].matrix, centre), 30, 1e-3);
  // Five repeats over 400 pixels, scrolled one repeat per 100 units of height.
  EXPECT_EQ(ladder[0].rect, engine::Rect(928, 340, 64, 400));
  ASSERT_TRUE(ladder[0].hasTexCoords);
  EXPECT_EQ(ladder[0].texCoords.x, 1);
  EXPECT_NEAR(ladder[0].texCoords.y, 2.5f, 1e-5);
  EXPECT_EQ(ladder[0].texCoords.width, 1);
  EXPECT_EQ(ladder[0].texCoords.height, 5);
  EXPECT_EQ(ladder[0].color, engine::Color(0, 1, 0, 1));

  // The cockpit crosshair takes the third-person offset; it, the marker and the speed stay upright.
  auto cross = textures(s.t, "t16"), marks = textures(s.t, "t32");
  ASSERT_EQ(cross.size(), 1u);
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(cross[0].rect, engine::Rect(957, 532, 16, 16));
  EXPECT_TRUE(hud_test::isIdentity(cross[0].matrix));
  EXPECT_TRUE(hud_test::isIdentity(marks[0].matrix));
  const GuiCommand* speed = hud_test::labelled(s.t, "123.4567");
  ASSERT_NE(speed, nullptr);
  EXPECT_EQ(speed->rect, engine::Rect(790, 390, 400, 30));
  EXPECT_TRUE(hud_test::isIdentity(speed->matrix));
  EXPECT_EQ(speed->style.alignment, engine::TextAnchor::UpperLeft);
}
