// Scene data: building, prefab instances and overrides, path references, and the one-line errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/AssetRoot.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Registry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneLoader.h"
#include "engine/visual/RenderSettings.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Has a field for each kind of value these tests write: numbers, strings, a vector, references to
// objects and components, lists of them, and a prefab template. It is also the base of
// LateRegistered, which checks inherited fields.
class Holder : public Behaviour {
 public:
  // The order matters: the unknown-field message lists the known names in it, and a test below
  // expects that list to begin with "Count, Speed".
  static void Reflect(Fields<Holder>& f) {
    f.Field("Count", &Holder::Count);
    f.Field("Speed", &Holder::Speed);
    f.Field("Tags", &Holder::Tags);
    f.Field("Target", &Holder::Target);
    f.Field("Points", &Holder::Points);
    f.Field("Offset", &Holder::Offset);
    f.Field("Template", &Holder::Template);
    f.Field("Peer", &Holder::Peer);
  }
  int Count = 1;
  float Speed = 2;
  std::vector<std::string> Tags;
  // A path with a leading slash starts at the scene's root, as in "/Target"; one without starts at
  // the object holding the component, as in "Nose".
  Ref<GameObject> Target;
  std::vector<Ref<Transform>> Points;
  Vector3 Offset;
  // Set with "prefab:Shot", which yields the prefab's template and not an object in the scene.
  Ref<GameObject> Template;
  // A component reference is written as the path of the object that carries it, so "/H" gives the
  // Holder on H.
  Ref<Holder> Peer;
};
CORVANE_COMPONENT(Holder)

class AssetHolder : public Behaviour {
 public:
  static void Reflect(Fields<AssetHolder>& f) {
    f.Field("Icon", &AssetHolder::Icon);
    f.Field("Frames", &AssetHolder::Frames);
    f.Field("Sound", &AssetHolder::Sound);
  }
  Texture Icon;
  // The list may contain null, and the asset test puts one between two names.
  std::vector<Texture> Frames;
  AudioClip Sound;
};
CORVANE_COMPONENT(AssetHolder)

// Counts its class's Reflect runs; registered by the test below, not at static initialisation.
int lateReflects = 0;
class LateRegistered : public Holder {
 public:
  static void Reflect(Fields<LateRegistered>& f) {
    // Counts runs of the function and not instances, so creating several components would not
    // raise it.
    ++lateReflects;
    // Brings in the base class's fields; the scene below sets Count on this type, which would
    // otherwise be an unknown field.
    f.Inherit<Holder>();
    f.Field("Extra", &LateRegistered::Extra);
  }
  int Extra = 0;
};

// Temporary asset folder named after the process and the running test, so tests running side by
// side do not share files. It can be made only inside a test, because the name comes from
// current_test_info(), which is null outside one.
struct AssetDir {
  std::filesystem::path root;
  AssetDir() {
    root = std::filesystem::temp_directory_path() / ("corvane-assets-" + std::to_string(::getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(root / "prefabs");
    std::filesystem::create_directories(root / "scenes");
  }
  ~AssetDir() { std::filesystem::remove_all(root); }
  // The path must lie in a folder that already exists, such as prefabs/ or scenes/. The stream
  // closes at the end of the statement, so the text can be loaded straight afterwards.
  void write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
};

}  // namespace

// A class's fields are read from its Reflect once, when the registry first hands the type out (a
// start pays only for the classes its scene names), by name or by type alike.
TEST(SceneLoader, RegistryReflectsAClassOnceAtItsFirstUse) {
  // Registered here and not by the macro, so that the count can be checked between registration
  // and first use.
  Registry::get().add<LateRegistered>("LateRegistered");
  EXPECT_EQ(lateReflects, 0) << "registering does not reflect";
  TestWorld t;
  t.load(R"({"objects": [{"name": "A", "components": [{"type": "LateRegistered", "fields": {"Extra": 7, "Count": 3}}]}]})");
  auto* c = t.find("A")->GetComponent<LateRegistered>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Extra, 7);
  EXPECT_EQ(c->Count, 3) << "the inherited field";
  const ComponentType* byType = Registry::get().find(typeid(LateRegistered));
  ASSERT_NE(byType, nullptr);
  // Speed is not named in the scene, so this shows that the inherited fields are in the type's
  // record and not just the ones that were loaded.
  EXPECT_NE(byType->field("Speed"), nullptr);
  // Both look-ups must return the same record; two records would mean two sets of fields and a
  // second Reflect run.
  EXPECT_EQ(Registry::get().find("LateRegistered"), byType);
  EXPECT_EQ(lateReflects, 1);
}

