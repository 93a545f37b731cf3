#pragma once
// The menu of the kill-count level set (scene "Menu"): a start button that plays the level
// the level scene will set up next, one button per level for the levels reached so far
// (a replay starts from that level on), and a way back to the garage.
//
// Progress lives in the store under "LevelsNew" (the furthest level reached, 1..21) and
// "LevelSec" (a second selector: the level scene sets up the lowest level n that either key
// equals). A level button writes "LevelSec"; nothing here writes "LevelsNew".
#include <array>

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Sequence.hpp"
#include "game/gameplay/flow/LevelSetTable.hpp"

namespace pc {

class Button;
class Text;

// The name under which the level scene of this set is registered; the level set's success
// handler reloads it by the active scene's name.
inline constexpr const char* kMenuLevelScene = "MenuLevels";

class LevelSetMenu final : public Component {
 public:
  PC_COMPONENT(LevelSetMenu)
  LevelSetMenu();

  static constexpr int kLevelCount = kLevelSetCount;
  // The level the level scene sets up for these stored values, with its own clamping of
  // "LevelsNew" (0 reads as 1, above 21 as 21); 21 means the set is done.
  static int NextLevel(int levelsNew, int levelSec);
  // The furthest level the player may pick, 1..20.
  static int ReachedLevel(int levelsNew);

  // --- Scene references ---------------------------------------------------------------
  std::array<Ref<Button>, kLevelCount + 1> levelButtons;  // [n] is level n's; [0] unused
  Ref<Button> playButton;
  Ref<Text> playText;  // the start button's caption: "PLAY MISSION n" or "ALL DONE"
  // Its two texts, "{}" standing for the mission's number (set before the start).
  std::string playLabel = "PLAY MISSION {}";
  std::string allDoneLabel = "ALL MISSIONS DONE";
  Ref<SceneObject> loading;  // loading overlay

  // --- Button handlers (also registered by name) ---------------------------------------
  void Play();
  void SelectLevel(int n);  // 1..20, not beyond the reached level; others are ignored
  void Garage();

  void Inspect(Inspection& out) const override;

 protected:
  void OnStart() override;

 private:
  void Load(const char* scene);

  int next_ = 1;
  int reached_ = 1;
  bool leaving_ = false;  // a scene load has started: further presses do nothing
};

}  // namespace pc
