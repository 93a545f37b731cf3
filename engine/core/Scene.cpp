/*
 * Creates objects inside a scene and looks up its roots by name. A new object is owned by exactly
 * one list, its parent's children or the scene's roots.
 */
#include "engine/core/Scene.hpp"

#include "engine/core/Assert.hpp"
#include "engine/core/Engine.hpp"

namespace pc {

Scene::Scene(Engine& engine, std::string name, bool live)
    : engine_(&engine), name_(std::move(name)), live_(live) {}

Scene::~Scene() = default;

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
  PC_ASSERT(!parent || parent->scene() == this, "a child must be created in its parent's scene");
  std::unique_ptr<SceneObject> o(new SceneObject(*engine_, *this, std::move(name)));
  // Taken before the pointer is moved away; the object itself stays where it is.
  SceneObject& ref = *o;
  if (parent) {
    o->parent_ = parent;
    parent->children_.push_back(std::move(o));
  } else {
    roots_.push_back(std::move(o));
  }
  return ref;
}

SceneObject* Scene::FindRoot(std::string_view name) const {
  for (const auto& r : roots_)
    if (r->name() == name) return r.get();
  return nullptr;
}

}  // namespace pc