TEST(SceneLoader, BuildsObjectsFieldsAndReferences) {
  TestWorld t;
  // References here point forward and back to the object itself: H names its children Gun and
  // Gun/Barrel before they are listed, and Peer names H. They can resolve only once the whole tree
  // exists.
  t.load(R"({"objects":[
    {"name":"Target","tag":"Enemy","transform":{"position":[1,2,3],"euler":[0,90,0],"scale":[2,2,2]}},
    {"name":"H","components":[{"type":"Holder","fields":{"Count":7,"Speed":1.5,"Tags":["Enemy","Scene"],
        "Target":"/Target","Points":["Gun/Barrel","Gun"],"Offset":[0,1,0],"Peer":"/H"}}],
     "children":[{"name":"Gun","children":[{"name":"Barrel"}]}]}]})");
  auto* h = t.find("H")->GetComponent<Holder>();
  EXPECT_EQ(h->Count, 7);
  EXPECT_FLOAT_EQ(h->Speed, 1.5f);
  EXPECT_EQ(h->Tags, (std::vector<std::string>{"Enemy", "Scene"}));
  EXPECT_EQ(h->Target.get(), t.find("Target"));
  ASSERT_EQ(h->Points.size(), 2u);
  EXPECT_EQ(&h->Points[0]->gameObject(), t.find("H/Gun/Barrel"));
  EXPECT_EQ(h->Peer.get(), h);
  auto& tr = t.find("Target")->transform();
  EXPECT_NEAR(tr.eulerAngles().y, 90.0f, 1e-3f);
  EXPECT_EQ(tr.localScale(), (Vector3{2, 2, 2}));
}

TEST(SceneLoader, PrefabInstancesTakeTheTreeAndOverrideFields) {
  AssetDir dir;
  // The prefab sets Count and Target but not Speed, and its child sets Speed but not Count, so
  // each instance value below can be traced to one source.
  dir.write("prefabs/Jet.json", R"({"name":"Jet","tag":"Enemy","components":[{"type":"Holder","fields":{"Count":3,"Target":"Nose","Template":"prefab:Shot"}}],
    "children":[{"name":"Nose","components":[{"type":"Holder","fields":{"Speed":9}}]}]})");
  dir.write("prefabs/Shot.json", R"({"name":"Shot","components":[{"type":"Holder"}]})");
  TestWorld t;
  t.world.scenes().setAssetDir(dir.root.string());
  // Jet1 overrides a field on the root and one on the child; Jet2 overrides nothing and serves as
  // the plain copy.
  t.load(R"({"objects":[{"name":"Jet1","prefab":"Jet","components":[{"type":"Holder","fields":{"Speed":4}}],
                         "children":[{"name":"Nose","components":[{"type":"Holder","fields":{"Count":5}}]}]},
                        {"name":"Jet2","prefab":"Jet"}]})");
  auto* h1 = t.find("Jet1")->GetComponent<Holder>();
  EXPECT_EQ(h1->Count, 3);        // from the prefab
  EXPECT_FLOAT_EQ(h1->Speed, 4);  // overridden
  // "Nose" was written in the prefab, yet it must lead to this instance's child and not to the
  // template's or the other jet's.
  EXPECT_EQ(h1->Target.get(), t.find("Jet1/Nose"));  // the instance's own child
  EXPECT_TRUE(h1->Template);
  EXPECT_TRUE(h1->Template->isTemplate());
  auto* nose = t.find("Jet1/Nose")->GetComponent<Holder>();
  // Count comes from the instance and Speed from the prefab: an override changes the fields it
  // names and leaves the rest of the component as it was.
  EXPECT_EQ(nose->Count, 5);
  EXPECT_FLOAT_EQ(nose->Speed, 9);
  EXPECT_EQ(t.find("Jet2")->GetComponent<Holder>()->Target.get(), t.find("Jet2/Nose"));
  EXPECT_EQ(t.find("Jet1")->tag(), "Enemy");
  // The template itself stays out of the scene.
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy").size(), 2u);
}

