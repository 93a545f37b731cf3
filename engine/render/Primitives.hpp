#pragma once
// Procedural meshes, centred on the origin, in metres. Each call makes new data; share
// the resulting Mesh (see Primitives::Box() etc.) so that instances batch together.
#include "engine/render/Mesh.hpp"

namespace pc {

namespace primitives {
// Box of the given edge lengths; uvs run 0..1 over each face, upright on the sides.
MeshData Box(Vec3 size = Vec3(1.f));
// Along Y, from -height/2 to +height/2, with flat caps.
MeshData Cylinder(float radius = 0.5f, float height = 2.f, int segments = 24);
MeshData Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
// Along Y; `height` is the full length including both hemispheres (at least 2 radius).
MeshData Capsule(float radius = 0.5f, float height = 2.f, int segments = 24, int rings = 16);
// In the XZ plane facing +Y, `size` x `size`, split into `divisions` squares a side;
// uv (0,0) at -X-Z, u along +X, v along +Z.
MeshData Plane(float size = 10.f, int divisions = 10);
// In the XY plane facing -Z (towards a camera looking along +Z), 1 x 1.
MeshData Quad(Vec2 size = Vec2(1.f));
}  // namespace primitives

// Shared unit meshes, made on first use (main thread only).
struct Primitives {
  static const MeshPtr& Box();
  static const MeshPtr& Cylinder();
  static const MeshPtr& Sphere();
  static const MeshPtr& Capsule();
  static const MeshPtr& Plane();
  static const MeshPtr& Quad();
};

}  // namespace pc
