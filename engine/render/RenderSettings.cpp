/*
 * Maps an exact, case-sensitive preset name to a sky, with the clear one as the fallback.
 */
#include "engine/render/RenderSettings.hpp"

#include "engine/core/Log.hpp"

namespace pc {

SkyMaterial SkyMaterial::Preset(std::string_view name) {
  if (name == "clear") return Clear();
  if (name == "storm") return Storm();
  log::Warningf("Sky: no preset named '{}'; using 'clear'", name);
  return Clear();
}

}  // namespace pc
