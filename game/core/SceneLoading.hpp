#pragma once
// The background scene load every scene change of the game goes through: show the loading
// overlay, load the scene with activation held back, allow activation once the progress
// reaches 0.9 (after `delayAtNinety` more seconds of game time: the garage waits 0.2 s),
// end when the load is done. Start it with Component::StartSequence; it ends with the old
// scene. While a scene switch is already on its way (Engine::sceneLoadPending) it does
// nothing at all: a second press of a load button neither shows the overlay nor queues a
// second load.
#include <string>

#include "engine/core/Handle.hpp"
#include "engine/core/Sequence.hpp"

namespace pc {

class Engine;
class SceneObject;

Sequence LoadSceneInBackground(Engine* engine, std::string sceneName, Ref<SceneObject> overlay,
                               float delayAtNinety = 0.f);

}  // namespace pc
