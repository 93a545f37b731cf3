#include "game/gameplay/flow/GameManager.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "game/gameplay/flow/KeepAcrossLoads.hpp"

namespace pc {

void GameManager::OnCreate() {
  engine().time().targetFrameRate = kTargetFrameRate;
  if (!AloneOnARoot()) {
    // Keeping the object would keep whatever shares it (a scene manager and its mission
    // clock running on in the next scene).
    log::Warningf(
        "GameManager on '{}' keeps nothing across loads: it needs a root object of its own",
        object().Path());
    return;
  }
  StartSequence(KeepAcrossLoadsNextFrame(&object(), [this] {
    kept_ = !AnotherSurvives();
    return kept_;
  }));
}

bool GameManager::AloneOnARoot() const {
  const SceneObject& o = object();
  if (o.parent() || o.childCount() > 0) return false;
  for (const auto& c : o.components())
    if (c.get() != this) return false;
  return true;
}

bool GameManager::AnotherSurvives() const {
  for (const auto& root : engine().persistentScene().roots())
    for (GameManager* g : root->GetAllInChildren<GameManager>(true))
      if (g != this) return true;
  return false;
}

}  // namespace pc
