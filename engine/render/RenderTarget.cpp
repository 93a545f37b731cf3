/*
 * Manages the renderbuffers and framebuffers behind one drawing surface. Ensure must succeed
 * before there is anything to draw into; it rebuilds everything when the request changes and
 * releases everything on failure. With multisampling there is a second, single-sample framebuffer,
 * which Resolve fills and BlitTo goes through only when it has to stretch. Ensure, Resolve and
 * BlitTo leave framebuffer 0 bound after GL work, so callers must bind their own target again.
 */
#include "engine/render/RenderTarget.hpp"

#include "engine/platform/Gl.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"

namespace pc {

RenderTarget::~RenderTarget() {
  Release();
}

void RenderTarget::Release() {
  if (drawFbo_) glDeleteFramebuffers(1, &drawFbo_);
  if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
  const GLuint rbs[] = {color_, depth_, resolveColor_};
  for (GLuint rb : rbs)
    if (rb) glDeleteRenderbuffers(1, &rb);
  // Zeroed names make a second Release harmless and make ready() false.
  drawFbo_ = color_ = depth_ = resolveFbo_ = resolveColor_ = 0;
  size_ = {0, 0};
}

bool RenderTarget::Ensure(glm::ivec2 size, int samples) {
  samples = samples > 1 ? samples : 0;
  // Compared with the requested count, not samples_: if 8 were asked for and the driver gave 4,
  // comparing with samples_ would rebuild the buffers on every call.
  if (drawFbo_ && size == size_ && samples == requested_) return true;
  Release();
  requested_ = samples;
  if (size.x <= 0 || size.y <= 0) return false;
  if (samples) {
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples = std::min(samples, static_cast<int>(maxSamples));
    if (samples < 2) samples = 0;
  }
  samples_ = samples;

  auto storage = [&](GLuint rb, GLenum format, int n) {
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    if (n)
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, format, size.x, size.y);
    else
      glRenderbufferStorage(GL_RENDERBUFFER, format, size.x, size.y);
  };
  glGenFramebuffers(1, &drawFbo_);
  glGenRenderbuffers(1, &color_);
  glGenRenderbuffers(1, &depth_);
  storage(color_, GL_RGBA8, samples_);
  if (samples_) {  // the driver may give more samples than asked for
    GLint given = 0;
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &given);
    if (given > 1 && given != samples_) {
      log::Infof("Renderer: the driver gives {} samples where {} were asked for", given, samples_);
      // Depth is allocated after this with the same count, because attachments with different
      // sample counts make a framebuffer incomplete.
      samples_ = given;
    }
  }
  storage(depth_, GL_DEPTH_COMPONENT24, samples_);
  glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status == GL_FRAMEBUFFER_COMPLETE && samples_) {
    glGenFramebuffers(1, &resolveFbo_);
    glGenRenderbuffers(1, &resolveColor_);
    storage(resolveColor_, GL_RGBA8, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
    status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    log::Errorf("Renderer: the {}x{} frame buffer ({} samples) is incomplete (0x{:04x})", size.x,
                size.y, samples_, static_cast<unsigned>(status));
    Release();
    return false;
  }
  // Set only on success; the failure paths leave it at 0 x 0 through Release.
  size_ = size;
  return true;
}

void RenderTarget::Resolve() {
  if (!resolveFbo_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
  glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderTarget::BlitTo(unsigned fbo, glm::ivec2 size) {
  if (!drawFbo_) return;
  const bool sameSize = size == size_;
  // GL cannot resolve and stretch in one blit, so a multisampled image of another size is first
  // resolved into resolveFbo_ and then scaled from there.
  if (!(sameSize && samples_)) Resolve();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, sameSize ? drawFbo_ : readFramebuffer());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
  glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT,
                    sameSize ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace pc
