#pragma once
// Runs a shell command line (the game, usually) and collects what it writes to standard output;
// callers add `2>&1` for the errors too. For tests that check the program from outside.
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace testing_support {

struct CommandResult {
  int code;         ///< the exit code, or -1 when it did not exit normally (or did not start)
  std::string out;  ///< what it printed
};

inline CommandResult RunCommand(const std::string& cmd) {
  CommandResult r{0, ""};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return {-1, "popen failed"};
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace testing_support
