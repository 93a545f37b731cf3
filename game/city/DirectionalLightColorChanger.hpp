#pragma once
// Gives the scene's sun its colour at the start: entry 4 (white) of a fixed table of 20
// daylight colours, logged as "En İyi Seçilen Renk: " and six upper-case hexadecimal digits
// (FFFFFF). A missing sun, or a light that is not directional, is reported as an error and
// left as it is.
#include <array>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace pc {

class Light;

class DirectionalLightColorChanger final : public Component {
 public:
  PC_COMPONENT(DirectionalLightColorChanger)
  static constexpr int kColourCount = 20;
  static constexpr int kChosen = 4;  // the entry the sun always takes
  static constexpr const char* kNoSunError =
      "Lütfen bir Directional Light atayın ya da Directional Light türünü kontrol edin.";
  static constexpr const char* kChosenLine = "En İyi Seçilen Renk: ";

  DirectionalLightColorChanger();

  Ref<Light> directionalLight;                                // the scene's sun, set by the scene
  std::array<Color, kColourCount> realisticDaylightColors{};  // alpha 1, made at creation

  // "RRGGBB" of a colour's red, green and blue, each rounded to eight bits.
  static std::string Hex(const Color& c);

 protected:
  void OnStart() override;
};

}  // namespace pc
