// A level that cannot be loaded (its file missing, cut short or damaged, or a prefab it needs
// missing) leaves the menu usable: back on the level select, with one notice that says so and the
// log line that says why, closed by OK or the back key; a later Play tries again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/ui/UiWidgets.h"
#include "game/GameScenes.h"
#include "game/LoadFailureNotice.h"

namespace fs = std::filesystem;
using game_test::GameScenes;

namespace {

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Shown retained texts that hold `fragment` (line breaks in the shown text read as spaces).
int countText(GameScenes& s, const std::string& fragment) {
  int n = 0;
  for (engine::GameObject* g : s.world.objects())
    if (g->activeInHierarchy() && !g->destroyPending())
      for (auto* t : g->GetComponents<engine::UIText>()) {
        std::string shown = t->text;
        std::replace(shown.begin(), shown.end(), '\n', ' ');
        n += shown.find(fragment) != std::string::npos;
      }
  return n;
}

}  // namespace

TEST(LevelLoadFailure, MenuStaysUsableWithOneNoticeAndTheLogLine) {
  const fs::path source = GameScenes().world.scenes().assetDir();
  const std::string level = slurp(source / "scenes/level.json");
  const std::pair<const char*, std::function<void(const fs::path&)>> damage[] = {
      {"level.json missing", [](const fs::path& a) { fs::remove(a / "scenes/level.json"); }},
      {"level.json cut short", [&](const fs::path& a) { std::ofstream(a / "scenes/level.json") << level.substr(0, level.size() / 2); }},
      {"level.json damaged", [&](const fs::path& a) {
         std::string bad = level;
         bad.replace(bad.find("\"objects\""), 9, "\"objectz\"");
         std::ofstream(a / "scenes/level.json") << bad;
       }},
      {"a prefab it needs missing", [](const fs::path& a) { fs::remove(a / "prefabs/EnemySpawner.json"); }},
  };
  for (const auto& [what, spoil] : damage) {
    SCOPED_TRACE(what);
    const fs::path assets = fs::temp_directory_path() / ("corvane-badlevel-" + std::to_string(::getpid()));
    fs::remove_all(assets);
    fs::copy(source, assets, fs::copy_options::recursive);
    spoil(assets);
    {
      GameScenes s;
      s.world.scenes().setAssetDir(assets.string());
      s.setPref("privacypolicy", 1);
      s.setPref("Gotolevels", 1);
      MenuManager& m = s.menu();
      ASSERT_TRUE(s.press("PlayLevel"));
      EXPECT_TRUE(s.shown(m, 4));
      s.seconds(1.2);

      EXPECT_EQ(s.scene(), "menu");
      EXPECT_FALSE(s.shown(m, 4)) << "still loading";
      EXPECT_TRUE(s.shown(m, 2)) << "back on the level select";
      EXPECT_EQ(countText(s, LoadFailureNotice::kTitle), 1);
      const std::string& line = s.world.scenes().failedLoad();
      ASSERT_FALSE(line.empty());
      EXPECT_EQ(s.logCount(line), 1);
      EXPECT_EQ(countText(s, line.substr(0, 80)), 1) << "the log line is shown beside the notice";

      ASSERT_TRUE(s.press("OK"));
      s.frames(1);
      EXPECT_EQ(countText(s, LoadFailureNotice::kTitle), 0);
      EXPECT_TRUE(s.shown(m, 2));

      // The back key closes the notice first, before it steps back through the menu.
      ASSERT_TRUE(s.press("PlayLevel"));
      s.seconds(1.2);
      EXPECT_EQ(countText(s, LoadFailureNotice::kTitle), 1);
      s.backKey();
      s.frames(1);
      EXPECT_EQ(countText(s, LoadFailureNotice::kTitle), 0);
      EXPECT_TRUE(s.shown(m, 2));
    }
    fs::remove_all(assets);
  }
}
