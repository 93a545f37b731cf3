#include "scenes/Scenes.hpp"

#include "engine/core/Engine.hpp"
#include "scenes/DemoScene.hpp"
#include "scenes/garage/GarageScene.hpp"
#include "scenes/intro/IntroScene.hpp"
#include "scenes/oyun/OyunScene.hpp"

namespace pc {

void RegisterScenes(Engine& engine) {
  engine.RegisterScene("Demo", BuildDemoScene);
  engine.RegisterScene("Oyun", BuildOyunScene);
  engine.RegisterScene("Garage", BuildGarageScene);
  engine.RegisterScene("Intro", BuildIntroScene);
}

}  // namespace pc
