#include "game/gameplay/flow/GameManager.hpp"

#include "engine/core/Engine.hpp"
#include "game/gameplay/flow/KeepAcrossLoads.hpp"

namespace pc {

void GameManager::OnCreate() {
  engine().time().targetFrameRate = kTargetFrameRate;
  StartSequence(KeepAcrossLoadsNextFrame(&object(), [this] {
    kept_ = !AnotherSurvives();
    return kept_;
  }));
}

bool GameManager::AnotherSurvives() const {
  for (const auto& root : engine().persistentScene().roots())
    for (GameManager* g : root->GetAllInChildren<GameManager>(true))
      if (g != this) return true;
  return false;
}

}  // namespace pc
