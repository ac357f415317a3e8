// Bad scene and prefab data, one case per fault found: every load ends in one printable error line
// naming the file and the JSON path, nothing half-built stays, and nothing crashes. A crash found
// by fuzzing becomes a case here.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Printable.h"
#include "engine/core/Registry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneLoader.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Target component for the bad field values. Its fields cover an integer, a float, an object
// reference and a list of lists, so one type is enough to reach the integer, float, reference and
// nesting checks.
class Gauge : public Behaviour {
 public:
  // These strings are the keys the scene texts use under "fields", and they come back as the last
  // part of the expected error paths. Renaming one means changing the cases too.
  static void Reflect(Fields<Gauge>& f) {
    f.Field("Count", &Gauge::Count);
    f.Field("Speed", &Gauge::Speed);
    f.Field("Shot", &Gauge::Shot);
    f.Field("Values", &Gauge::Values);
  }
  int Count = 1;
  float Speed = 1;
  Ref<GameObject> Shot;
  // Two array levels and then a number: with 150 nested arrays the value at Values/0/0 is still an
  // array, which is why that case expects "expected a number" at exactly that path.
  std::vector<std::vector<float>> Values;
};
CORVANE_COMPONENT(Gauge)

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

/// `depth` objects, each the only child of the one before.
std::string nestedChildren(int depth) {
  // Each level adds an object and an array to the JSON depth, with an empty object innermost.
  // Depth 70 gives 2 + 140 + 1 = 143 JSON levels, inside the bound of 200, so the object bound of
  // 64 is what stops it; depth 10,000 already fails on the JSON bound.
  return R"({"objects":[)" + repeat(R"({"name":"N","children":[)", depth) + "{}" + repeat("]}", depth) + "]}";
}

/// A field value nested `depth` arrays deep.
std::string nestedValue(int depth) {
  // The arrays sit inside six enclosing levels, so 150 of them make 156 and pass the bound of 200,
  // while 100,000 do not.
  return R"({"objects":[{"name":"H","components":[{"type":"Gauge","fields":{"Values":)" + repeat("[", depth) +
         repeat("]", depth) + "}}]}]}";
}

/// Prefabs P0 … Pn-1, each holding the next as its child.
std::map<std::string, std::string> prefabChain(int n) {
  std::map<std::string, std::string> files;
  // The last prefab gets an empty child list, so the chain ends without a missing file or a cycle.
  // With n = 40, P0 to P31 fill the 32 permitted levels and P32 is the first one refused, well
  // before the chain's end.
  for (int i = 0; i < n; ++i)
    files["prefabs/P" + std::to_string(i) + ".json"] =
        R"({"name":"P)" + std::to_string(i) + R"(","children":[)" +
        (i + 1 < n ? R"({"prefab":"P)" + std::to_string(i + 1) + R"("})" : "") + "]}";
  return files;
}

struct Case {
  const char* name;
  std::string scene;                         ///< scenes/case.json
  std::map<std::string, std::string> files;  ///< more files under the asset folder
  std::string file;  ///< the file the error names (under the asset folder): where the load began
  // Empty where the text is refused as JSON, such as a number overflow, bytes that are not UTF-8
  // or nesting past 200 levels, since no place in the scene can be named then.
  std::string path;  ///< its JSON path
  std::string what;  ///< a fragment of the line: for faults inside prefabs, their file and path
};

// The body is spliced in after a comma, so it must be one or more complete object members without
// outer braces, for example "components":[...].
std::string jet(const char* body) { return std::string(R"({"objects":[{"name":"H",)") + body + "}]}"; }

