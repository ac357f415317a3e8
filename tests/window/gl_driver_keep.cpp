// Mesa's software driver leaks a few bytes when it first starts and unloads itself when the last
// GL display closes, so LeakSanitizer sees leaks in a module it can no longer name. Keeping the
// driver loaded for the life of the test binary leaves those allocations reachable (and nameable,
// for the suppressions below); our own leaks are still reported. Harmless where the file differs.
#include <dlfcn.h>

extern "C" const char* __lsan_default_suppressions() { return "leak:swrast_dri.so\nleak:libLLVM\n"; }

namespace {
[[maybe_unused]] void* const kKeepDriver =
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_LAZY | RTLD_NODELETE);
}  // namespace
