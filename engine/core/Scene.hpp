#pragma once
// A scene: a named set of root objects. The active scene and the persistent scene (objects
// kept across loads) are live: their components receive steps. A scene being built by a
// background load, or a template being copied, is not live until it is activated.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.hpp"

namespace pc {

class Engine;

class Scene {
 public:
  Scene(Engine& engine, std::string name, bool live);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  bool live() const { return live_; }
  Engine& engine() const { return *engine_; }

  // A new active object, a root of this scene or a child of `parent` (which must belong
  // to this scene).
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
  SceneObject* FindRoot(std::string_view name) const;

 private:
  friend class Engine;
  friend class SceneObject;
  Engine* engine_;
  std::string name_;
  bool live_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
};

// Builds a scene's content: objects, components and their fields. Runs on the main thread.
using SceneBuilder = std::function<void(Scene&)>;

// A copy-on-demand object tree: `build` fills the root with children and components.
struct ObjectTemplate {
  std::string name;
  std::function<void(SceneObject& root)> build;
};

// The state of a background scene load. Progress stops at 0.9 until activation is
// allowed; the switch then happens at the end of a frame and `isDone` turns true.
class SceneLoad {
 public:
  const std::string& sceneName() const { return name_; }
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool failed() const { return failed_; }
  bool allowSceneActivation = true;

 private:
  friend class Engine;
  std::string name_;
  std::unique_ptr<Scene> staging_;
  float progress_ = 0.f;
  bool done_ = false;
  bool failed_ = false;
};

}  // namespace pc
