#pragma once
// Shared looks made on first use: one Material for each kind, name and colour asked for,
// so that every renderer of one look shares one material (and one instanced draw) while
// two colours asked for under one name stay two looks. Colours are told apart by their
// exact bits. The materials live as long as the cache. Main thread.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/render/Material.hpp"

namespace pc {

enum class MaterialKind : uint8_t {
  Lit,    // lit by the scene's lights
  Glow,   // unlit, its colour as emissive light (lamps, indicators)
  Glass,  // transparent, blended over what is behind it with the colour's alpha
};

class MaterialCache {
 public:
  // The material of that kind, name and colour; made the first time. Its name is the
  // kind's prefix and `name` ("lit:officer-skin").
  const MaterialPtr& Get(MaterialKind kind, std::string_view name, Color color);
  std::size_t size() const { return materials_.size(); }

 private:
  using Key = std::tuple<MaterialKind, std::string, std::array<uint32_t, 4>>;
  std::map<Key, MaterialPtr, std::less<>> materials_;
};

}  // namespace pc
