#pragma once
// Small builders for scene content: boxes, cylinders and markers made of the shared unit
// meshes, so that every prop of one look is drawn in one instanced call.
#include <string>

#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/Material.hpp"

namespace pc::kit {

enum class Solid { None, Static, Trigger };

// A box of `size` (m) centred at `center` (parent space). The object's scale is the size, so
// children of a box are scaled with it: hang nothing under it.
SceneObject& Box(Scene& scene, SceneObject* parent, std::string name, const Vec3& center,
                 const Vec3& size, const MaterialPtr& material, Solid solid = Solid::None,
                 Color tint = {1.f, 1.f, 1.f, 1.f});
// An upright cylinder standing on `base` (its bottom centre).
SceneObject& Post(Scene& scene, SceneObject* parent, std::string name, const Vec3& base,
                  float radius, float height, const MaterialPtr& material,
                  Solid solid = Solid::None);
// An empty object at a position: a waypoint, a spawn point, a container.
SceneObject& Marker(Scene& scene, SceneObject* parent, std::string name, const Vec3& position);

// Shared looks, made on first use (main thread only): one material for each name and
// colour, so two colours under one name are two looks.
struct Looks {
  static MaterialPtr Lit(const std::string& name, Color color);    // lit, by name
  static MaterialPtr Glow(const std::string& name, Color color);   // unlit, emissive
  static MaterialPtr Glass(const std::string& name, Color color);  // transparent
};

}  // namespace pc::kit
