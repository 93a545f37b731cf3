#include "game/gameplay/flow/GameManager.hpp"

#include "engine/core/Engine.hpp"

namespace pc {

void GameManager::OnCreate() {
  Engine& e = engine();
  bool survivorExists = false;
  for (const auto& root : e.persistentScene().roots())
    for (GameManager* g : root->GetAllInChildren<GameManager>(true))
      if (g != this) survivorExists = true;
  if (!survivorExists) {
    e.KeepAcrossLoads(object());
    kept_ = true;
  }
  e.time().targetFrameRate = kTargetFrameRate;
}

}  // namespace pc
