/*
 * Decides at creation, through one static reference, whether this object is kept across loads or
 * destroyed as a duplicate.
 */
#include "game/gameplay/flow/DontDestroy.hpp"

#include "engine/core/Engine.hpp"
#include "game/gameplay/flow/KeepAcrossLoads.hpp"

namespace pc {

Ref<DontDestroy> DontDestroy::instance_;

void DontDestroy::OnCreate() {
  if (instance_) {
    engine().Destroy(&object());
    return;
  }
  instance_ = this;
  StartSequence(KeepAcrossLoadsNextFrame(&object(), nullptr));
}

}  // namespace pc
