/*
 * Shows how far the player has come in a level set and starts a level from it. OnStart reads the
 * two progress keys once and keeps the results in next_ and reached_, which the button handlers
 * then test without reading the store again. Both ways into a level and the way to the garage end
 * in Load, which sets leaving_ so that a second press cannot start another load.
 */
#include "game/menu/LevelSetMenu.hpp"

#include <algorithm>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/store/PersistentStore.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Keys.hpp"
#include "game/core/Palette.hpp"
#include "game/core/SceneLoading.hpp"
#include "game/core/TextFill.hpp"

namespace pc {

namespace {
constexpr int kDone = LevelSetMenu::kLevelCount + 1;
constexpr Color kOpen = palette::kButton;
constexpr Color kCurrent{0.85f, 0.62f, 0.1f, 0.95f};
constexpr Color kLocked = palette::kButtonGrey;
}  // namespace

// The lower of the two matching keys wins: 7 and 3 give 3, but 7 and 12 give 7. With levelSec at
// 0, which matches no row, levelsNew decides alone.
int LevelSetMenu::NextLevel(int levelsNew, int levelSec) {
  if (levelsNew == 0) levelsNew = 1;
  levelsNew = std::min(levelsNew, kDone);
  // Rows are tried from 1 upwards and either key may match; "LevelsNew" is 1..21 here,
  // except a negative value from a damaged store, which matches nothing.
  for (int n = 1; n <= kDone; ++n)
    if (levelsNew == n || levelSec == n) return n;
  return 0;
}

// A finished set, 21, gives 20, so every level stays open for replay; 0 and negative values give
// 1.
int LevelSetMenu::ReachedLevel(int levelsNew) {
  return std::clamp(levelsNew, 1, kLevelCount);
}

LevelSetMenu::LevelSetMenu() {
  Handler("Play", [this] { Play(); });
  Handler("Garage", [this] { Garage(); });
  Handler("SelectLevel", [this](const HandlerArg& a) {
    if (const int* n = std::get_if<int>(&a)) SelectLevel(*n);
  });
}

void LevelSetMenu::OnStart() {
  const PersistentStore* store = engine().store();
  const int levelsNew = store ? store->GetInt(keys::kLevelsNew, 0) : 0;
  const int levelSec = store ? store->GetInt(keys::kLevelSec, 0) : 0;
  next_ = NextLevel(levelsNew, levelSec);
  reached_ = ReachedLevel(levelsNew);
  for (int n = 1; n <= kLevelCount; ++n) {
    Button* b = levelButtons[static_cast<std::size_t>(n)].get();
    if (!b) continue;
    const bool open = n <= reached_;
    b->SetInteractable(open);
    Color c = kLocked;
    // The highlight needs an open level, so a next_ beyond reached_ stays grey.
    if (open) c = n == next_ ? kCurrent : kOpen;
    if (Graphic* g = b->targetGraphic()) g->SetColor(c);
  }
  // Both 0 (no match) and 21 (set done) fall outside the range and disable the start button.
  const bool playable = next_ >= 1 && next_ <= kLevelCount;
  if (Button* b = playButton.get()) b->SetInteractable(playable);
  if (Text* t = playText.get())
    t->SetText(playable ? FillIn(playLabel, {std::to_string(next_)}) : allDoneLabel);
}

void LevelSetMenu::Play() {
  if (leaving_ || next_ < 1 || next_ > kLevelCount) return;
  Load(kMenuLevelScene);
}

void LevelSetMenu::SelectLevel(int n) {
  if (leaving_ || n < 1 || n > reached_) return;
  // Stored before the load because the level scene picks its level from the keys. As n is at most
  // reached_, the lowest match is n itself.
  if (PersistentStore* store = engine().store()) store->SetInt(keys::kLevelSec, n);
  Load(kMenuLevelScene);
}

void LevelSetMenu::Garage() {
  if (leaving_) return;
  Load("Garage");
}

void LevelSetMenu::Load(const char* scene) {
  leaving_ = true;
  // The time scale belongs to the engine, not to this scene, so it is put back to normal speed
  // before leaving.
  engine().time().timeScale = 1.f;
  StartSequence(LoadSceneInBackground(&engine(), scene, loading));
}

void LevelSetMenu::Inspect(Inspection& out) const {
  out.Add("next", int64_t{next_});
  out.Add("reached", int64_t{reached_});
}

}  // namespace pc
