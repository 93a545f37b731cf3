#pragma once
// How a surface looks. Materials are shared (std::shared_ptr): every renderer that holds
// the same Material object with the same mesh is drawn in one instanced call, so make one
// material per look and vary the colour per object with MeshRenderer::color. Fields may
// change at any time (a river scrolls textureOffset each frame); they are read when drawn.
#include <memory>
#include <string>

#include "engine/core/Types.hpp"
#include "engine/render/Texture.hpp"

namespace pc {

struct Material {
  std::string name;
  Color color{1.f, 1.f, 1.f, 1.f};     // multiplies the texture and MeshRenderer::color
  TexturePtr texture;                  // none: plain colour
  Vec2 textureOffset{0.f};             // added to the uvs after scaling, in texture widths
  Vec2 textureScale{1.f};              // tiles per mesh uv unit
  Color emissive{0.f, 0.f, 0.f, 1.f};  // light of its own (lamps, indicators), added unlit
  bool unlit = false;      // colour x texture + emissive, no lighting (fog still applies)
  float specular = 0.2f;   // strength of the highlight, 0..1
  float shininess = 32.f;  // Blinn-Phong exponent
  // Blended over what is behind it with color.a (times the texture's alpha), drawn after
  // every opaque surface, far to near; writes no depth.
  bool transparent = false;
};

using MaterialPtr = std::shared_ptr<Material>;

inline MaterialPtr MakeMaterial(Color color, std::string name = {}) {
  auto m = std::make_shared<Material>();
  m->color = color;
  m->name = std::move(name);
  return m;
}

}  // namespace pc
