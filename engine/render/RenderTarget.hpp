#pragma once
// The framebuffer a frame is drawn into: colour and depth at the screen's pixel size,
// optionally multisampled, with a single-sample copy that is read back for screenshots
// and copied to the window. GL context current; main thread.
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

  unsigned drawFramebuffer() const { return drawFbo_; }
  // After Resolve: the finished frame, single-sampled.
  unsigned readFramebuffer() const { return resolveFbo_ ? resolveFbo_ : drawFbo_; }
  // Copies the multisampled frame into the single-sample one (nothing without MSAA).
  void Resolve();

 private:
  void Release();
  glm::ivec2 size_{0};
  int samples_ = 0;
  unsigned drawFbo_ = 0, color_ = 0, depth_ = 0;
  unsigned resolveFbo_ = 0, resolveColor_ = 0;
};

}  // namespace pc
