/*
 * Keeps an offscreen framebuffer with colour and depth renderbuffers that Begin binds for drawing
 * and Present stretches onto framebuffer 0, using the size stored by the last successful Begin.
 */
#include "engine/gfx/scaled_target.h"

namespace engine::window {

void ScaledTarget::Destroy() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  // With the names zeroed, a second call, such as the destructor's, makes no GL calls.
  fbo_ = color_ = depth_ = 0;
  // Begin rejects sizes of 0, so its next call sees a changed size and allocates storage.
  w_ = h_ = 0;
}

bool ScaledTarget::Begin(int w, int h) {
  if (broken_ || w <= 0 || h <= 0) return false;
  if (!fbo_) {
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &color_);
    glGenRenderbuffers(1, &depth_);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  // At an unchanged size the storage, attachments and completeness check are all skipped.
  if (w != w_ || h != h_) {
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      broken_ = true;
      return false;
    }
    w_ = w;
    h_ = h;
  }
  return true;
}

void ScaledTarget::Present(int dw, int dh) {
  // A blit, not a textured quad: software rasterisers (and the browser's) do it in one pass.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Only colour is copied, as GL refuses linear filtering for depth; a 960 x 540 target doubles to
  // fill 1920 x 1080.
  glBlitFramebuffer(0, 0, w_, h_, 0, 0, dw, dh, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, dw, dh);
}

}  // namespace engine::window
