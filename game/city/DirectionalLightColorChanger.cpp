/*
 * Fills the colour table at construction, dividing the byte values by 255, and applies one entry
 * at the start. OnStart reads the public array, not the byte table, so an entry changed in between
 * is what both the sun and the log line get.
 */
#include "game/city/DirectionalLightColorChanger.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.hpp"
#include "engine/render/Light.hpp"

namespace pc {
namespace {

// Eight-bit red, green, blue of the daylight colours: dawn and morning, midday whites,
// golden hours, sunset reds and purples, dusk and night blues.
constexpr std::array<std::array<int, 3>, DirectionalLightColorChanger::kColourCount> kDaylight{{
    {255, 223, 186}, {255, 245, 210}, {250, 230, 190}, {240, 220, 200}, {255, 255, 255},
    {250, 250, 245}, {245, 245, 255}, {240, 240, 255}, {255, 204, 153}, {255, 190, 130},
    {255, 215, 160}, {250, 200, 140}, {255, 160, 122}, {255, 140, 105}, {210, 105, 180},
    {148, 112, 200}, {112, 128, 144}, {47, 79, 79},    {70, 130, 180},  {0, 0, 128},
}};

// Clamping first keeps the result within 0 to 255, so Hex gets two digits per channel. Rounding
// matters because a byte divided by 255 and multiplied back can land just under its whole number;
// 0.8 gives 204, written CC.
int Byte(float v) {
  return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

}  // namespace

DirectionalLightColorChanger::DirectionalLightColorChanger() {
  for (std::size_t i = 0; i < kDaylight.size(); ++i)
    realisticDaylightColors[i] = {static_cast<float>(kDaylight[i][0]) / 255.f,
                                  static_cast<float>(kDaylight[i][1]) / 255.f,
                                  static_cast<float>(kDaylight[i][2]) / 255.f, 1.f};
}

std::string DirectionalLightColorChanger::Hex(const Color& c) {
  return fmt::format("{:02X}{:02X}{:02X}", Byte(c.r), Byte(c.g), Byte(c.b));
}

void DirectionalLightColorChanger::OnStart() {
  Light* sun = directionalLight.get();
  if (!sun || sun->type != LightType::Directional) {
    log::Error(kNoSunError);
    return;
  }
  const Color& chosen = realisticDaylightColors[kChosen];
  sun->color = chosen;
  log::Info(std::string(kChosenLine) + Hex(chosen));
}

}  // namespace pc
