// Readings from outside (sensor, touch screen, clock, scripts, behaviours setting time) are
// clamped or refused at the engine's edge with a log line, so no NaN or absurd value gets in.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include <sstream>

#include "engine/core/Printable.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "harness/InputScript.h"
#include "harness/Trace.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {
// These feed the limits from outside the number range. NaN compares unequal even to itself, so the
// tests look for its effect (a kept value, a log line, a JSON null) and not for NaN.
constexpr float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();
}  // namespace

// Each case first feeds a good reading, then the one under test, so a refused reading shows as
// (0.1, 0.2, 0.3) still standing. Clamping works per axis: (3.4e38, 0, -1) becomes (16, 0, -1).
// One non-finite axis drops all three.
TEST(EdgeLimits, TiltIsClampedTo16gAndNonFiniteTiltIsIgnored) {
  struct Case {
    Vector3 fed, seen;
    const char* line;  ///< logged, or nullptr
  } cases[] = {
      {{0, 0.7f, -0.7f}, {0, 0.7f, -0.7f}, nullptr},
      {{3.4e38f, 0, -1}, {16, 0, -1}, "INPUT: tilt beyond 16 g is clamped to 16 g"},
      {{0, -40, 0}, {0, -16, 0}, "INPUT: tilt beyond 16 g is clamped to 16 g"},
      {{kNaN, 0, 0}, {0.1f, 0.2f, 0.3f}, "INPUT: ignored tilt that is not a finite number; the last reading stays"},
      {{0, -kInf, 0}, {0.1f, 0.2f, 0.3f}, "INPUT: ignored tilt that is not a finite number; the last reading stays"},
  };
  for (const Case& c : cases) {
    // A fresh world per case keeps the line count to that case alone.
    TestWorld t;
    t.world.input().setAcceleration({0.1f, 0.2f, 0.3f});
    t.world.input().setAcceleration(c.fed);
    EXPECT_EQ(t.world.input().acceleration(), c.seen);
    EXPECT_EQ(t.lines.size(), c.line ? 1u : 0u);
    // EXPECT_EQ above does not stop the test, so the emptiness check keeps lines[0] from reading
    // an empty list.
    if (c.line && !t.lines.empty()) {
      EXPECT_EQ(t.lines[0], c.line);
    }
  }
}

// Four positions are refused here: finger 0, the tap, the click and the later move of finger 2.
// Finger 2's first position is off the scale on both axes, yet gives one clamp line.
TEST(EdgeLimits, TouchesOffTheScaleAreClampedAndNonFiniteOnesNeverArrive) {
  TestWorld t;
  InputState& in = t.world.input();
  in.fingerDown(0, {kNaN, 10});
  in.tap({10, kInf}, 1);
  in.click({kNaN, kNaN});
  in.fingerDown(2, {1e30f, -1e30f});
  t.frames(1);
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touch(0).fingerId, 2);
  EXPECT_EQ(in.touch(0).position, (Vector2{kMaxTouchPixels, -kMaxTouchPixels}));
  EXPECT_TRUE(in.clicks().empty());
  // The good y of 0 is dropped along with the NaN x, so the touch stays where it was.
  in.fingerMove(2, {kNaN, 0});
  t.frames(1);
  EXPECT_EQ(in.touch(0).position, (Vector2{kMaxTouchPixels, -kMaxTouchPixels}));
  EXPECT_EQ(t.logCount("INPUT: ignored a touch or pointer position that is not a finite number"), 4);
  EXPECT_EQ(t.logCount("INPUT: a touch or pointer position beyond 65536 px is clamped"), 1);
}

// The four bad deltas leave both clocks at 0, so the 1e30 frame starts from zero and unscaledTime
// shows the cut delta itself.
TEST(EdgeLimits, FrameDeltasThatAreNotTimeCountAsZeroAndLongOnesAsOneSecond) {
  TestWorld t;
  for (double d : {std::nan(""), -1.0, -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()})
    t.world.frame(d);
  EXPECT_EQ(t.world.time.time, 0.0);
  EXPECT_EQ(t.world.time.unscaledTime, 0.0);
  EXPECT_EQ(t.logCount("TIME: a frame delta that is not a finite, non-negative number counts as 0 s"), 4);
  t.world.frame(1e30);
  EXPECT_DOUBLE_EQ(t.world.time.unscaledTime, 1.0);
  EXPECT_EQ(t.logCount("TIME: a frame delta over 1 s is cut to 1 s"), 1);
  // One second's steps at most (capped further by the slow-frame limit), not 10^31 of them.
  EXPECT_LE(t.world.time.fixedStepCount, 50);
}

