/*
 * Loads models by name into a process-wide cache and hangs them under scene objects at a chosen
 * size. AttachModel gets the shared model, works out one scale and the model point that belongs on
 * the parent's origin, then creates a child with that offset and scale to hold the renderers.
 * Cache and loader are reached through SharedModel alone.
 */
#include "scenes/kit/Models.hpp"

#include <map>

#include "engine/core/Content.hpp"
#include "engine/render/MeshRenderer.hpp"

namespace pc::kit {
namespace {

// One cache for every scene: a model asked for again is the same meshes and material.
std::map<std::string, ModelPtr, std::less<>>& Cache() {
  static std::map<std::string, ModelPtr, std::less<>> cache;
  return cache;
}

// The middle of the model's lowest 0.3 m in x and z, on its lowest point.
Vec3 BasePoint(const Model& m) {
  constexpr float kFoot = 0.3f;
  Vec3 sum(0.f);
  float n = 0.f;
  for (const ModelPart& p : m.parts)
    for (const Vec3& v : p.mesh->data().positions)
      if (v.y <= m.bounds.min.y + kFoot) {
        // Each vertex counts once, so a finely meshed side of the foot pulls the middle towards
        // itself.
        sum += v;
        n += 1.f;
      }
  const Vec3 mid = n > 0.f ? sum / n : m.bounds.center();
  return {mid.x, m.bounds.min.y, mid.z};
}

}  // namespace

ModelPtr SharedModel(std::string_view name) {
  auto& cache = Cache();
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  const std::string key(name);
  ModelPtr model = LoadModelOrStandIn(ContentPath("models/" + key + ".obj"));
  cache.emplace(key, model);
  return model;
}

AttachedModel AttachModel(Scene& scene, SceneObject& parent, std::string_view model,
                          const ModelFit& fit) {
  const ModelPtr m = SharedModel(model);
  const Vec3 extent = m->bounds.max - m->bounds.min;
  AttachedModel out;
  // Length wins over height, and a flat extent leaves the scale at 1 instead of dividing by zero.
  // A model 9 m long with length 4.5 gets 0.5 on all axes.
  if (fit.length > 0.f && extent.z > 0.f)
    out.scale = fit.length / extent.z;
  else if (fit.height > 0.f && extent.y > 0.f)
    out.scale = fit.height / extent.y;
  const Vec3 anchor = fit.anchor == ModelAnchor::Base
                          ? BasePoint(*m)
                          : Vec3(m->bounds.center().x, m->bounds.min.y, m->bounds.center().z);
  out.anchor = anchor;
  // A model point p lands at offset + p * scale, so this puts the anchor on zero: anchor (0, 0.2,
  // 1) at scale 0.5 gives (0, -0.1, -0.5).
  out.offset = -anchor * out.scale;
  out.size = extent * out.scale;

  SceneObject& child = scene.CreateObject(fit.name, &parent);
  child.SetLocalPosition(out.offset);
  child.SetLocalScale(Vec3(out.scale));
  if (m->parts.size() == 1) {
    child.Add<MeshRenderer>(m->parts[0].mesh, m->parts[0].material, fit.tint).drawDistance =
        fit.drawDistance;
  } else {
    // With several parts the renderers sit one level below out.object and take its offset and
    // scale.
    for (const ModelPart& p : m->parts)
      scene.CreateObject(p.mesh->name(), &child)
          .Add<MeshRenderer>(p.mesh, p.material, fit.tint)
          .drawDistance = fit.drawDistance;
  }
  out.object = &child;
  return out;
}

}  // namespace pc::kit
