#pragma once
// The gameplay scene "Oyun": the city, the thirteen patrol cars (the chosen one active),
// the officer and the motorbike, the scene manager and every mission, dispatch and
// boarding component wired to its content. The stored mode, mission numbers and chosen
// car decide where the car starts and which content is switched on.
#include "engine/core/Scene.hpp"

namespace pc {

void BuildOyunScene(Scene& s);

}  // namespace pc