// The time scale is pulled into its range (1e9 to the maximum, -3 to 0), while a bad fixed step is
// refused and the old one stays. The static Time calls act on the world made here, which is why
// its log has their lines.
TEST(EdgeLimits, TimeScaleAndFixedStepSetByBehavioursStayWithinTheirRanges) {
  TestWorld t;
  Time::setTimeScale(kNaN);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  Time::setTimeScale(1e9f);
  EXPECT_EQ(Time::timeScale(), kMaxTimeScale);
  Time::setTimeScale(-3);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  // Six values, six refusals: 5 s is over the upper bound, 1e-8 s under the lower one, and the
  // rest are zero, negative or not finite.
  for (float dt : {1e-8f, 0.0f, -0.02f, 5.0f, kNaN, kInf}) Time::setFixedDeltaTime(dt);
  EXPECT_EQ(Time::fixedDeltaTime(), 0.02f);
  EXPECT_EQ(t.logCount("TIME: refused a fixed step outside 0.001 to 1 s; the step stays"), 6);
  Time::setFixedDeltaTime(0.005f);
  EXPECT_EQ(Time::fixedDeltaTime(), 0.005f);
}

TEST(EdgeLimits, BadInputScriptLinesGiveOnePrintableLine) {
  struct Case {
    // The bad line is put second in the script, hence "in.jsonl:2". The second string is only the
    // start of the expected message, as the JSON parser's own wording follows in some cases. The
    // ids 2^64 - 1 and 2^32 would turn into -1 and 0 if cut to 32 bits, so they must be refused
    // before narrowing.
    std::string line, what;
  } cases[] = {
      {R"({"t": 1, "tilt": [1e400, 0, 0]})", "in.jsonl:2: bad JSON: number overflow parsing '1e400'"},
      {R"({"t": 1e400, "key": "A"})", "in.jsonl:2: bad JSON: number overflow"},
      {R"({"t": 1, "down": {"id": 18446744073709551615, "x": 1, "y": 2}})", "in.jsonl:2: down: expected a 32-bit integer finger id"},
      {R"({"t": 1, "up": {"id": 4294967296}})", "in.jsonl:2: up: expected a 32-bit integer finger id"},
      {"{\"t\": 1, \"wig\\u001b[2Jgle\": 1}", "in.jsonl:2: unknown event 'wig\\x1b[2Jgle'"},
      {"{\"t\": 1, \"key\": \"A\"\x1b[2J}", "in.jsonl:2: bad JSON: "},
      {std::string(50, '[') + std::string(50, ']'), "in.jsonl:2: nested deeper than 8 levels"},
  };
  for (const Case& c : cases) {
    try {
      InputScript::parse("{\"t\": 0, \"key\": \"Escape\"}\n" + c.line + "\n", "in.jsonl");
      // Reached only when parse accepts the line.
      ADD_FAILURE() << c.line;
    } catch (const std::runtime_error& e) {
      // rfind from position 0 can match only at the start, so a result of 0 means the message has
      // the expected prefix.
      EXPECT_EQ(std::string(e.what()).rfind(c.what, 0), 0u) << e.what();
      EXPECT_FALSE(hasControlCharacters(e.what())) << e.what();
    }
  }
}

// 1e300 fits a double but not a float. Were it to become infinity on the way, the input would
// ignore the whole reading, so the clamped 16 shows the range was applied first.
TEST(EdgeLimits, ScriptValuesBeyondTheFloatRangeReachTheInputClamped) {
  TestWorld t;
  InputScript s = InputScript::parse(R"({"t": 0, "tilt": [1e300, -1e300, 0.5]})"
                                     "\n"
                                     R"({"t": 0, "down": {"id": 3, "x": 1e300, "y": 5}})",
                                     "in.jsonl");
  s.feed(0, t.world.input(), 720);
  t.frames(1);
  EXPECT_EQ(t.world.input().acceleration(), (Vector3{kMaxTiltG, -kMaxTiltG, 0.5f}));
  ASSERT_EQ(t.world.input().touchCount(), 1);
  EXPECT_EQ(t.world.input().touch(0).position, (Vector2{kMaxTouchPixels, 5}));
}

// A line break or escape byte in an object's name is written as visible text, so one write gives
// one log line.
TEST(EdgeLimits, LogLinesStayOneLine) {
  TestWorld t;
  t.world.log.write("ERROR: Holder.Update on 'evil\n\x1b[2Jname': boom");
  ASSERT_EQ(t.lines.size(), 1u);
  EXPECT_EQ(t.lines[0], "ERROR: Holder.Update on 'evil\\n\\x1b[2Jname': boom");
}

// JSON has no NaN or infinity, and parse would throw on them; each such coordinate is written as
// null while its finite neighbour keeps its number.
TEST(EdgeLimits, TraceLinesStayJsonWhenAValueIsNotFinite) {
  TestWorld t;
  t.load(R"({"objects":[{"name":"Crate"}]})");
  t.find("Crate")->transform().setPosition({kNaN, 1, kInf});
  std::ostringstream out;
  Trace({"Crate"}, out).write(t.world);
  const auto j = nlohmann::json::parse(out.str());
  EXPECT_TRUE(j["pos"][0].is_null());
  EXPECT_EQ(j["pos"][1], 1.0);
  EXPECT_TRUE(j["pos"][2].is_null());
}
