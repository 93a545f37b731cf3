/*
 * Passes requests straight to the shared scene kit: its on-foot template builder, and its look
 * table by index.
 */
#include "scenes/menu/MenuSuspects.hpp"

#include <array>

#include "scenes/kit/Suspects.hpp"

namespace pc {

ObjectTemplate MenuSuspect(std::string name, const SuspectLook& look, SceneObject* route,
                           Text* rewardLabel) {
  return kit::SuspectOnFoot(std::move(name), look, route, rewardLabel);
}

const SuspectLook& SuspectLookAt(std::size_t i) {
  return SuspectLooksData().At(i);
}

}  // namespace pc
