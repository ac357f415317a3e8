/*
 * Checks which links Application::OpenURL lets through, and that the static Screen and Application
 * calls act on whichever world was made current last.
 */
#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "support/TestWorld.h"

using namespace engine;

TEST(Application, OnlyWebLinksOpenAndRefusalsAreRecorded) {
  testing_support::TestWorld t;
  std::vector<std::string> opened;
  // Stands in for the real opener, so the test starts no browser.
  Application::setUrlOpener([&](const std::string& u) { opened.push_back(u); });
  struct Case {
    const char* url;
    bool opens;
  } cases[] = {{"https://example.org/corvane", true}, {"HTTP://example.org", true},     {"file:///etc/passwd", false},
               {"javascript:alert(1)", false},         {"https://a b", false},           {"https://x\n--y", false},
               {"market://details?id=x", false},       {"", false},                      {"http://", false}};
  for (const Case& c : cases) EXPECT_EQ(Application::OpenURL(c.url), c.opens) << c.url;
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/corvane", "HTTP://example.org"}));
  // Two opened and seven refused make up the nine cases, so each link lands in one of the lists.
  EXPECT_EQ(t.world.app.openedUrls.size(), 2u);
  EXPECT_EQ(t.world.app.rejectedUrls.size(), 7u);
  // The opener outlives this test and refers to the local vector, so it must be cleared before
  // that goes away.
  Application::setUrlOpener({});
}

TEST(Application, ScreenOrientationFollowsTheSize) {
  testing_support::TestWorld wide(1280, 720), tall(720, 1280);
  wide.world.makeCurrent();
  EXPECT_EQ(Screen::orientation(), ScreenState::Orientation::Landscape);
  tall.world.makeCurrent();
  EXPECT_EQ(Screen::orientation(), ScreenState::Orientation::Portrait);
  EXPECT_EQ(Screen::width(), 720);
  Application::Quit();
  EXPECT_TRUE(tall.world.app.quit);
}
