#include "game/gameplay/flow/LevelsGenel.hpp"

#include "engine/core/Engine.hpp"
#include "engine/store/PersistentStore.hpp"
#include "game/core/Keys.hpp"
#include "game/gameplay/flow/MissionRules.hpp"

namespace pc {

LevelsGenel::LevelsGenel() {
  Handler("NextLevel", [this] { NextLevel(); });
}

void LevelsGenel::OnCreate() {
  const int32_t v = engine().store()->GetInt(keys::kLevels, 0);
  if (v < 0 || v > kLastNumberedMission) return;
  // "Levels" stays as it is during the last mission: its finish turns it back to 1 on the
  // win, so a retry, a restart or the label in the meantime still see mission 24.
  enabledLevel_ = v;
  if (SceneObject* o = Level[static_cast<std::size_t>(v)].get()) o->SetActive(true);
}

void LevelsGenel::NextLevel() {
  Engine& e = engine();
  const PersistentStore& store = *e.store();
  e.LoadSceneAsync("Oyun");
  if (store.GetInt(keys::kLevels, 0) == kLastNumberedMission + 1) e.LoadSceneAsync("Garage");
  if (store.GetInt(keys::kSucluCar, 0) == 21) e.LoadSceneAsync("Garage");
}

void LevelsGenel::Inspect(Inspection& out) const {
  out.Add("enabledLevel", int64_t{enabledLevel_});
}

}  // namespace pc
