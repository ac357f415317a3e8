// The build's ad configuration: eight identifiers, keywords and customer id from a file.
#include <gtest/gtest.h>

#include <set>

#include "ads/AdBuildConfig.h"
#include "support/TestWorld.h"

// Two platforms with four lists each give eight insertions; the set drops repeats, so a size of 8
// proves that no identifier is shared.
TEST(AdBuildConfig, TheShippedFileHoldsEightDistinctIdentifiers) {
  testing_support::TestWorld tw;
  const AdBuildConfig& c = AdBuildConfig::current();
  ASSERT_EQ(c.error, "");
  std::set<std::string> ids;
  for (const AdBuildConfig::Units* u : {&c.android, &c.ios})
    for (const auto* list : {&u->banner, &u->native, &u->interstitial, &u->rewardedVideo}) {
      // Must stop the test here, since the next line indexes the first element.
      ASSERT_EQ(list->size(), 1u);
      ids.insert((*list)[0]);
    }
  EXPECT_EQ(ids.size(), 8u);
  // Two commas separate three keywords.
  EXPECT_EQ(std::count(c.keywords.begin(), c.keywords.end(), ','), 2);
  EXPECT_FALSE(c.customerId.empty());
}

TEST(AdBuildConfig, BadFilesNameWhatIsWrong) {
  const std::string unit = "\"0123456789abcdef0123456789abcdef\"";
  // Only the banner entry varies, and only for Android below, so an error must point at
  // /android/banner/0.
  auto units = [&](const std::string& banner) {
    return "{\"banner\": [" + banner + "], \"native\": [" + unit + "], \"interstitial\": [" + unit +
           "], \"rewarded_video\": [" + unit + "]}";
  };
  auto file = [&](const std::string& banner) {
    return "{\"android\": " + units(banner) + ", \"ios\": " + units(unit) + ", \"keywords\": \"a,b,c\", \"customer_id\": \"x\"}";
  };
  EXPECT_EQ(AdBuildConfig::parse(file(unit), "f").error, "");
  EXPECT_EQ(AdBuildConfig::parse(file("\"ABCDEF\""), "f").error,
            "f: /android/banner/0: expected 32 lowercase hexadecimal characters");
  EXPECT_EQ(AdBuildConfig::parse("{", "f").error, "f: not valid JSON");
  EXPECT_EQ(AdBuildConfig::parse("{\"android\": {}}", "f").error, "f: /ios: missing");
  // The banner is a number instead of a string. The iOS half is valid, yet it must come back empty
  // too.
  AdBuildConfig bad = AdBuildConfig::parse(file("1"), "f");
  EXPECT_TRUE(bad.android.banner.empty() && bad.ios.banner.empty());  // nothing half-read
}
