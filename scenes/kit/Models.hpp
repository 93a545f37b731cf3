#pragma once
// The game's models (data/models/, made by scripts/make-models.py) put into scenes. Every
// model is loaded once per process and shared, so every copy of it, in any scene, is drawn
// in one instanced call.
#include <string>
#include <string_view>

#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/ModelFile.hpp"

namespace pc::kit {

// The model of that name ("van": data/models/van.obj, from the content directory), loaded
// on first use. A model that cannot be loaded is the loader's stand-in box (its error
// logged once); never null. Main thread.
ModelPtr SharedModel(std::string_view name);

enum class ModelAnchor {
  Centre,  // the model's bounds centred on the parent's origin in x and z
  Base,    // the middle of what the model stands on (its lowest 0.3 m) at the origin: a
           // post's foot, whatever hangs out above it
};

struct ModelFit {
  float length = 0.f;  // m along the model's z (a vehicle's length); 0: the file's size
  float height = 0.f;  // m, used when length is 0; 0 with both: the file's size
  Color tint{1.f, 1.f, 1.f, 1.f};
  ModelAnchor anchor = ModelAnchor::Centre;
  std::string name = "Model";
  float drawDistance = 0.f;  // m: not drawn farther from the camera (0: always)
};

struct AttachedModel {
  SceneObject* object = nullptr;  // the child that carries the model's renderers
  float scale = 1.f;              // model metres to the parent's
  Vec3 anchor{0.f};               // the model's point at the parent's origin, model space
  Vec3 offset{0.f};               // where the model's origin sits in the parent's space
  Vec3 size{0.f};                 // the model's extent in the parent's space
  // A point of the model's space (models.json's "light") in the parent's space.
  Vec3 ToParent(const Vec3& modelPoint) const { return offset + modelPoint * scale; }
};

// Puts the model under `parent` as a child object standing on the parent's origin (the
// model's lowest point on y = 0), anchored as asked, its front along the parent's forward,
// scaled uniformly to the length or height asked. The parent must not be scaled (a box of
// kit::Box is): the model would be stretched with it.
AttachedModel AttachModel(Scene& scene, SceneObject& parent, std::string_view model,
                          const ModelFit& fit = {});

}  // namespace pc::kit
