#include "game/core/SceneLoading.hpp"

#include "engine/core/Engine.hpp"

namespace pc {

Sequence LoadSceneInBackground(Engine* engine, std::string sceneName, Ref<SceneObject> overlay,
                               float delayAtNinety) {
  // A scene switch is already on its way (a second press of a load button): this one
  // would only queue behind it and never be shown.
  if (engine->sceneLoadPending()) co_return;
  if (SceneObject* o = overlay.get()) o->SetActive(true);
  std::shared_ptr<SceneLoad> load = engine->LoadSceneAsync(std::move(sceneName));
  load->allowSceneActivation = false;
  while (!load->isDone()) {
    if (load->progress() >= 0.9f && !load->allowSceneActivation) {
      if (delayAtNinety > 0.f) co_await WaitSeconds(delayAtNinety);
      load->allowSceneActivation = true;
    }
    co_await NextFrame();
  }
}

}  // namespace pc
