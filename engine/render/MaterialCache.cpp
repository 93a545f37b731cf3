/*
 * Finds a material by kind, name and colour in an ordered map, building and storing it on a miss.
 */
#include "engine/render/MaterialCache.hpp"

#include <bit>

namespace pc {
namespace {

const char* Prefix(MaterialKind kind) {
  switch (kind) {
    case MaterialKind::Lit: return "lit:";
    case MaterialKind::Glow: return "glow:";
    case MaterialKind::Glass: return "glass:";
  }
  return "lit:";
}

}  // namespace

const MaterialPtr& MaterialCache::Get(MaterialKind kind, std::string_view name, Color color) {
  // Bit patterns keep the map's ordering sound even for NaN, which compares false with everything
  // as a float. They also make 0.0 and -0.0 separate keys.
  Key key{kind,
          std::string(name),
          {std::bit_cast<uint32_t>(color.r), std::bit_cast<uint32_t>(color.g),
           std::bit_cast<uint32_t>(color.b), std::bit_cast<uint32_t>(color.a)}};
  MaterialPtr& m = materials_[std::move(key)];
  if (!m) {
    m = MakeMaterial(color, Prefix(kind) + std::string(name));
    if (kind == MaterialKind::Glow) {
      m->unlit = true;
      m->emissive = color;
    } else if (kind == MaterialKind::Glass) {
      m->transparent = true;
    }
  }
  return m;
}

}  // namespace pc
