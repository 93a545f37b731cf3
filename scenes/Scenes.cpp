#include "scenes/Scenes.hpp"

#include "engine/core/Engine.hpp"
#include "scenes/DemoScene.hpp"

namespace pc {

void RegisterScenes(Engine& engine) { engine.RegisterScene("Demo", BuildDemoScene); }

}  // namespace pc
