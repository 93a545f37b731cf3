/*
 * Chooses a store key and its highest valid value from the stored mode, once at start, then writes
 * the value as a one-based label or hides the object.
 */
#include "game/gameplay/flow/LevelText.hpp"

#include "engine/core/Engine.hpp"
#include "engine/store/PersistentStore.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Keys.hpp"

namespace pc {

void LevelText::OnStart() {
  const PersistentStore& store = *engine().store();
  const int32_t mode = store.GetInt(keys::kStartGO, 0);
  const char* key = nullptr;
  int32_t last = 0;
  if (mode == keys::kModeCheckpoint) {
    key = keys::kCheckpoint;
    last = 21;
  } else if (mode == keys::kModeParking) {
    key = keys::kSucluCar;
    last = 13;
  } else {
    if (SceneObject* o = own.get()) o->SetActive(false);
    return;
  }
  // Both branches that reach this line have set key, so it is not null here.
  const int32_t v = store.GetInt(key, 0);
  if (v < 0 || v > last) return;
  if (Text* t = yazi.get()) t->SetText("Level " + std::to_string(v + 1));
}

}  // namespace pc
