/*
 * Hands the engine a table of scene names and builder functions; the builders are passed, not
 * called, so registering creates no objects.
 */
#include "scenes/Scenes.hpp"

#include "engine/core/Engine.hpp"
#include "game/menu/LevelSetMenu.hpp"
#include "scenes/DemoScene.hpp"
#include "scenes/garage/GarageScene.hpp"
#include "scenes/intro/IntroScene.hpp"
#include "scenes/menu/MenuLevelScene.hpp"
#include "scenes/menu/MenuScene.hpp"
#include "scenes/oyun/OyunScene.hpp"

namespace pc {

void RegisterScenes(Engine& engine) {
  engine.RegisterScene("Demo", BuildDemoScene);
  engine.RegisterScene("Oyun", BuildOyunScene);
  engine.RegisterScene("Garage", BuildGarageScene);
  engine.RegisterScene("Intro", BuildIntroScene);
  engine.RegisterScene("Menu", BuildMenuScene);
  // Named by a constant, unlike the literals above, which must match their users' spelling.
  engine.RegisterScene(kMenuLevelScene, BuildMenuLevelScene);
}

}  // namespace pc
