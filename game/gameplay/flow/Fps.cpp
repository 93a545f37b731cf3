/*
 * Reads the stored coin count once, when the component starts, so the labels do not follow later
 * changes to the store.
 */
#include "game/gameplay/flow/Fps.hpp"

#include "engine/core/Engine.hpp"
#include "engine/store/PersistentStore.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Keys.hpp"

namespace pc {

void Fps::OnStart() {
  sceneName = engine().activeSceneName();
  if (sceneName != "Menu") return;
  const std::string coins = std::to_string(engine().store()->GetInt(keys::kCoins, 0));
  if (Text* t = coin.get()) t->SetText(coins);
  if (Text* t = coin2.get()) t->SetText(coins);
}

}  // namespace pc
