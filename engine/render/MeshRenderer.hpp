#pragma once
// Draws a mesh with a material at its object's transform. Renderers that share one Mesh
// and one Material object are drawn together in one instanced call; `color` varies per
// object at no extra cost.
#include "engine/core/Component.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"

namespace pc {

class Renderer;

class MeshRenderer : public Component {
 public:
  PC_COMPONENT(MeshRenderer)
  MeshRenderer() = default;
  MeshRenderer(MeshPtr mesh, MaterialPtr material, Color color = {})
      : mesh(std::move(mesh)), material(std::move(material)), color(color) {}
  ~MeshRenderer() override;

  MeshPtr mesh;                     // nothing drawn while empty
  MaterialPtr material;             // nothing drawn while empty
  Color color{1.f, 1.f, 1.f, 1.f};  // multiplies the material's colour
  // Metres from the camera beyond which it is not drawn (0: as far as the camera sees).
  // Small props far off cover a few pixels for their whole cost in triangles.
  float drawDistance = 0.f;

  void Inspect(Inspection& out) const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Renderer;
  Renderer* renderer_ = nullptr;  // where it is registered while enabled
  int registryIndex_ = -1;
};

}  // namespace pc
