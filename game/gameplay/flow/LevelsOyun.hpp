#pragma once
// Set-up of the kill-count level set of 20 levels ("LevelsNew" / "LevelSec"): at its
// start it enables the level object, writes the reward, mission and kill labels and
// places the player at the level's start point; past level 20 it returns to "Menu".
// LevelBasarili counts the level as won (+400 into "Coins", not the coin balance) and
// reloads the scene.
#include <array>
#include <optional>

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Types.hpp"
#include "game/gameplay/flow/LevelSetTable.hpp"

namespace pc {

class Text;

class LevelsOyun final : public Component {
 public:
  PC_COMPONENT(LevelsOyun)
  LevelsOyun();

  static constexpr int kLevelCount = kLevelSetCount;
  static constexpr int kCoinsPerLevel = 400;

  // A level's row of the level-set table (data/levels/levelset.json): the reward label, the
  // kill target shown as "n Kill", the player start (none: left where the scene put it).
  using Row = LevelSetRow;
  // Row of level n (1..20).
  static const Row& RowOf(int n);

  // --- Scene references ---------------------------------------------------------------
  Ref<SceneObject> player;  // the player's root
  Ref<Text> levelBelirt;    // "Mission n"
  Ref<Text> coin;           // reward label
  Ref<Text> killedEnemy;    // "n Kill"
  // What those two show, "{}" standing for the number (set before the start).
  std::string missionLabel = "Mission {}";
  std::string killsLabel = "{} Kill";
  Ref<SceneObject> loading;  // loading overlay
  // Level[n] is the level object of level n (Level1 … Level20); Level[0] is unused.
  std::array<Ref<SceneObject>, kLevelCount + 1> Level;

  // --- Button handlers (also registered by name) ---------------------------------------
  void LevelBasarili();
  void MainMenu();

  void Inspect(Inspection& out) const override;

 protected:
  void OnStart() override;

 private:
  int setUp_ = 0;  // level set up at the start, 0 for none
};

}  // namespace pc
