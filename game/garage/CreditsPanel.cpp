/*
 * Polls `loading` each frame and switches its own object off once that is active.
 */
#include "game/garage/CreditsPanel.hpp"

#include "engine/core/SceneObject.hpp"

namespace pc {

void CreditsPanel::OnFrame() {
  if (SceneObject* l = loading.get(); l && l->activeInHierarchy()) object().SetActive(false);
}

}  // namespace pc
