/*
 * Turns vertex and index arrays into a Bullet triangle mesh that colliders can share.
 * CollisionMesh::Create checks the arrays and builds the bounding-volume tree once; each
 * MeshCollider then wraps that tree in a light shape of its own scale. Ownership is shared: a
 * wrapper holds a reference to its mesh, so replacing a collider's mesh cannot free triangles that
 * an existing shape still reads.
 */
#include "engine/physics/MeshCollider.hpp"

#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/PhysicsInternal.hpp"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

namespace pc {

namespace {
static_assert(sizeof(btScalar) == sizeof(float), "vertices are handed to Bullet as floats");
static_assert(sizeof(Vec3) == 3 * sizeof(float), "vertices are handed to Bullet packed");

// Smallest scale magnitude per axis (a flat mesh would give Bullet degenerate normals).
constexpr float kMinScale = 1e-4f;

// A scaled instance that keeps its mesh alive for as long as Bullet may use it.
class SharedMeshShape final : public btScaledBvhTriangleMeshShape {
 public:
  // The base is initialized before mesh_, so the mesh is read before the pointer is moved from.
  SharedMeshShape(std::shared_ptr<const CollisionMesh> mesh, const btVector3& scale)
      : btScaledBvhTriangleMeshShape(&mesh->bulletShape(), scale), mesh_(std::move(mesh)) {}

 private:
  std::shared_ptr<const CollisionMesh> mesh_;
};
}  // namespace

std::shared_ptr<const CollisionMesh> CollisionMesh::Create(std::vector<Vec3> vertices,
                                                           std::vector<uint32_t> indices) {
  if (vertices.empty() || indices.empty() || indices.size() % 3 != 0) {
    log::Errorf("CollisionMesh: {} vertices and {} indices do not make triangles", vertices.size(),
                indices.size());
    return nullptr;
  }
  for (uint32_t i : indices) {
    // With 3 vertices the last valid index is 2. Bullet does not check, and would read past the
    // array.
    if (i >= vertices.size()) {
      log::Errorf("CollisionMesh: index {} is out of range ({} vertices)", i, vertices.size());
      return nullptr;
    }
  }
  // A NaN or infinite coordinate would spoil the bounds the tree is built from.
  for (const Vec3& v : vertices) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
      log::Error("CollisionMesh: a vertex is not finite");
      return nullptr;
    }
  }
  // Bullet counts in int, so this keeps the casts below from overflowing.
  if (vertices.size() > static_cast<std::size_t>(INT32_MAX) ||
      indices.size() / 3 > static_cast<std::size_t>(INT32_MAX)) {
    log::Error("CollisionMesh: too many vertices or triangles");
    return nullptr;
  }
  // The constructor is private, so make_shared cannot reach it.
  std::shared_ptr<CollisionMesh> mesh(new CollisionMesh);
  // Moved in before Bullet is given pointers into them; the vectors must not be resized
  // afterwards.
  mesh->vertices_ = std::move(vertices);
  mesh->indices_ = std::move(indices);
  // Bullet reads the arrays in place: they live as long as the mesh.
  mesh->arrays_ = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(mesh->indices_.size() / 3), reinterpret_cast<int*>(mesh->indices_.data()),
      static_cast<int>(3 * sizeof(uint32_t)), static_cast<int>(mesh->vertices_.size()),
      &mesh->vertices_[0].x, static_cast<int>(sizeof(Vec3)));
  // The flags ask for quantized bounds, which take less memory, and for the tree to be built now.
  mesh->shape_ = std::make_unique<btBvhTriangleMeshShape>(mesh->arrays_.get(), true, true);
  return mesh;
}

// Defined here, where the Bullet types are complete. Members die in reverse order: the shape, then
// the array view, then the vectors it points into.
CollisionMesh::~CollisionMesh() = default;

MeshCollider::MeshCollider(std::shared_ptr<const CollisionMesh> mesh) : mesh_(std::move(mesh)) {}

void MeshCollider::SetMesh(std::shared_ptr<const CollisionMesh> mesh) {
  // The same mesh again costs no rebuild.
  if (mesh == mesh_) return;
  mesh_ = std::move(mesh);
  ShapeChanged();
}

bool MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices) {
  auto mesh = CollisionMesh::Create(std::move(vertices), std::move(indices));
  if (!mesh) return false;
  SetMesh(std::move(mesh));
  return true;
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Vec3& scale) const {
  if (!mesh_) {
    log::Warningf("MeshCollider on '{}' has no mesh; it is not simulated", object().Path());
    return nullptr;
  }
  btVector3 s;
  for (int i = 0; i < 3; ++i) {
    const float v = scale[i];
    // Keeps the sign so that a mirrored axis stays mirrored: 0 becomes 0.0001 and -0.00001 becomes
    // -0.0001.
    s[i] = std::fabs(v) < kMinScale ? std::copysign(kMinScale, v) : v;
  }
  return std::make_unique<SharedMeshShape>(mesh_, s);
}

bool HasMeshCollider(const SceneObject& object) {
  // A collider without a mesh does not count, since BuildShape gives it no shape.
  for (const MeshCollider* m : object.GetAll<MeshCollider>())
    if (m->mesh()) return true;
  return false;
}

}  // namespace pc
