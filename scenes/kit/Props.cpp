/*
 * Builds boxes, upright cylinders and empty markers from shared unit meshes, stretched to size by
 * the object's scale. Box and Post place and scale an object, add a renderer if a material is
 * given, then leave the collider to AddSolid. The materials come from one cache behind Looks,
 * which all scenes share.
 */
#include "scenes/kit/Props.hpp"

#include "engine/physics/Collider.hpp"
#include "engine/render/MaterialCache.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/Primitives.hpp"

namespace pc::kit {
namespace {

// The collider is sized in the object's own units, matching the unit mesh, so it follows the scale
// set by Box or Post. A post therefore gets a box around its cylinder, with corners that stick out
// past the round side.
void AddSolid(SceneObject& o, Solid solid, bool cylinder) {
  if (solid == Solid::None) return;
  Collider* c = nullptr;
  if (cylinder)
    c = &o.Add<BoxCollider>(Vec3(1.f, 2.f, 1.f));  // around the unit cylinder
  else
    c = &o.Add<BoxCollider>(Vec3(1.f));
  if (solid == Solid::Trigger) c->SetTrigger(true);
}

// One cache for every scene's props: a look asked for again, in any scene, is the same
// material, drawn in the same instanced call.
MaterialCache& Cache() {
  static MaterialCache cache;
  return cache;
}

}  // namespace

SceneObject& Box(Scene& scene, SceneObject* parent, std::string name, const Vec3& center,
                 const Vec3& size, const MaterialPtr& material, Solid solid, Color tint) {
  SceneObject& o = scene.CreateObject(std::move(name), parent);
  o.SetLocalPosition(center);
  o.SetLocalScale(size);
  // Without a material nothing is drawn, but AddSolid still runs, which allows an invisible wall
  // or trigger.
  if (material) o.Add<MeshRenderer>(Primitives::Box(), material, tint);
  AddSolid(o, solid, false);
  return o;
}

SceneObject& Post(Scene& scene, SceneObject* parent, std::string name, const Vec3& base,
                  float radius, float height, const MaterialPtr& material, Solid solid) {
  SceneObject& o = scene.CreateObject(std::move(name), parent);
  // The mesh is centred on its origin, so it is raised by half its height. Radius 0.1 and height 3
  // give a centre 1.5 above the base and a scale of (0.2, 1.5, 0.2).
  o.SetLocalPosition(base + Vec3(0.f, height * 0.5f, 0.f));
  // The unit cylinder is 1 across and 2 high.
  o.SetLocalScale(Vec3(radius * 2.f, height * 0.5f, radius * 2.f));
  if (material) o.Add<MeshRenderer>(Primitives::Cylinder(), material);
  AddSolid(o, solid, true);
  return o;
}

SceneObject& Marker(Scene& scene, SceneObject* parent, std::string name, const Vec3& position) {
  SceneObject& o = scene.CreateObject(std::move(name), parent);
  o.SetLocalPosition(position);
  return o;
}

MaterialPtr Looks::Lit(const std::string& name, Color color) {
  return Cache().Get(MaterialKind::Lit, name, color);
}
MaterialPtr Looks::Glow(const std::string& name, Color color) {
  return Cache().Get(MaterialKind::Glow, name, color);
}
MaterialPtr Looks::Glass(const std::string& name, Color color) {
  return Cache().Get(MaterialKind::Glass, name, color);
}

}  // namespace pc::kit
