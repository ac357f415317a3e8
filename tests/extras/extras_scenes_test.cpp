// The sample scenes of the scene extras, run headless as a player would start them.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

#include "ExtrasCli.h"
#include "engine/assets/ModelFile.h"

using namespace extras_test;

namespace {

// Log lines that say something broke: hook errors, load failures of the extras' own parts.
std::string ErrorLines(const nlohmann::json& report) {
  std::string bad;
  // The report must hold log_counts, since operator[] on a const json cannot add a missing key.
  // Each entry's key is the log line, so a line logged many times is listed once. ERROR counts
  // anywhere in a line, the other texts only at its very start.
  for (auto& [line, n] : report["log_counts"].items())
    if (line.find("ERROR") != std::string::npos || line.find("EFFECTS:") == 0 || line.find("TERRAINMESH: no") == 0 ||
        line.find("FREECAMERA:") == 0)
      bad += line + "\n";
  return bad;
}

}  // namespace

TEST_F(Scratch, EachExtrasSceneRunsTenSecondsWithNoErrorLine) {
  // The scenes run one after another in the same scratch folder and share its data folder;
  // headless removes the old report first, so a run that writes none cannot pass on its
  // predecessor's.
  for (const char* scene : {"EffectsPreview", "MeshCombine", "TerrainMesh", "FreeCamera"}) {
    SCOPED_TRACE(scene);
    RunResult r;
    nlohmann::json report = headless(std::string("--seconds 10 --scene ") + scene, &r);
    // A run without a report comes back as null, and ErrorLines cannot index that. The assertion
    // leaves the whole test, so the remaining scenes are not run.
    ASSERT_FALSE(report.is_null());
    EXPECT_EQ(report["scene"], scene);
    EXPECT_EQ(ErrorLines(report), "");
    // RunGame joins standard error to standard output, so a message on either one fails here.
    EXPECT_EQ(r.out, "") << "the run printed";
  }
}

TEST_F(Scratch, SplashLoadsTheLevelAfterThreeSeconds) {
  // Two separate runs bracket the switch: one stops just before three seconds, the other a second
  // after.
  EXPECT_EQ(headless("--scene Splash --seconds 2.9")["scene"], "Splash");
  EXPECT_EQ(headless("--scene Splash --seconds 4")["scene"], "level");
}

TEST_F(Scratch, MeshCombineDrawsAtMostATenthOfTheMeshesItDrawsUncombined) {
  nlohmann::json on = headless("--scene MeshCombine --seconds 1")["static_batching"];
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before the next run opens it.
  std::ofstream(path("toggle.jsonl")) << R"({"t": 0.5, "press": "ToggleCombine"})" << '\n';
  nlohmann::json off = headless("--scene MeshCombine --seconds 1 --input " + path("toggle.jsonl"))["static_batching"];
  ASSERT_TRUE(on.is_object() && off.is_object());
  EXPECT_EQ(on["batches"][0]["combined"], true);
  EXPECT_EQ(on["batches"][0]["renderers_combined"], 300);
  EXPECT_EQ(off["batches"][0]["combined"], false);
  const int withCombining = on["mesh_draws_per_frame"], without = off["mesh_draws_per_frame"];
  // This floor also keeps the ratio below from passing with nothing drawn: 0 * 10 <= 0 would hold.
  EXPECT_GE(without, 300);
  // Multiplying keeps the comparison in whole numbers: with 300 draws uncombined, at most 30 may
  // remain.
  EXPECT_LE(withCombining * 10, without) << withCombining << " vs " << without;
}

// rfind(text, 0) looks at position 0 only, so a result of 0 means the label starts with the text
// and whatever follows it is free to change.
TEST_F(Scratch, EffectsPreviewStepsByButtonAndKeyAndByItsTimers) {
  // Explosion's timer is its 3 s pool lifetime (+0.5 s pause): by 4 s the second effect shows.
  EXPECT_EQ(headless("--scene EffectsPreview --seconds 1")["ui"]["EffectName"].get<std::string>().rfind("Explosion  1/5", 0), 0u);
  EXPECT_EQ(headless("--scene EffectsPreview --seconds 4")["ui"]["EffectName"].get<std::string>().rfind("ImpactEffect  2/5", 0), 0u);
  std::ofstream(path("steps.jsonl")) << R"({"t": 0.5, "press": "Next"})" << '\n'
                                     << R"({"t": 0.8, "press": "Next"})" << '\n'
                                     << R"({"t": 1.0, "key": "LeftArrow"})" << '\n'
                                     << R"({"t": 1.2, "press": "Previous"})" << '\n'
                                     << R"({"t": 1.4, "press": "Previous"})" << '\n';
  // The run ends well before the 3.5 s at which Explosion would step on by itself.
  const std::string label = headless("--scene EffectsPreview --seconds 1.6 --input " + path("steps.jsonl"))["ui"]["EffectName"];
  EXPECT_EQ(label.rfind("Wreck  5/5", 0), 0u) << label;  // 1 → 3 → 2 → 1 → wraps to 5
}

