// A long headless run of the dogfight: fire held, random steering, the enemy spawner on. Prints
// resident memory and live objects every minute of game time, so a leak or a growing list shows as
// a rising line. When the player's jet is destroyed the scene is loaded again (as a restart would),
// which also keeps loads and unloads in the mix. Run through tools/soak.sh (an ASan build).
//
//   soak_dogfight [--minutes N] [--seed N]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();  // from the ASan runtime
#endif

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneLoader.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kFireFinger = 0, kSteerFinger = 1;

long residentKb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

/// Bytes the program holds on the heap right now (the sanitizer's count; -1 without ASan).
long long heapBytes() {
#if defined(__SANITIZE_ADDRESS__)
  return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
  return -1;
#endif
}

void startScene(engine::World& world) {
  world.scenes().loadNow("dogfight");
  // The mission flow switches the spawner on; there is none in this scene, so the soak does.
  for (engine::GameObject* g : world.objects())
    if (g->name == "EnemySpawner") g->SetActive(true);
  const float w = static_cast<float>(world.screen.width), h = static_cast<float>(world.screen.height);
  world.input().fingerDown(kFireFinger, {w * 0.75f, h * 0.5f});
  world.input().fingerDown(kSteerFinger, {w * 0.25f, h * 0.5f});
}

}  // namespace

int main(int argc, char** argv) {
  int minutes = 60;
  unsigned seed = 1;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--minutes") minutes = std::atoi(argv[i + 1]);
    else if (a == "--seed") seed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
  }
  if (minutes <= 0) {
    std::fprintf(stderr, "usage: soak_dogfight [--minutes N] [--seed N]\n");
    return 2;
  }

  engine::World world;
  world.random.seed_(seed);
  world.log.setSink([](std::string_view) {});
  std::mt19937 steer(seed);
  const float w = static_cast<float>(world.screen.width), h = static_cast<float>(world.screen.height);
  std::uniform_real_distribution<float> sx(20.0f, w * 0.5f - 20.0f), sy(60.0f, h - 120.0f);

  startScene(world);
  int restarts = 0;
  const long long framesPerMinute = 60 * 60;
  std::printf("minute,game_time_s,rss_kb,heap_kb,objects_alive,objects_created,enemies,restarts,log_lines,distinct_log_lines\n");
  for (long long frame = 1; frame <= minutes * framesPerMinute; ++frame) {
    // A new steering target about twice a second; the finger drags toward it.
    if (frame % 30 == 0) world.input().fingerMove(kSteerFinger, {sx(steer), sy(steer)});
    world.frame(kFrame);
    if (!world.FindWithTag("Player")) {
      ++restarts;
      startScene(world);
    }
    if (frame % framesPerMinute == 0) {
      std::printf("%lld,%.1f,%ld,%lld,%zu,%llu,%zu,%d,%d,%zu\n", frame / framesPerMinute, world.time.time, residentKb(), heapBytes() < 0 ? -1 : heapBytes() / 1024,
                  world.objects().size(), static_cast<unsigned long long>(world.objectsCreated()),
                  world.FindGameObjectsWithTag("Enemy").size(), restarts, world.log.total(), world.log.counts().size());
      std::fflush(stdout);
    }
  }
  // What the engine logged over the run, so a line repeated every restart is visible.
  for (const auto& [line, count] : world.log.counts()) std::fprintf(stderr, "log %dx: %s\n", count, line.c_str());
  return 0;
}
