#pragma once
// The suspects on foot of the kill-count levels: the fleeing-suspect template with a
// visible body on its ragdoll bones, a bobbing red marker overhead, the arrest notice with
// its clips "tutuklandi" / "tutuklandiTers", the arrest sound and the reward label.
#include <string>

#include "engine/core/Scene.hpp"
#include "engine/core/Types.hpp"
#include "scenes/kit/Suspects.hpp"

namespace pc {

class Text;

// A suspect that runs the waypoints under `route` (empty: it stands) and counts its arrest
// reward up on `rewardLabel`.
ObjectTemplate MenuSuspect(std::string name, const SuspectLook& look, SceneObject* route,
                           Text* rewardLabel);

// One of the outfits of data/suspects/suspects.json, by any index (they go round).
const SuspectLook& SuspectLookAt(std::size_t i);

}  // namespace pc
