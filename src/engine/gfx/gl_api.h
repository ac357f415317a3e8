// The GL entry points: libepoxy on desktops (GL 3.3 core or GLES 3.0), the browser's WebGL2 under
// emscripten (GLES 3.0 semantics). Everything in the window layer includes this, never a GL header.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine::window {

/// Desktop OpenGL rather than OpenGL ES / WebGL (decides the shaders' version line).
inline bool GlIsDesktop() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  return epoxy_is_desktop_gl();
#endif
}

/// The current context's version times ten (33 for 3.3); WebGL2 counts as GLES 3.0.
inline int GlVersion() {
#ifdef __EMSCRIPTEN__
  return 30;
#else
  return epoxy_gl_version();
#endif
}

}  // namespace engine::window
