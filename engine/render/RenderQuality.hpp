#pragma once
// How finely the 3D scene is drawn: multisampling and the render scale. The scene is drawn
// into a target of `scalePercent` of the window's pixels and stretched to the window; the
// UI is drawn afterwards at the window's full size, so text stays sharp at every scale.
// A software rasteriser (llvmpipe, softpipe, SwiftShader) pays for every sample and every
// pixel on the CPU, so its automatic pick is cheaper than a GPU's.
#include <string_view>

#include <glm/vec2.hpp>

namespace pc {

struct RenderQuality {
  static constexpr int kMinScalePercent = 50;
  static constexpr int kMaxScalePercent = 100;
  static constexpr int kScaleStepPercent = 10;        // one step of the settings' - and +
  static constexpr int kSampleChoices[] = {0, 2, 4};  // off, 2x, 4x

  int msaaSamples = 4;     // 0 (off), 2 or 4
  int scalePercent = 100;  // kMinScalePercent .. kMaxScalePercent

  bool operator==(const RenderQuality&) const = default;

  // The nearest valid quality: samples rounded down to a choice (anything under 2 is off,
  // anything over 4 is 4), the scale clamped to its range.
  RenderQuality Normalised() const;
  // The scene's pixel size for a window of `window` pixels (at least 1 x 1 when the window
  // has any pixels).
  glm::ivec2 SceneSize(glm::ivec2 window) const;

  // What a machine gets before its player picks anything: full quality on a GPU; on a
  // software rasteriser no multisampling (at 1280x720 that alone doubles the frame rate)
  // at full scale.
  static RenderQuality AutomaticFor(std::string_view glRenderer);
  // GL_RENDERER names a CPU rasteriser.
  static bool IsSoftwareRasteriser(std::string_view glRenderer);
  // The next multisampling choice after `samples` (after 4x, off).
  static int NextSamples(int samples);
};

}  // namespace pc
