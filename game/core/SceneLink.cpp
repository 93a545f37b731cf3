/*
 * Registers an "Open" handler that ignores an empty scene name, latches on its first accepted
 * press, then resets the time scale and starts the background load.
 */
#include "game/core/SceneLink.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "game/core/SceneLoading.hpp"

namespace pc {

SceneLink::SceneLink() {
  Handler("Open", [this] {
    if (opening_ || scene.empty()) return;
    opening_ = true;
    if (AudioSource* c = click.get()) c->Play();
    engine().time().timeScale = 1.f;
    StartSequence(LoadSceneInBackground(&engine(), scene, loading));
  });
}

}  // namespace pc