// Several cases come in pairs around a limit, so that the right check answers. 1e400 overflows a
// double and fails while the JSON is read, with no path; 1e39 is a valid double but above the
// float maximum of about 3.4e38, so it fails at the field. An expected fragment with a doubled
// backslash stands for the escaped text in the message, while the path beside it holds the raw
// character.
std::vector<Case> cases() {
  const std::string loopScene = R"({"objects":[{"name":"L","prefab":"Loop"}]})";
  return {
      {"prefab including itself as a child", loopScene,
       {{"prefabs/Loop.json", R"({"name":"Loop","children":[{"name":"Again","prefab":"Loop"}]})"}},
       "scenes/case.json", "/objects/0/prefab", "prefabs/Loop.json: /children/0/prefab: prefab cycle: 'Loop' -> 'Loop'"},
      {"prefab whose root is itself", loopScene, {{"prefabs/Loop.json", R"({"name":"Loop","prefab":"Loop"})"}},
       "scenes/case.json", "/objects/0/prefab", "prefabs/Loop.json: /prefab: prefab cycle: 'Loop' -> 'Loop'"},
      {"two prefabs including each other", R"({"objects":[{"name":"X","prefab":"A"}]})",
       {{"prefabs/A.json", R"({"name":"A","children":[{"prefab":"B"}]})"},
        {"prefabs/B.json", R"({"name":"B","children":[{"prefab":"A"}]})"}},
       "scenes/case.json", "/objects/0/prefab", "prefabs/B.json: /children/0/prefab: prefab cycle: 'A' -> 'B' -> 'A'"},
      {"three prefabs in a ring, closed by a field", R"({"objects":[{"name":"X","prefab":"A"}]})",
       {{"prefabs/A.json", R"({"name":"A","prefab":"B"})"},
        {"prefabs/B.json", R"({"name":"B","prefab":"C"})"},
        {"prefabs/C.json", R"({"name":"C","components":[{"type":"Gauge","fields":{"Shot":"prefab:A"}}]})"}},
       "scenes/case.json", "/objects/0/prefab", "prefab cycle: 'A' -> 'B' -> 'C' -> 'A'"},
      {"prefabs nested past the bound", R"({"objects":[{"name":"X","prefab":"P0"}]})", prefabChain(40),
       "scenes/case.json", "/objects/0/prefab", "prefabs/P32.json: /: prefabs nested deeper than 32 levels: 'P0' -> 'P1'"},
      {"children 10,000 deep", nestedChildren(10000), {}, "scenes/case.json", "", "nested deeper than 200 levels (line 1)"},
      {"objects past the object bound", nestedChildren(70), {}, "scenes/case.json",
       "/objects/0" + repeat("/children/0", 64), "objects nested deeper than 64 levels"},
      {"field value 100,000 deep", nestedValue(100000), {}, "scenes/case.json", "", "nested deeper than 200 levels"},
      {"field value 150 deep (inside the bound)", nestedValue(150), {}, "scenes/case.json",
       "/objects/0/components/0/fields/Values/0/0", "expected a number"},
      {"number beyond double", jet(R"("components":[{"type":"Gauge","fields":{"Speed":1e400}}])"), {},
       "scenes/case.json", "", "bad JSON near line 1: number overflow parsing '1e400'"},
      {"number beyond float", jet(R"("components":[{"type":"Gauge","fields":{"Speed":1e39}}])"), {},
       "scenes/case.json", "/objects/0/components/0/fields/Speed", "within the float range"},
      {"unsigned integer past int64", jet(R"("components":[{"type":"Gauge","fields":{"Count":18446744073709551615}}])"), {},
       "scenes/case.json", "/objects/0/components/0/fields/Count", "expected a 32-bit integer, got 18446744073709551615"},
      {"prefab name too long for the file system", R"({"objects":[{"name":"X","prefab":")" + std::string(300, 'p') + R"("}]})",
       {}, "scenes/case.json", "/objects/0/prefab", "cannot read the prefab"},
      {"key with a newline and an escape", R"({"objects":[{"name":"H","ta\ng\u001b[2J":1}]})", {}, "scenes/case.json",
       "/objects/0/ta\ng\x1b[2J", "unknown key 'ta\\ng\\x1b[2J'"},
      {"type name with a terminal escape", jet(R"("components":[{"type":"Jet\u001b]0;owned\u0007"}])"), {},
       "scenes/case.json", "/objects/0/components/0/type", "unknown component type 'Jet\\x1b]0;owned\\x07'"},
      {"long value cut", jet((R"("components":[{"type":"Gauge","fields":{"Count":")" + std::string(20000, 'z') + R"("}}])").c_str()),
       {}, "scenes/case.json", "/objects/0/components/0/fields/Count", "zzz…"},
      {"bytes that are not UTF-8", jet("\"name\":\"\xff\xfe\""), {}, "scenes/case.json", "", "bad JSON near line 1"},
      {"scale at the float limit", jet(R"("transform":{"scale":[3.4e38,3.4e38,1]})"), {}, "scenes/case.json",
       "/objects/0/transform/scale", "expected a scale from -10000 to 10000 on each axis"},
      {"prefab named by a path", jet(R"("children":[{"prefab":"../scenes/range"}])"), {}, "scenes/case.json",
       "/objects/0/children/0/prefab", "'../scenes/range' is not a prefab name"},
      {"template field named by a path", jet(R"("components":[{"type":"Gauge","fields":{"Shot":"prefab:../scenes/range"}}])"),
       {}, "scenes/case.json", "/objects/0/components/0/fields/Shot", "'../scenes/range' is not a prefab name"},
      {"fixed step of 1e-8 s", R"({"settings":{"fixedDeltaTime":1e-8},"objects":[]})", {}, "scenes/case.json",
       "/settings/fixedDeltaTime", "expected a step from 0.001 to 1 seconds"},
  };
}

