// Every registered component alone on an object, again with a body and a box collider, and again
// added to a player jet (whose flight, weapons and touch controls then run), with none of the scene
// around it that its behaviour expects. A broken precondition may stop a hook with an error in the
// log; it must never take the process down (run under the sanitizers).
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneLoader.h"
#include "support/TestWorld.h"

using testing_support::TestWorld;

namespace {

enum class Setting { Alone, WithBody, OnPlayerJet };

std::string sceneWith(const std::string& type, Setting setting) {
  std::string comps = R"({"type": ")" + type + R"("})";
  if (setting == Setting::WithBody) {
    // A second body or box on the same object is not what this case is about.
    if (type != "Rigidbody") comps += R"(, {"type": "Rigidbody"})";
    if (type != "BoxCollider") comps += R"(, {"type": "BoxCollider"})";
  }
  return R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 5, -20]},
     "components": [{"type": "Camera"}]},
    {"name": "Subject", )" +
         std::string(setting == Setting::OnPlayerJet ? R"("tag": "Player", "prefab": "PlayerJet", )" : "") +
         R"("transform": {"position": [0, 10, 0]}, "components": [)" + comps + "]}]}";
}

// ~120 frames: idle, then one finger held on each half of the screen (moving), a tap, a key.
void drive(TestWorld& t) {
  auto& in = t.world.input();
  t.frames(10);
  in.fingerDown(0, {1000, 360});
  in.fingerDown(1, {200, 200});
  t.frames(1);
  for (int i = 0; i < 50; ++i) {
    in.fingerMove(0, {1000.0f + 4.0f * static_cast<float>(i), 360.0f - 2.0f * static_cast<float>(i)});
    in.fingerMove(1, {200.0f - 2.0f * static_cast<float>(i), 200.0f + 3.0f * static_cast<float>(i)});
    t.frames(1);
  }
  t.frames(10);  // held still
  in.fingerUp(0);
  in.fingerCancel(1);
  t.frames(10);
  in.tap({640, 360});
  in.keyPress("Escape");
  t.frames(40);
}

const char* settingName(Setting s) {
  switch (s) {
    case Setting::Alone: return "Alone";
    case Setting::WithBody: return "WithBody";
    case Setting::OnPlayerJet: return "OnPlayerJet";
  }
  return "?";
}

struct BareCase {
  std::string type;
  Setting setting;
};
void PrintTo(const BareCase& c, std::ostream* os) { *os << c.type << " " << settingName(c.setting); }

class BareComponent : public ::testing::TestWithParam<BareCase> {};

TEST_P(BareComponent, SurvivesFramesAndTouches) {
  const BareCase& c = GetParam();
  TestWorld t;
  try {
    t.load(sceneWith(c.type, c.setting));
  } catch (const engine::SceneError& e) {
    // Refusing the scene data is the loader's normal failure; the frames still run.
    RecordProperty("load_error", e.what());
  }
  drive(t);
  SUCCEED();
}

std::vector<BareCase> allCases() {
  std::vector<BareCase> out;
  for (const auto& n : engine::Registry::get().names()) {
    for (Setting s : {Setting::Alone, Setting::WithBody, Setting::OnPlayerJet}) out.push_back({n, s});
  }
  return out;
}

INSTANTIATE_TEST_SUITE_P(Registered, BareComponent, ::testing::ValuesIn(allCases()),
                         [](const ::testing::TestParamInfo<BareCase>& i) {
                           std::string name = i.param.type;  // "Ns.Type" → "Ns_Type"
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name + "_" + settingName(i.param.setting);
                         });

}  // namespace
