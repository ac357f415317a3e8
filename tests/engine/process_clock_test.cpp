#include <gtest/gtest.h>

#include <chrono>

#include "engine/app/ProcessClock.h"

using namespace engine;

namespace {
const auto g_testStaticInit = std::chrono::steady_clock::now();
}

TEST(ProcessClock, StartTimeIsField22WhateverTheCommandName) {
  // pid (comm) state ppid pgrp session tty tpgid flags minflt cminflt majflt cmajflt utime stime
  // cutime cstime priority nice threads itrealvalue starttime vsize ...
  const char* tail = " S 1 2 3 0 -1 4194304 10 0 0 0 5 6 0 0 20 0 1 0 123456 9999999 42 ...\n";
  struct Case {
    std::string line;
    long long ticks;
  } cases[] = {
      {std::string("4242 (corvane)") + tail, 123456},
      {std::string("4242 (a b) (c))") + tail, 123456},  // the name may hold spaces and ')'
      {"4242 (corvane) S 1 2 3", -1},                   // cut short
      {"4242 corvane S 1 2 3 0 -1 4194304 10 0 0 0 5 6 0 0 20 0 1 0 123456 99", -1},  // no name
      {"4242 (x) S 1 2 3 0 -1 4194304 10 0 0 0 5 6 0 0 20 0 1 0 12x4 99", -1},       // not a number
  };
  for (const Case& c : cases) EXPECT_EQ(StartTicksFromStat(c.line.c_str()), c.ticks) << c.line;
}

TEST(ProcessClock, CountsFromBeforeStaticInitialisation) {
  // The process is older than this file's static initialiser, and the figure runs with the clock.
  double sinceStatic = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_testStaticInit).count();
  double first = MsSinceProcessStart();
  EXPECT_GE(first, sinceStatic);
  auto t0 = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - t0 < std::chrono::milliseconds(30)) {
  }
  double later = MsSinceProcessStart() - first;
  EXPECT_GE(later, 29.0);
  EXPECT_LT(later, 5000.0);
}