// A throwaway asset folder that lives as long as the object. The path depends on the process id
// alone, so two of these must not exist at once in one process.
struct Assets {
  std::filesystem::path root;
  explicit Assets(const std::map<std::string, std::string>& files) {
    root = std::filesystem::temp_directory_path() / ("corvane-bad-data-" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left, so that a stale prefab
    // cannot change a result.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "prefabs");
    std::filesystem::create_directories(root / "scenes");
    // The build list holds one scene, and the play test further down counts on a request for "7"
    // failing.
    std::ofstream(root / "scenes/build.json") << R"(["case"])";
    // Files can go only into the two folders made above, since opening a stream does not create
    // directories. Each stream is a temporary, closed at the end of its statement, so the text is
    // on disk before a load reads it.
    for (auto& [rel, text] : files) std::ofstream(root / rel, std::ios::binary) << text;
  }
  ~Assets() { std::filesystem::remove_all(root); }
};

}  // namespace

TEST(SceneBadData, EveryFaultEndsInOnePrintableLineAndNothingStays) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    auto files = c.files;
    files["scenes/case.json"] = c.scene;
    // Declared before the world, so the world is destroyed first and the folder is removed after
    // it.
    Assets assets(files);
    TestWorld t;
    t.world.scenes().setAssetDir(assets.root.string());
    try {
      t.world.scenes().loadNow("case");
      ADD_FAILURE() << "loaded";
    } catch (const SceneError& e) {
      const std::string line = e.what();
      // The file is the scene even when the fault lies in a prefab; the prefab's own file and path
      // are looked for in the message through c.what.
      EXPECT_EQ(e.file(), (assets.root / c.file).string()) << line;
      EXPECT_EQ(e.jsonPath(), c.path) << line;
      EXPECT_NE(line.find(c.what), std::string::npos) << line;
      // The path from jsonPath() may hold a raw newline or escape character, but the printed line
      // must not.
      EXPECT_FALSE(hasControlCharacters(line)) << line;
      // Bounds the line even for the case whose value is 20,000 characters long.
      EXPECT_LT(line.size(), 1500u) << line;
    }
    EXPECT_TRUE(t.world.objects().empty());
  }
}

