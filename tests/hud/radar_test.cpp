// The radar: where the square sits for each alignment, where blips land and how big they are at a
// map scale, the range and circle tests, and which parts turn in north-up and heading-up maps.
#include <gtest/gtest.h>

#include "HudTestKit.h"
#include "engine/gui/Gui.h"
#include "hud/RadarSystem.h"

using Tolmcomponent::Alignment;
using Tolmcomponent::RadarSystem;
using engine::GuiCommand;
using engine::Vector2;
using engine::Vector3;
using hud_test::textures;
using testing_support::TestWorld;

namespace {

// Loads a scene with one jet whose RadarSystem takes its fields from JSON text, runs a frame, then
// checks the radar's own fields or the GUI textures drawn in that frame. Tests set up the radar,
// the jet's pose and tagged enemies first, because corners and blips are only worked out during
// the frame. Textures are picked out by name: t32 for blips, t16 for the background, t24 for the
// compass. Expected pixels are measured from the square's centre, with y growing downward.
struct Radar {
  TestWorld t;
  RadarSystem* radar = nullptr;
  // The text in fields is pasted in unquoted, so it must be a complete JSON object, braces
  // included.
  explicit Radar(const std::string& fields, int w = 1920, int h = 1080) : t(w, h) {
    hud_test::registerSizes();
    t.load(R"({"objects":[{"name":"Jet","components":[{"type":"RadarSystem","fields":)" + fields + "}]}]}");
    radar = t.find("Jet")->GetComponent<RadarSystem>();
  }
  void enemy(Vector3 at) {
    engine::GameObject* g = t.world.CreateObject("Enemy");
    g->setTag("Enemy");
    g->transform().setPosition(at);
  }
  // Meaningful only after a frame, which is when the radar works out its corner.
  Vector2 centre() const { return {radar->position().x + radar->Size / 2, radar->position().y + radar->Size / 2}; }
};

// A fragment without braces: callers add the opening brace before it, and a comma before further
// fields.
const char* kBlips = R"("EnemyTag":["Enemy"],"Navtexture":["t32"])";

}  // namespace

TEST(RadarSystem, SquareCornerByAlignment) {
  struct Case {
    Alignment a;
    Vector2 corner;
  };
  // The expected corners follow from a 1920 by 1080 screen and a 400-pixel square: right is 1920 -
  // 400 = 1520, bottom is 1080 - 400 = 680, and the middle is 1520 / 2 = 760.
  const Case cases[] = {
      {Alignment::None, {0, 0}},          {Alignment::LeftTop, {0, 0}},      {Alignment::RightTop, {1520, 0}},
      {Alignment::LeftBot, {0, 680}},     {Alignment::RightBot, {1520, 680}}, {Alignment::MiddleTop, {760, 400}},
      {Alignment::MiddleBot, {760, 680}},
  };
  for (const Case& c : cases) {
    Radar r("{}");
    r.radar->PositionAlignment = c.a;
    r.t.frames(1);
    EXPECT_EQ(r.radar->position(), c.corner) << static_cast<int>(c.a);
  }
  // The offset adds to the aligned corner; an unknown alignment keeps the last corner.
  Radar r(R"({"PositionAlignment":2,"PositionOffset":[-10,5]})");
  // Alignment 2 gives the corner (1520, 0), and the offset (-10, 5) moves it to (1510, 5).
  r.t.frames(1);
  EXPECT_EQ(r.radar->position(), Vector2(1510, 5));
  r.radar->PositionAlignment = static_cast<Alignment>(9);
  // Clearing the offset shows that the whole last position is kept, old offset included: x stays
  // 1510 and does not return to 1520.
  r.radar->PositionOffset = {0, 0};
  r.t.frames(1);
  EXPECT_EQ(r.radar->position(), Vector2(1510, 5));
}

