#pragma once
// Static triangle-mesh collision (road surfaces, buildings, kerbs). A CollisionMesh holds
// the triangles and their bounding-volume tree once; any number of MeshColliders share it
// at different scales. Triangle meshes are static only: a MeshCollider below a dynamic or
// kinematic Rigidbody is left out of that body (with a warning).
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/physics/Collider.hpp"

class btBvhTriangleMeshShape;
class btTriangleIndexVertexArray;

namespace pc {

class SceneObject;

class CollisionMesh {
 public:
  // Vertices in the owning object's local space; three indices per triangle. Null (and an
  // error in the log) for an empty mesh, an index count that is not a multiple of three,
  // an index out of range or a non-finite vertex.
  static std::shared_ptr<const CollisionMesh> Create(std::vector<Vec3> vertices,
                                                     std::vector<uint32_t> indices);
  ~CollisionMesh();
  CollisionMesh(const CollisionMesh&) = delete;
  CollisionMesh& operator=(const CollisionMesh&) = delete;

  std::span<const Vec3> vertices() const { return vertices_; }
  std::span<const uint32_t> indices() const { return indices_; }
  std::size_t triangleCount() const { return indices_.size() / 3; }
  btBvhTriangleMeshShape& bulletShape() const { return *shape_; }

 private:
  CollisionMesh() = default;
  std::vector<Vec3> vertices_;
  std::vector<uint32_t> indices_;
  std::unique_ptr<btTriangleIndexVertexArray> arrays_;
  std::unique_ptr<btBvhTriangleMeshShape> shape_;
};

class MeshCollider final : public Collider {
 public:
  PC_COMPONENT(MeshCollider)
  MeshCollider() = default;
  explicit MeshCollider(std::shared_ptr<const CollisionMesh> mesh);

  const std::shared_ptr<const CollisionMesh>& mesh() const { return mesh_; }
  void SetMesh(std::shared_ptr<const CollisionMesh> mesh);
  // Builds a mesh from the arrays; false (the collider keeps its old mesh) when they are
  // not a valid mesh.
  bool SetMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices);
  bool staticOnly() const override { return true; }

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;
  float Volume(const Vec3&) const override { return 0.f; }

 private:
  std::shared_ptr<const CollisionMesh> mesh_;
};

// True when the object carries a MeshCollider that has a mesh, enabled or not.
bool HasMeshCollider(const SceneObject& object);

}  // namespace pc
