#include "game/gameplay/flow/LevelsOyun.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/store/PersistentStore.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Keys.hpp"

namespace pc {

namespace {
const std::array<LevelsOyun::Row, LevelsOyun::kLevelCount> kRows = {{
    {"400", 1, Vec3(14.66f, 95.173f, 2277.05f)},
    {"400", 1, Vec3(14.66f, 95.173f, 2277.05f)},
    {"400", 0, std::nullopt},
    {"400", 0, Vec3(35.59f, 95.173f, 1345.41f)},
    {"400", 2, Vec3(2022.09f, 95.173f, 298.51f)},
    {"400", 3, Vec3(2010.8f, 95.173f, 340.25f)},
    {"400", 3, Vec3(2010.8f, 95.173f, 406.7f)},
    {"400", 3, Vec3(2014.88f, 95.22f, 464.88f)},
    {"400", 4, Vec3(2049.35f, 101.395f, 918.98f)},
    {"400", 4, Vec3(2035.93f, 95.29f, 929.9f)},
    {"400", 6, Vec3(2035.93f, 95.29f, 929.9f)},
    {"400", 1, Vec3(1988.04f, 95.29f, 926.2f)},
    {"400", 3, Vec3(2008.17f, 95.29f, 928.49f)},
    {"400", 3, Vec3(2083.942f, 105.204f, 927.202f)},
    {"400", 2, Vec3(2084.3f, 105.204f, 866.5f)},
    {"400", 7, Vec3(2017.82f, 95.29f, 870.434f)},
    {"400", 4, Vec3(2035.93f, 95.29f, 929.9f)},
    {"400", 4, Vec3(2035.93f, 95.29f, 929.9f)},
    {"300", 4, Vec3(2035.93f, 95.29f, 929.9f)},
    {"400", 7, Vec3(2035.93f, 95.29f, 929.9f)},
}};
// "LevelsNew" past the last level: the set is done and the menu is shown.
constexpr int kMenuRow = LevelsOyun::kLevelCount + 1;
}  // namespace

const LevelsOyun::Row& LevelsOyun::RowOf(int n) {
  return kRows[static_cast<std::size_t>(n - 1)];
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
  levelsNew = store.GetInt(keys::kLevelsNew, 0);
  const int32_t levelSec = store.GetInt(keys::kLevelSec, 0);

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
    if (Text* t = levelBelirt.get()) t->SetText("Mission " + std::to_string(n));
    if (Text* t = killedEnemy.get()) t->SetText(std::to_string(row.kills) + " Kill");
    if (SceneObject* p = player.get(); p && row.start) p->SetPosition(*row.start);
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
