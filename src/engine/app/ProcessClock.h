#pragma once
// How long this process has been running, counted from the moment the system started it: that
// includes loading the executable and its libraries and every static initialiser, which a clock
// read from inside the program would miss.

namespace engine {

/// Milliseconds since the process started. On Linux the start is the kernel's record of it
/// (in clock ticks, so the figure can only come out up to one tick high, never low); elsewhere
/// it is the program's own static initialisation.
double MsSinceProcessStart();

/// Parses the start time (field 22, clock ticks since boot) out of a /proc/<pid>/stat line; the
/// command name in field 2 may itself hold spaces and parentheses. Returns -1 when malformed.
long long StartTicksFromStat(const char* statLine);

}  // namespace engine
