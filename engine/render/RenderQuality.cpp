/*
 * Turns quality settings into values the renderer can use and picks a default from the GL
 * renderer's name. Normalised is the base of the rest: SceneSize and NextSamples pass through it,
 * so they accept out-of-range fields. Nothing here touches GL or keeps state.
 */
#include "engine/render/RenderQuality.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace pc {

RenderQuality RenderQuality::Normalised() const {
  RenderQuality q;
  q.msaaSamples = msaaSamples >= 4 ? 4 : msaaSamples >= 2 ? 2 : 0;
  q.scalePercent = std::clamp(scalePercent, kMinScalePercent, kMaxScalePercent);
  return q;
}

glm::ivec2 RenderQuality::SceneSize(glm::ivec2 window) const {
  if (window.x <= 0 || window.y <= 0) return window;
  const int percent = Normalised().scalePercent;
  if (percent == kMaxScalePercent) return window;
  auto scaled = [percent](int pixels) {
    // The integer product is divided as a double and rounded to nearest: 1366 pixels at 70 % are
    // 956.2, so 956.
    return std::max(1, static_cast<int>(std::lround(pixels * percent / 100.0)));
  };
  return {scaled(window.x), scaled(window.y)};
}

bool RenderQuality::IsSoftwareRasteriser(std::string_view glRenderer) {
  constexpr std::array<std::string_view, 3> kNames = {"llvmpipe", "softpipe", "swiftshader"};
  // Folds ASCII letters only, whatever the locale. Just the driver's string is folded, so kNames
  // must stay in lower case.
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (std::string_view name : kNames) {
    const auto hit = std::search(glRenderer.begin(), glRenderer.end(), name.begin(), name.end(),
                                 [&](char a, char b) { return lower(a) == b; });
    if (hit != glRenderer.end()) return true;
  }
  return false;
}

RenderQuality RenderQuality::AutomaticFor(std::string_view glRenderer) {
  if (IsSoftwareRasteriser(glRenderer)) return {.msaaSamples = 0, .scalePercent = 100};
  return {.msaaSamples = 4, .scalePercent = 100};
}

int RenderQuality::NextSamples(int samples) {
  // Normalising first guarantees that the find below hits, so stepping past the match goes no
  // farther than the end. For example 3 becomes 2 and the next choice is 4.
  const int current = RenderQuality{.msaaSamples = samples}.Normalised().msaaSamples;
  const auto* at = std::find(std::begin(kSampleChoices), std::end(kSampleChoices), current);
  ++at;
  return at == std::end(kSampleChoices) ? kSampleChoices[0] : *at;
}

}  // namespace pc
