/*
 * Adds a second canvas element to the page, binds a WebGL2 context to it and lets the caller
 * switch between that context and its own. Open makes both, then Use and Release bracket each
 * stretch of scene drawing, and Close undoes it all. A nonzero context_ marks the canvas as open;
 * while it is zero, Use, Release and Close return at once.
 */
#include "engine/platform/browser_scene_canvas.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

namespace engine::window::browser {

#ifdef __EMSCRIPTEN__

namespace {

// Laid out as the page lays out its own canvas (shell.html), just before it, so it lies beneath.
// Taps go through it to the page's canvas.
EM_JS(int, AddSceneCanvas, (), {
  var page = Module["canvas"];
  if (!page || !page.parentNode) return 0;
  var old = document.getElementById("scene");
  if (old) old.remove();
  var c = document.createElement("canvas");
  c.id = "scene";
  c.setAttribute("aria-hidden", "true");
  c.style.cssText = "position: fixed; inset: 0; width: 100vw; height: 100vh; height: 100dvh; display: block; pointer-events: none;";
  page.parentNode.insertBefore(c, page);
  return 1;
});

// Setting a canvas's width or height clears its drawing buffer even when the value is unchanged,
// hence the comparison first.
EM_JS(void, SizeSceneCanvas, (int w, int h), {
  var c = document.getElementById("scene");
  if (c && (c.width !== w || c.height !== h)) { c.width = w; c.height = h; }
});

EM_JS(void, RemoveSceneCanvas, (), {
  var c = document.getElementById("scene");
  if (c) c.remove();
});

}  // namespace

bool SceneCanvas::Open() {
  Close();
  if (!AddSceneCanvas()) return false;
  EmscriptenWebGLContextAttributes a;
  emscripten_webgl_init_context_attributes(&a);
  a.alpha = EM_FALSE;  // opaque: the compositor needs no blending under it
  a.depth = EM_TRUE;
  a.stencil = EM_FALSE;
  a.antialias = EM_FALSE;
  a.premultipliedAlpha = EM_FALSE;
  a.preserveDrawingBuffer = EM_FALSE;
  a.majorVersion = 2;
  a.minorVersion = 0;
  // The renderer keeps to core WebGL2; turning extensions on is a round trip each at startup.
  a.enableExtensionsByDefault = EM_FALSE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE before = emscripten_webgl_get_current_context();
  // The selector finds the element by its id, so AddSceneCanvas has to run first.
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE made = emscripten_webgl_create_context("#scene", &a);
  if (made <= 0) {
    RemoveSceneCanvas();
    return false;
  }
  context_ = static_cast<long>(made);
  if (before > 0) emscripten_webgl_make_context_current(before);
  return true;
}

void SceneCanvas::Use(int w, int h) {
  if (!context_) return;
  // Pair each call with Release: a second Use in a row would note the scene's own context as the
  // one to give back.
  previous_ = static_cast<long>(emscripten_webgl_get_current_context());
  if (w > 0 && h > 0 && (w != w_ || h != h_)) {
    SizeSceneCanvas(w, h);
    w_ = w;
    h_ = h;
  }
  emscripten_webgl_make_context_current(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
}

void SceneCanvas::Release() {
  if (!context_) return;
  if (previous_ > 0) emscripten_webgl_make_context_current(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(previous_));
  previous_ = 0;
}

void SceneCanvas::Close() {
  if (!context_) return;
  // Read before the destroy, so that a caller's other context can be made current again
  // afterwards.
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE current = emscripten_webgl_get_current_context();
  emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
  if (current > 0 && current != static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_)) emscripten_webgl_make_context_current(current);
  RemoveSceneCanvas();
  context_ = previous_ = 0;
  // Forgetting the size makes the first sized Use after a reopen set up the new canvas, even at
  // the old dimensions.
  w_ = h_ = 0;
}

#else

// context_ stays zero here, so IsOpen answers false too.
bool SceneCanvas::Open() { return false; }
void SceneCanvas::Use(int, int) {}
void SceneCanvas::Release() {}
void SceneCanvas::Close() {}

#endif

}  // namespace engine::window::browser
