/*
 * Feeds parsed scripts straight into an InputState, with no world running, to check when touches
 * and tilt arrive, and checks that parse refuses malformed lines.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/input/Input.h"
#include "harness/InputScript.h"

using namespace engine;

TEST(InputScript, EventsApplyAtTheFirstFrameThatReachesTheirTime) {
  auto s = InputScript::parse(
      "{\"t\": 0.1, \"down\": {\"id\": 0, \"x\": 1000, \"y\": 360}}\n"
      "# comment\n"
      "{\"t\": 1.0, \"tilt\": [0.0, 0.7, -0.7]}\n",
      "x");
  InputState in;
  s.feed(0.05, in, 720);
  in.beginFrame();
  EXPECT_EQ(in.touchCount(), 0);
  s.feed(6.0 / 60.0, in, 720);  // frame 6 reaches 0.1 s
  // The touch is counted after feed and then beginFrame, so the test keeps that order for both
  // checks.
  in.beginFrame();
  EXPECT_EQ(in.touchCount(), 1);
  s.feed(1.0, in, 720);
  EXPECT_NEAR(in.acceleration().y, 0.7f, 1e-6f);
  EXPECT_TRUE(s.finished());
}

TEST(InputScript, BadLinesAreRejectedWithTheirLineNumber) {
  const char* bad[] = {"{\"down\": {\"x\": 1, \"y\": 2}}", "{\"t\": 1, \"tilt\": [1, 2]}", "{\"t\": 1}",
                       "{\"t\": 1, \"key\": \"A\", \"button\": \"B\"}", "[1, 2]", "{\"t\": -1, \"key\": \"A\"}"};
  for (const char* line : bad) {
    try {
      // A valid first line puts the bad one second, so the f.jsonl:2: prefix proves that lines are
      // counted from one.
      InputScript::parse(std::string("{\"t\": 0, \"key\": \"Escape\"}\n") + line + "\n", "f.jsonl");
      ADD_FAILURE() << line;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()).rfind("f.jsonl:2:", 0), 0u) << e.what();
    }
  }
}
