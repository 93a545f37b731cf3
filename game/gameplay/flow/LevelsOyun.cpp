/*
 * Sets up one level when the scene starts and moves the stored progress on when it is won. The two
 * halves talk through the store: LevelBasarili raises the counters and reloads the active scene,
 * whose OnStart then reads them to choose a level. Each path that loads a scene first puts the
 * time scale back to 1 and shows the loading overlay.
 */
#include "game/gameplay/flow/LevelsOyun.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/store/PersistentStore.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Keys.hpp"
#include "game/core/TextFill.hpp"

namespace pc {

namespace {
// "LevelsNew" past the last level: the set is done and the menu is shown.
constexpr int kMenuRow = LevelsOyun::kLevelCount + 1;
}  // namespace

const LevelsOyun::Row& LevelsOyun::RowOf(int n) {
  return LevelSet().Row(n);
}

LevelsOyun::LevelsOyun() {
  Handler("LevelBasarili", [this] { LevelBasarili(); });
  Handler("MainMenu", [this] { MainMenu(); });
}

void LevelsOyun::OnStart() {
  PersistentStore& store = *engine().store();
  int32_t levelsNew = store.GetInt(keys::kLevelsNew, 0);
  log::Info(std::to_string(levelsNew));
  if (levelsNew == 0) store.SetInt(keys::kLevelsNew, 1);
  if (levelsNew > kMenuRow) store.SetInt(keys::kLevelsNew, kMenuRow);
  // Read again because the writes above may have changed it: 0 becomes 1, and 30 becomes 21.
  levelsNew = store.GetInt(keys::kLevelsNew, 0);
  const int32_t levelSec = store.GetInt(keys::kLevelSec, 0);

  // The lowest n equal to either value wins: LevelsNew 5 with LevelSec 3 sets up level 3. A
  // LevelSec of 0 matches nothing, as n starts at 1.
  for (int n = 1; n <= kMenuRow; ++n) {
    if (levelsNew != n && levelSec != n) continue;
    if (n == kMenuRow) {
      engine().time().timeScale = 1.f;
      if (SceneObject* l = loading.get()) l->SetActive(true);
      engine().LoadScene("Menu");
      return;
    }
    setUp_ = n;
    const Row& row = RowOf(n);
    if (SceneObject* o = Level[static_cast<std::size_t>(n)].get()) o->SetActive(true);
    if (Text* t = coin.get()) t->SetText(row.reward);
    if (Text* t = levelBelirt.get()) t->SetText(FillIn(missionLabel, {std::to_string(n)}));
    if (Text* t = killedEnemy.get()) t->SetText(FillIn(killsLabel, {std::to_string(row.kills)}));
    if (SceneObject* p = player.get(); p && row.playerStart) p->SetPosition(*row.playerStart);
    return;
  }
}

void LevelsOyun::LevelBasarili() {
  Engine& e = engine();
  e.time().timeScale = 1.f;
  PersistentStore& store = *e.store();
  store.SetInt(keys::kLevelsNew, store.GetInt(keys::kLevelsNew, 0) + 1);
  store.SetInt(keys::kLevelSec, store.GetInt(keys::kLevelSec, 0) + 1);
  store.SetInt(keys::kCoins, store.GetInt(keys::kCoins, 0) + kCoinsPerLevel);
  // Reads 1 when the counter was still 0 before the increment. OnStart treats 0 as level 1, so the
  // level after it is 2.
  if (store.GetInt(keys::kLevelsNew, 0) == 1) store.SetInt(keys::kLevelsNew, 2);
  if (SceneObject* l = loading.get()) l->SetActive(true);
  e.LoadScene(e.activeSceneName());
}

void LevelsOyun::MainMenu() {
  engine().time().timeScale = 1.f;
  if (SceneObject* l = loading.get()) l->SetActive(true);
  engine().LoadScene("Menu");
}

void LevelsOyun::Inspect(Inspection& out) const {
  out.Add("level", int64_t{setUp_});
}

}  // namespace pc
