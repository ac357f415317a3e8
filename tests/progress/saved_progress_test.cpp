// The saved-progress keys: spelling, defaults on read, and writes seen at once by later reads.
#include <gtest/gtest.h>

#include "progress/SavedProgress.h"
#include "support/TestWorld.h"

TEST(SavedProgress, EveryKeyReadsItsDefaultUntilWritten) {
  testing_support::TestWorld tw;
  const std::pair<progress::Key, int> table[] = {
      {progress::Coins, 0},      {progress::TotalKills, 0},    {progress::Level, 0},
      {progress::Weapon, 0},     {progress::Sound, 1},         {progress::Music, 1},
      {progress::PrivacyPolicy, 0}, {progress::ZarvoInitialized, 0}, {progress::Gotolevels, 0},
      {progress::Enemykilled, 0}, {progress::Reward, 0}};
  for (auto& [key, def] : table) {
    EXPECT_EQ(progress::Read(key), def) << key.name;
    progress::Write(key, 77);
    EXPECT_EQ(tw.world.prefs().getInt(key.name, -1), 77) << key.name;
    EXPECT_EQ(progress::Read(key), 77) << key.name;
  }
  EXPECT_EQ(progress::ReadOwned(3), 0);
  EXPECT_EQ(progress::ReadAmmo(3), 2);
  progress::WriteOwned(12, 1);
  EXPECT_EQ(tw.world.prefs().getInt("weapon12", 0), 1);
  EXPECT_EQ(progress::AmmoKey(0), "Ammo0");
  // The selection key and the ownership keys share the literal but never collide.
  EXPECT_EQ(tw.world.prefs().getInt("weapon", -1), 77);
}