// Overrides match the template's children, each once; siblings of one name listed in the data are
// objects of their own (two buttons that call the same operation, say).
TEST(SceneLoader, SameNamedChildrenAreSeparateObjectsUnlessTheyOverrideTheTemplate) {
  AssetDir dir;
  dir.write("prefabs/Pair.json", R"({"name":"Pair","children":[{"name":"Gun","components":[{"type":"Holder","fields":{"Count":1}}]}]})");
  TestWorld t;
  t.world.scenes().setAssetDir(dir.root.string());
  t.load(R"({"objects":[
    {"name":"Panel","children":[{"name":"Rewards","components":[{"type":"Holder","fields":{"Count":0}}]},
                                {"name":"Rewards","components":[{"type":"Holder","fields":{"Count":1}}]}]},
    {"name":"P","prefab":"Pair","children":[{"name":"Gun","components":[{"type":"Holder","fields":{"Speed":2}}]},
                                            {"name":"Gun","components":[{"type":"Holder","fields":{"Count":7}}]}]}]})");
  auto counts = [&](const char* parent) {
    std::vector<int> out;
    // Reads the children in their order, so the comparisons check order as well as values. Each
    // child must carry a Holder.
    for (Transform* c : t.find(parent)->transform().children()) out.push_back(c->gameObject().GetComponent<Holder>()->Count);
    return out;
  };
  EXPECT_EQ(counts("Panel"), (std::vector<int>{0, 1}));
  // The first Gun matches the template's child, which keeps its Count of 1 and gains Speed 2. That
  // child is then used up, so the second Gun becomes a new object with Count 7.
  EXPECT_EQ(counts("P"), (std::vector<int>{1, 7}));
  EXPECT_FLOAT_EQ(t.find("P")->transform().GetChild(0)->gameObject().GetComponent<Holder>()->Speed, 2);
}

TEST(SceneLoader, BadDataGivesOneLineWithFileJsonPathAndExpectation) {
  struct Case {
    const char* json;
    const char* path;
    const char* what;
  } cases[] = {
      {R"({"objects":[{"name":"H","components":[{"type":"Holder","fields":{"Spedd":1}}]}]})",
       "/objects/0/components/0/fields/Spedd", "unknown field 'Spedd' of Holder (known: Count, Speed"},
      {R"({"objects":[{"name":"H","components":[{"type":"Holder","fields":{"Count":"x"}}]}]})",
       "/objects/0/components/0/fields/Count", "expected an integer"},
      {R"({"objects":[{"name":"H","components":[{"type":"Nope"}]}]})", "/objects/0/components/0/type",
       "unknown component type 'Nope'"},
      {R"({"objects":[{"name":"H","components":[{"type":"Holder","fields":{"Target":"/Missing"}}]}]})",
       "/objects/0/components/0/fields/Target", "no object at '/Missing'"},
      {R"({"objects":[{"name":"H","components":[{"type":"Holder","fields":{"Points":["/H", 3]}}]}]})",
       "/objects/0/components/0/fields/Points/1", "expected an object path"},
      {R"({"objects":[{"name":"H","colour":1}]})", "/objects/0/colour", "unknown key 'colour'"},
      {R"({"objects":[{"name":"H","transform":{"position":[1,2]}}]})", "/objects/0/transform/position", "expected [x, y, z]"},
      {R"({"objects":[{"name":"H","prefab":"NoSuchPrefab"}]})", "/objects/0/prefab", "no such prefab"},
  };
  for (auto& c : cases) {
    // A new world for each case, so the check for leftover objects sees only this load.
    TestWorld t;
    try {
      t.load(c.json);
      ADD_FAILURE() << "loaded: " << c.json;
    } catch (const SceneError& e) {
      // The name that errors carry when the scene is loaded from text through TestWorld.
      EXPECT_EQ(e.file(), "test.json");
      EXPECT_EQ(e.jsonPath(), c.path) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
      EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos);
    }
    // Stands after the try block, so it runs whichever way the load ended.
    EXPECT_TRUE(t.world.objects().empty()) << "half-built objects stayed: " << c.json;
  }
}

TEST(SceneLoader, BadJsonNamesTheLine) {
  TestWorld t;
  try {
    // The stray comma before the closing brace is on the second of the three lines.
    t.load("{\"objects\": [\n{\"name\": \"A\",}\n]}");
    FAIL();
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
  }
}

TEST(SceneLoader, SceneNamesCannotLeaveTheSceneFolder) {
  TestWorld t;
  // Scene names and prefab names enter through separate calls, so both are tried with a path that
  // climbs out of its folder.
  EXPECT_THROW(t.world.scenes().resolve("../secret"), SceneError);
  EXPECT_THROW(t.world.scenes().prefab("../../etc/passwd"), SceneError);
}

