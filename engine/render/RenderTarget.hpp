#pragma once
// A framebuffer to draw into: colour and depth of one pixel size, optionally multisampled,
// with a single-sample copy that can be read back. The renderer keeps two: the scene's (at
// the render scale, multisampled as chosen) and the frame's (the window's size, single
// sample), which the UI is drawn into and screenshots read. GL context current; main
// thread.
#include <glm/vec2.hpp>

namespace pc {

class RenderTarget {
 public:
  RenderTarget() = default;
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  // (Re)creates the buffers when the size or sample count differs; false (logged) when the
  // driver refuses the framebuffer.
  bool Ensure(glm::ivec2 size, int samples);
  glm::ivec2 size() const { return size_; }
  bool ready() const { return drawFbo_ != 0; }
  int samples() const { return samples_; }  // as the driver gave them; 0 without multisampling

  unsigned drawFramebuffer() const { return drawFbo_; }
  // After Resolve: the finished frame, single-sampled.
  unsigned readFramebuffer() const { return resolveFbo_ ? resolveFbo_ : drawFbo_; }
  // Copies the multisampled frame into the single-sample one (nothing without MSAA).
  void Resolve();
  // Copies the finished image into `fbo` (single-sample, `size` pixels), stretched with
  // linear filtering when the sizes differ. A multisampled image of the same size is
  // resolved straight into `fbo`; otherwise it is resolved here first.
  void BlitTo(unsigned fbo, glm::ivec2 size);
  // Frees the buffers (ready() is false until the next Ensure).
  void Release();

 private:
  glm::ivec2 size_{0};
  int requested_ = 0;  // the samples Ensure was asked for
  int samples_ = 0;
  unsigned drawFbo_ = 0, color_ = 0, depth_ = 0;
  unsigned resolveFbo_ = 0, resolveColor_ = 0;
};

}  // namespace pc
