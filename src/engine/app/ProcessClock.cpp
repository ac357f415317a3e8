#include "engine/app/ProcessClock.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef __linux__
#include <time.h>
#include <unistd.h>
#endif

namespace engine {

namespace {

const auto g_staticStart = std::chrono::steady_clock::now();

double MsSinceStaticStart() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_staticStart).count();
}

}  // namespace

long long StartTicksFromStat(const char* statLine) {
  // The name ends at the last ')'; the state (field 3) follows it, so the start time is the 20th
  // field after it.
  const char* p = std::strrchr(statLine, ')');
  if (!p) return -1;
  ++p;
  for (int field = 3; field <= 22; ++field) {
    while (*p == ' ') ++p;
    if (!*p) return -1;
    if (field == 22) {
      char* end = nullptr;
      long long ticks = std::strtoll(p, &end, 10);
      return end != p && (*end == ' ' || *end == '\n' || *end == '\0') && ticks >= 0 ? ticks : -1;
    }
    while (*p && *p != ' ') ++p;
  }
  return -1;
}

double MsSinceProcessStart() {
#ifdef __linux__
  // The kernel keeps the start on the boot-time clock (/proc/<pid>/stat, field 22).
  char line[1024];
  FILE* f = std::fopen("/proc/self/stat", "r");
  if (f) {
    size_t n = std::fread(line, 1, sizeof line - 1, f);
    std::fclose(f);
    line[n] = '\0';
    long long ticks = StartTicksFromStat(line);
    long hz = sysconf(_SC_CLK_TCK);
    timespec now{};
    if (ticks >= 0 && hz > 0 && clock_gettime(CLOCK_BOOTTIME, &now) == 0) {
      double ms = static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6 -
                  static_cast<double>(ticks) * 1e3 / static_cast<double>(hz);
      if (ms >= 0) return ms;
    }
  }
#endif
  return MsSinceStaticStart();
}

}  // namespace engine