TEST(RadarSystem, BlipPositionAndSizeFollowTheMapScale) {
  struct Case {
    float scale;
    Vector2 fromCentre;  // pixels, y down
    float size;
  };
  // The enemy is 50 east and 30 north, and north is up, hence -30. Scale 2 divides both offset and
  // size by 2, giving (25, -15) and 16 pixels. Scale 0.5 doubles the offset to (100, -60), but the
  // blip stays at 32, because zooming in does not enlarge it.
  const Case cases[] = {{1, {50, -30}, 32}, {2, {25, -15}, 16}, {0.5f, {100, -60}, 32}};
  for (const Case& c : cases) {
    Radar r(std::string("{") + kBlips + R"(,"Size":400,"Distance":300})");
    r.radar->Scale = c.scale;
    r.t.find("Jet")->transform().setPosition({100, 40, 200});
    r.enemy({150, 40, 230});  // 50 east, 30 north
    r.t.frames(1);
    auto blips = textures(r.t, "t32");
    ASSERT_EQ(blips.size(), 1u) << c.scale;
    const engine::Rect& b = blips[0].rect;
    EXPECT_FLOAT_EQ(b.width, c.size);
    EXPECT_FLOAT_EQ(b.x + b.width / 2 - r.centre().x, c.fromCentre.x) << c.scale;
    EXPECT_FLOAT_EQ(b.y + b.height / 2 - r.centre().y, c.fromCentre.y) << c.scale;
  }
}

TEST(RadarSystem, RangeIsMeasuredIn3DAndBlipsStayWhollyInsideTheCircle) {
  struct Case {
    const char* what;
    std::string fields;
    Vector3 enemy;
    bool shown;
  };
  // The first two enemies sit right above the jet, at the map's centre, so only the height can put
  // them out of range. The last two are within range 300, and the circle's radius of 200 decides:
  // 185 + 16 = 201 crosses it, 183 + 16 = 199 does not.
  const Case cases[] = {
      {"99 above, range 100", R"("Distance":100)", {0, 99, 0}, true},
      {"101 above, range 100", R"("Distance":100)", {0, 101, 0}, false},
      {"185 east, 32-pixel blip", R"("Distance":300)", {185, 0, 0}, false},
      {"183 east, 32-pixel blip", R"("Distance":300)", {183, 0, 0}, true},
  };
  for (const Case& c : cases) {
    Radar r(std::string("{") + kBlips + R"(,"Size":400,)" + c.fields + "}");
    r.enemy(c.enemy);
    r.t.frames(1);
    EXPECT_EQ(textures(r.t, "t32").size(), c.shown ? 1u : 0u) << c.what;
  }
}

TEST(RadarSystem, NonPositiveScaleBecomesOneAtTheNextFrameTick) {
  Radar r(R"({"Scale":-3})");
  // Loading keeps the value as written; the correction belongs to the frame.
  EXPECT_EQ(r.radar->Scale, -3);
  r.t.frames(1);
  EXPECT_EQ(r.radar->Scale, 1);
}

TEST(RadarSystem, NorthUpTurnsTheCompassAndHeadingUpTurnsTheBlips) {
  for (bool headingUp : {false, true}) {
    Radar r(std::string("{") + kBlips + R"(,"NavCompass":"t24","NavBG":"t16","Alpha":0.4,"ColorMult":[1,0.5,0.25,0.9]})");
    r.radar->MapRotation = headingUp;
    // A yaw of 90 degrees faces the jet east, so heading-up turns the map by -90 and north-up
    // turns the compass by 90.
    r.t.find("Jet")->transform().setEulerAngles({0, 90, 0});
    r.enemy({20, 0, 20});
    r.t.frames(1);
    const Vector2 c = r.centre();
    auto blip = textures(r.t, "t32"), bg = textures(r.t, "t16"), compass = textures(r.t, "t24");
    ASSERT_EQ(blip.size(), 1u);
    ASSERT_EQ(compass.size(), 1u);
    ASSERT_EQ(bg.size(), 1u);
    EXPECT_NEAR(hud_test::turnAbout(blip[0].matrix, c), headingUp ? -90 : 0, 1e-3) << headingUp;
    EXPECT_NEAR(hud_test::turnAbout(bg[0].matrix, c), headingUp ? -90 : 0, 1e-3) << headingUp;
    EXPECT_NEAR(hud_test::turnAbout(compass[0].matrix, c), headingUp ? 0 : 90, 1e-3) << headingUp;
    // The compass is centred in floating point; the background covers the square over the blips.
    EXPECT_EQ(compass[0].rect, engine::Rect(188, 188, 24, 24));
    EXPECT_EQ(bg[0].rect, engine::Rect(0, 0, 400, 400));
    // Red, green and blue come from ColorMult, but the alpha is Alpha's 0.4, not the 0.9 in
    // ColorMult.
    EXPECT_EQ(blip[0].color, engine::Color(1, 0.5f, 0.25f, 0.4f));
    // Nothing after the radar's pass inherits its turn.
    EXPECT_TRUE(hud_test::isIdentity(r.t.world.gui().matrix())) << headingUp;
  }
}
