// How many raster threads a window asks of a software GL driver.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/gl_window.h"

namespace engine::window {
namespace {

TEST(RasterThreads, PacedWindowsAskForWhatTheirPixelsNeed) {
  const char* saved = std::getenv("LP_NUM_THREADS");
  // Copied because the pointer from getenv may not survive the setenv and unsetenv calls that
  // follow.
  const std::string keep = saved ? saved : "";
  unsetenv("LP_NUM_THREADS");
  WindowOptions paced, unpaced, all, four;
  unpaced.vsync = false;
  all.rasterThreads = WindowOptions::kDriverRasterThreads;
  four.vsync = false;
  four.rasterThreads = 4;
  struct Case {
    const char* what;
    const WindowOptions& o;
    int w, h, cores, threads;
  };
  // The expected counts follow the pixels: 1080p has 2.25 times those of 720p, so 4 threads become
  // 9. The result is held between 1 and the core count, so 4K on 4 cores gets 4. Zero means no
  // count is requested and the driver picks its own.
  const Case cases[] = {
      {"720p, paced", paced, 1280, 720, 15, 4},
      {"1080p, paced", paced, 1920, 1080, 15, 9},
      {"a small window still draws", paced, 320, 200, 15, 1},
      {"no more than the cores", paced, 3840, 2160, 4, 4},
      {"a broken core count", paced, 1280, 720, 0, 1},
      {"unpaced: the driver's count", unpaced, 1280, 720, 15, 0},
      {"'all': the driver's count", all, 1280, 720, 15, 0},
      {"asked for, even unpaced", four, 1280, 720, 15, 4},
  };
  for (const Case& c : cases) EXPECT_EQ(RasterThreadsFor(c.o, c.w, c.h, c.cores), c.threads) << c.what;

  setenv("LP_NUM_THREADS", "2", 1);
  EXPECT_EQ(RasterThreadsFor(paced, 1280, 720, 15), 0) << "the user's own setting is kept";
  EXPECT_EQ(RasterThreadsFor(four, 1280, 720, 15), 4) << "the command line wins over it";
  // EXPECT checks carry on after a failure, so the variable is put back, or removed if it was
  // unset, even when a case above fails.
  if (saved)
    setenv("LP_NUM_THREADS", keep.c_str(), 1);
  else
    unsetenv("LP_NUM_THREADS");
}

}  // namespace
}  // namespace engine::window
