// The 3D scene drawn at a lower internal resolution: an offscreen colour and depth target, then
// stretched over the window's framebuffer with linear filtering (one blit) before the GUI draws at
// full resolution.
#pragma once

#include "engine/gfx/gl_api.h"

namespace engine::window {

class ScaledTarget {
 public:
  ScaledTarget() = default;
  ~ScaledTarget() { Destroy(); }
  ScaledTarget(const ScaledTarget&) = delete;
  ScaledTarget& operator=(const ScaledTarget&) = delete;

  void Destroy();  // needs the GL context current
  /// Binds a target of w x h pixels (made or resized as needed) to draw the scene into; false,
  /// with the window's framebuffer bound, when the driver cannot make one (then it never tries
  /// again and the scene draws at full resolution).
  bool Begin(int w, int h);
  /// Stretches the target over the window's drawable (drawableW x drawableH) and leaves the
  /// window's framebuffer bound with a viewport over all of it.
  void Present(int drawableW, int drawableH);

 private:
  GLuint fbo_ = 0, color_ = 0, depth_ = 0;
  int w_ = 0, h_ = 0;
  bool broken_ = false;
};

}  // namespace engine::window