TEST(SceneBadData, HugeBuildIndexIsNoSceneRatherThanALibraryError) {
  TestWorld t;
  // One index is merely out of range, one is 2^32, which would become 0 if cut to 32 bits, and one
  // is too large for 64 bits.
  for (const char* index : {"99", "4294967296", "99999999999999999999999999"}) {
    try {
      t.world.scenes().resolve(index);
      ADD_FAILURE() << index;
    } catch (const SceneError& e) {
      // Compares only the first 20 characters of the index and no closing quote, so the message
      // may shorten a long one.
      EXPECT_NE(std::string(e.what()).find("no scene at build index '" + std::string(index).substr(0, 20)), std::string::npos) << e.what();
    }
  }
}

TEST(SceneBadData, AFieldMayNameItsOwnPrefabWhileItLoads) {
  // A shot that spawns more of its kind: a reference, not an inclusion, so no cycle.
  Assets assets({{"prefabs/Cluster.json", R"({"name":"Root","components":[{"type":"Gauge","fields":{"Shot":"prefab:Cluster"}}]})"},
                 {"scenes/case.json", R"({"objects":[{"name":"C","prefab":"Cluster"}]})"}});
  TestWorld t;
  t.world.scenes().setAssetDir(assets.root.string());
  t.world.scenes().loadNow("case");
  GameObject& tpl = t.world.scenes().prefab("Cluster");
  // The data says "Root", but the template takes the name of its file.
  EXPECT_EQ(tpl.name, "Cluster");
  EXPECT_EQ(tpl.GetComponent<Gauge>()->Shot.get(), &tpl);
  EXPECT_EQ(t.find("C")->GetComponent<Gauge>()->Shot.get(), t.find("C"));  // copies map to themselves
}

TEST(SceneBadData, AFailedLoadDuringPlayLeavesTheRunningSceneAndItsSettings) {
  // "broken" puts its gravity and a valid object before the bad tag, so anything applied too early
  // would show. "refers" points at /Old, which exists only in the running scene and must not
  // satisfy a reference in the new one.
  Assets assets({{"scenes/case.json", R"({"settings":{"gravity":[0,-2,0]},"objects":[{"name":"Old"}]})"},
                 {"scenes/broken.json", R"({"settings":{"gravity":[0,-7,0]},"objects":[{"name":"New"},{"name":"Bad","tag":5}]})"},
                 {"scenes/refers.json", R"({"objects":[{"name":"R","components":[{"type":"Gauge","fields":{"Shot":"/Old"}}]}]})"}});
  TestWorld t;
  t.world.scenes().setAssetDir(assets.root.string());
  t.world.scenes().loadNow("case");
  Ref<GameObject> old = t.find("Old");
  for (const char* request : {"broken", "missing", "../case", "7", "refers"}) {
    SCOPED_TRACE(request);
    // Emptied for each request, so the count below covers this request alone.
    t.lines.clear();
    t.world.scenes().requestLoad(request);
    // The second frame shows that a failed request is dropped: a retry would add another line.
    t.frames(2);
    EXPECT_TRUE(old);
    EXPECT_EQ(t.find("New"), nullptr);
    EXPECT_EQ(t.world.scenes().active().name, "case");
    EXPECT_EQ(t.world.physics().gravity(), (Vector3{0, -2, 0}));
    ASSERT_EQ(t.lines.size(), 1u);
    EXPECT_EQ(t.lines[0].rfind("SCENE: cannot load '" + std::string(request) + "': ", 0), 0u) << t.lines[0];
  }
  // A good load then replaces it.
  t.world.scenes().requestLoad("case");
  t.frames(1);
  // The reloaded scene has an object called Old again, but the reference followed the first
  // object, not the name, so it is now empty.
  EXPECT_FALSE(old);
  EXPECT_NE(t.find("Old"), nullptr);
}