TEST(SceneLoader, RequestedLoadHappensAtTheEndOfTheFrame) {
  TestWorld t;
  t.load(R"({"objects":[{"name":"Old"}]})");
  // A Ref turns empty when its object is destroyed, so it can show the moment of the switch, which
  // a plain pointer could not.
  Ref<GameObject> old = t.find("Old");
  t.world.scenes().requestLoad("sandbox");
  // The request only takes note of the scene; the old objects must survive until the frame ends,
  // since code later in that frame may still use them.
  EXPECT_TRUE(old);
  t.frames(1);
  EXPECT_FALSE(old);
  EXPECT_EQ(t.world.scenes().active().name, "sandbox");
  EXPECT_NE(t.find("Crate"), nullptr);
}

TEST(SceneLoader, SettingsSetGravityStepAndSky) {
  TestWorld t;
  // Each value differs from what the test expects after the full load below, so a setting that was
  // ignored, or one that leaked into the next scene, would show.
  t.load(R"({"settings":{"gravity":[0,-3,0],"fixedDeltaTime":0.01,"sky":"sky_night","fog":false},"objects":[]})");
  EXPECT_EQ(t.world.physics().gravity(), (Vector3{0, -3, 0}));
  EXPECT_FLOAT_EQ(t.world.time.fixedDeltaTime, 0.01f);
  EXPECT_EQ(RenderSettings::skybox().name, "sky_night");
  EXPECT_FALSE(RenderSettings::fog());
  t.loadScene("sandbox");  // a full load starts again from the default look
  EXPECT_EQ(RenderSettings::skybox().name, "sky_default");
  EXPECT_TRUE(RenderSettings::fog());
}

TEST(SceneLoader, ChecksTheFilesOfTheAssetsItNamesBeforeTheSceneStarts) {
  // Every picture, clip and model the scene's data names is read at the load: a listed file that
  // is missing, empty or damaged stops it with one line naming that file, and nothing of the scene
  // stays. Names the folder does not list have no file to check.
  namespace fs = std::filesystem;
  // The engine's own asset folder supplies working files, so only the file a case spoils can be at
  // fault.
  const fs::path real = assets::DefaultAssetRoot();
  // Names assets singly, in a list and through a MeshRenderer. The null entry and sl_unlisted,
  // which the asset list below omits, must not stop the load.
  const char* scene = R"({"objects":[
    {"name":"A","components":[{"type":"AssetHolder","fields":{"Icon":"sl_icon","Sound":"sl_boom"}}]},
    {"name":"B","components":[{"type":"AssetHolder","fields":{"Frames":["sl_f1",null,"sl_unlisted"]}},
                             {"type":"MeshRenderer","fields":{"mesh":"sl_box"}}]}]})";
  struct Case {
    const char* name;
    const char* broken;  // the file spoiled, "" for none
    const char* content;
  };
  // The first case spoils nothing and shows that the copied files load, which gives the failures
  // after it their meaning. "RIFF" is just the opening tag of a WAV file, with no header or sound
  // behind it.
  const Case cases[] = {{"good", "", ""},
                        {"picture", "textures/sl_icon.png", "not a picture"},
                        {"frame", "textures/sl_f1.png", ""},
                        {"clip", "sounds/sl_boom.wav", "RIFF"},
                        {"model", "models/sl_box.glb", ""}};
  AssetDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path root = dir.root / c.name;  // a folder each: checked names are remembered per folder
    fs::create_directories(root / "textures");
    fs::create_directories(root / "sounds");
    fs::create_directories(root / "models");
    std::ofstream(root / "assets.json") << R"({"textures":{"sl_icon":{},"sl_f1":{}},"sounds":{"sl_boom":{}},"models":{"sl_box":{}}})";
    fs::copy_file(real / "textures/white.png", root / "textures/sl_icon.png");
    fs::copy_file(real / "textures/white.png", root / "textures/sl_f1.png");
    fs::copy_file(real / "sounds/click.wav", root / "sounds/sl_boom.wav");
    fs::copy_file(real / "models/cube.glb", root / "models/sl_box.glb");
    // Has to follow the copies: copy_file throws if its target exists. Truncating leaves an empty
    // file where the content is "".
    if (*c.broken) std::ofstream(root / c.broken, std::ios::trunc) << c.content;
    TestWorld t;
    t.world.scenes().setAssetDir(root.string());
    if (!*c.broken) {
      EXPECT_NO_THROW(t.load(scene));
      EXPECT_NE(t.find("B"), nullptr);
      continue;
    }
    try {
      t.load(scene);
      ADD_FAILURE() << "loaded";
    } catch (const SceneError& e) {
      // The error names the damaged asset file itself, not the scene that refers to it.
      EXPECT_EQ(e.file(), (root / c.broken).string()) << e.what();
      EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos) << e.what();
    }
    EXPECT_EQ(t.find("A"), nullptr);
    EXPECT_EQ(t.find("B"), nullptr);
  }
}