TEST_F(Scratch, TerrainMeshExportsAGlbThatReadsBackAsTheConvertedMesh) {
  std::ofstream(path("export.jsonl")) << R"({"t": 0.5, "press": "Export"})" << '\n';
  nlohmann::json report = headless("--scene TerrainMesh --seconds 1 --input " + path("export.jsonl"));
  // The export lands under the data folder that headless passes to the game.
  const fs::path glb = dir / "data" / "exports" / "terrain.glb";
  ASSERT_TRUE(fs::exists(glb)) << report["log_counts"].dump();
  const std::string bytes = Slurp(glb);
  engine::assets::MeshArrays m = engine::assets::DecodeGlb({bytes.begin(), bytes.end()}, glb.string());
  EXPECT_EQ(m.VertexCount(), 65u * 65u);  // the scene's terrain: 65 samples a side
  // 65 samples a side leave 64 cells between them, each two triangles of three indices: 24576 in
  // all, over 4225 shared vertices.
  EXPECT_EQ(m.indices.size(), 64u * 64u * 6u);
}

TEST_F(Scratch, FreeCameraFliesOnKeysFasterAfterTheWheelAndTurnsOnADrag) {
  // Forward for one second, three wheel notches up, forward again; then a drag to the right.
  std::ofstream(path("fly.jsonl")) << R"({"t": 0.0, "keydown": "W"})" << '\n'
                                   << R"({"t": 1.0, "keyup": "W"})" << '\n'
                                   << R"({"t": 2.0, "key": "WheelUp"})" << '\n'
                                   << R"({"t": 2.1, "key": "WheelUp"})" << '\n'
                                   << R"({"t": 2.2, "key": "WheelUp"})" << '\n'
                                   << R"({"t": 2.5, "keydown": "W"})" << '\n'
                                   << R"({"t": 3.5, "keyup": "W"})" << '\n'
                                   << R"({"t": 5.0, "down": {"id": 0, "x": 600, "y": 360}})" << '\n'
                                   << R"({"t": 5.1, "move": {"id": 0, "x": 700, "y": 360}})" << '\n'
                                   << R"({"t": 5.2, "up": {"id": 0}})" << '\n';
  headless("--scene sandbox --free-camera --seconds 7 --input " + path("fly.jsonl") + " --trace FreeCamera --trace-out " +
           path("cam.jsonl"));
  std::vector<nlohmann::json> at;  // one line a physics tick, 50 a second
  std::istringstream lines(Slurp(path("cam.jsonl")));
  for (std::string line; std::getline(lines, line);) at.push_back(nlohmann::json::parse(line));
  ASSERT_GE(at.size(), 340u);
  auto distance = [&](size_t from, size_t to) {
    double d = 0;
    for (int k = 0; k < 3; ++k) d += std::pow(at[to]["pos"][k].get<double>() - at[from]["pos"][k].get<double>(), 2);
    return std::sqrt(d);
  };
  // At 50 lines a second these indices are 0, 2 and 4.8 s. Each span holds one full press of W
  // plus the glide after its release, and both end before the drag at 5 s.
  const double first = distance(0, 100), second = distance(100, 240);
  EXPECT_NEAR(first, 60.0, 6.0);                     // 60 m/s for 1 s, eased
  // Each of the three notches multiplies the speed by 1.25, so the second flight covers about 1.95
  // times the first.
  EXPECT_NEAR(second / first, 1.25 * 1.25 * 1.25, 0.15);
  const double yawBefore = at[240]["euler"][1], yawAfter = at[340]["euler"][1];
  // Adding 360 before the remainder handles a turn through north: from 350 to 5 gives -345 + 360 =
  // 15, the expected angle.
  EXPECT_NEAR(std::fmod(yawAfter - yawBefore + 360.0, 360.0), 100 * 0.15, 1.0);  // 100 px at 0.15°/px
}
