// In a browser the 3D scene gets a canvas of its own, under the page's canvas, which then holds
// only the GUI over a transparent background. The scene's canvas has the scene's resolution and is
// stretched to the page by the browser's compositor, so a phone's lower render scale costs no
// full-screen pass of our own: with software WebGL one textured pass over a 3x phone's 3 million
// pixels took half the frame. Elsewhere Open() answers false and the scene shares the window's
// framebuffer (gfx/scaled_target does the stretching there).
#pragma once

namespace engine::window::browser {

class SceneCanvas {
 public:
  SceneCanvas() = default;
  ~SceneCanvas() { Close(); }
  SceneCanvas(const SceneCanvas&) = delete;
  SceneCanvas& operator=(const SceneCanvas&) = delete;

  /// Puts the canvas under the page's one and makes its WebGL2 context (depth, no alpha, no
  /// multisampling); false where there is no page or no context (then nothing is left behind).
  /// The current context stays current.
  bool Open();
  bool IsOpen() const { return context_ != 0; }
  /// Makes the scene's context current with a drawing buffer of w x h pixels (w, h > 0 resize it;
  /// 0 keeps the size), remembering the context to give back.
  void Use(int w = 0, int h = 0);
  /// The context that was current before Use() is current again.
  void Release();
  /// Frees the context and takes the canvas off the page.
  void Close();

 private:
  long context_ = 0, previous_ = 0;
  int w_ = 0, h_ = 0;
};

}  // namespace engine::window::browser
