// Recordings: a run's input written as an input script and played back to the same result.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "ExtrasCli.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "harness/InputRecorder.h"
#include "harness/InputScript.h"

using namespace extras_test;

namespace {

// One frame's touches, keys and tilt as text, for comparing two input states frame by frame.
std::string Describe(const engine::InputState& in) {
  std::ostringstream s;
  for (const engine::Touch& t : in.touches())
    s << "touch " << t.position.x << "," << t.position.y << " phase " << static_cast<int>(t.phase) << "; ";
  for (const char* k : {"Space", "W", "Escape"})
    s << k << (in.key(k) ? " held" : "") << (in.keyDownThisFrame(k) ? " down" : "") << "; ";
  s << "buttons " << in.buttonUp("Fire") << " clicks " << in.clicks().size() << " tilt " << in.acceleration().x << ","
    << in.acceleration().y << "," << in.acceleration().z;
  return s.str();
}

}  // namespace

TEST_F(Scratch, ABotsDogfightRecordedAndReplayedWithoutTheBotTracesThePlayerByteForByte) {
  const std::string rec = path("fight.jsonl"), a = path("a.jsonl"), b = path("b.jsonl");
  headless("--scene dogfight --seconds 30 --seed 7 --bot chase --record " + rec + " --trace Player --trace-out " + a);
  const std::string recording = Slurp(rec);
  ASSERT_EQ(recording.rfind("# corvane recording {", 0), 0u) << recording.substr(0, 200);
  const std::string header = recording.substr(0, recording.find('\n'));
  EXPECT_NE(header.find("\"scene\":\"dogfight\""), std::string::npos) << header;
  EXPECT_NE(header.find("\"seed\":7"), std::string::npos) << header;
  EXPECT_GT(std::count(recording.begin(), recording.end(), '\n'), 100) << "the bot's fingers were not recorded";

  // No scene, seed or bot given: the recording's header sets them up.
  nlohmann::json replay = headless("--seconds 30 --input " + rec + " --trace Player --trace-out " + b);
  EXPECT_EQ(replay["scene"], "dogfight");
  const std::string traceA = Slurp(a), traceB = Slurp(b);
  ASSERT_GT(traceA.size(), 1000u);
  EXPECT_TRUE(traceA == traceB) << "the replay's trace differs from the recorded run's";
}

TEST_F(Scratch, RecordingRefusesToOverwriteItsOwnScriptAndAnUnwritableFile) {
  RunResult r = RunGame("--headless --seconds 1 --input " + path("x.jsonl") + " --record " + path("x.jsonl"));
  EXPECT_EQ(r.code, 2) << r.out;
  r = RunGame("--headless --seconds 1 --data-dir " + path("data") + " --record " + path("no/such/folder/x.jsonl"));
  EXPECT_EQ(r.code, 2) << r.out;
  EXPECT_NE(r.out.find("cannot write the recording"), std::string::npos) << r.out;
}

// What a window run feeds (device fingers from the input state's ids, taps, tilt set every frame,
// keys, on-screen buttons) comes back frame by frame when the recording is played into a fresh input state.
TEST(InputRecorder, DevicesTapsTiltAndKeysReplayFrameByFrame) {
  const auto file = std::filesystem::temp_directory_path() / ("corvane-recorder-" + std::to_string(::getpid()) + ".jsonl");
  engine::World world;
  engine::InputState& live = world.input();
  std::vector<std::string> seen;
  {
    engine::InputRecorder rec(file.string(), {"sandbox", 3, 1280, 720, std::nullopt, ""});
    live.setObserver(&rec);
    double now = 0;
    auto frame = [&](auto feed) {
      now += 1.0 / 60.0;
      feed();
      rec.flush(now);
      live.beginFrame();
      seen.push_back(Describe(live));
    };
    int mouse = -1;
    frame([&] { mouse = live.takeFingerId(); live.fingerDown(mouse, {100, 200}); live.setAcceleration({0, 0.5f, -0.8f}); });
    frame([&] { live.fingerMove(mouse, {130, 210}); live.setAcceleration({0, 0.5f, -0.8f}); live.keyDown("W"); });
    frame([&] { live.keyPress("Space"); live.fingerUp(mouse); live.freeFingerId(mouse); });
    frame([&] { live.tap({600, 300}); });
    frame([&] { live.buttonReleased("Fire"); live.setAcceleration({0.1f, 0.4f, -0.9f}); live.keyUp("W"); });
    frame([] {});
    frame([] {});
    live.setObserver(nullptr);
  }
  const std::string text = Slurp(file);
  std::filesystem::remove(file);
  // Tilt held for two frames is one line; the device finger keeps clear of the tap's finger 0.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 11) << text;
  EXPECT_NE(text.find("\"id\":1000"), std::string::npos) << text;

  engine::InputScript script = engine::InputScript::parse(text, "recording");
  engine::World replayWorld;
  engine::InputState& replay = replayWorld.input();
  double now = 0;
  for (size_t i = 0; i < seen.size(); ++i) {
    now += 1.0 / 60.0;
    script.feed(now, replayWorld);
    replay.beginFrame();
    EXPECT_EQ(Describe(replay), seen[i]) << "frame " << i + 1;
  }
}
