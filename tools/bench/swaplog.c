// Preloaded into a game under measurement: appends the CLOCK_MONOTONIC time of every presented
// frame, in nanoseconds, one a line, to the file named by SWAPLOG_FILE. It wraps the swap calls a
// game can make (GLX, SDL 2, SDL 1.2, GLUT) and counts only the outermost one of a frame, since
// one may call another. One write a frame with O_APPEND: a process killed mid-run (GL-117 must be
// killed) loses nothing already written.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static int fd = -2;
static __thread int depth;

static void stamp(void) {
  if (fd == -2) {
    const char* path = getenv("SWAPLOG_FILE");
    fd = path ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
  }
  if (fd < 0) return;
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  char line[32];
  int n = snprintf(line, sizeof line, "%lld\n", (long long)t.tv_sec * 1000000000LL + t.tv_nsec);
  if (write(fd, line, (size_t)n) < 0) fd = -1;
}

#define WRAP(ret, name, params, args)                           \
  ret name params {                                             \
    static ret (*real) params;                                  \
    if (!real) *(void**)&real = dlsym(RTLD_NEXT, #name);        \
    ++depth;                                                    \
    WRAP_CALL_##ret(args);                                      \
    if (--depth == 0) stamp();                                  \
    WRAP_RETURN_##ret;                                          \
  }
#define WRAP_CALL_void(args) real args
#define WRAP_RETURN_void
#define WRAP_CALL_int(args) int r = real args
#define WRAP_RETURN_int return r

typedef struct _XDisplay Display;
typedef unsigned long GLXDrawable;
typedef struct SDL_Window SDL_Window;

WRAP(void, glXSwapBuffers, (Display * d, GLXDrawable w), (d, w))
WRAP(void, SDL_GL_SwapWindow, (SDL_Window * w), (w))
WRAP(void, SDL_GL_SwapBuffers, (void), ())
WRAP(void, glutSwapBuffers, (void), ())
