#pragma once
// A button target that opens another scene: its "Open" handler shows the loading overlay
// and loads the scene in the background (shown once it is ready). A second press while the
// load runs does nothing.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace pc {

class AudioSource;
class SceneObject;

class SceneLink final : public Component {
 public:
  PC_COMPONENT(SceneLink)
  SceneLink();
  std::string scene;
  Ref<SceneObject> loading;
  Ref<AudioSource> click;

 private:
  bool opening_ = false;
};

}  // namespace pc
