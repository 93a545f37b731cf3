#include "game/gameplay/flow/DontDestroy.hpp"

#include "engine/core/Engine.hpp"

namespace pc {

Ref<DontDestroy> DontDestroy::instance_;

void DontDestroy::OnCreate() {
  if (instance_) {
    engine().Destroy(&object());
    return;
  }
  instance_ = this;
  engine().KeepAcrossLoads(object());
}

}  // namespace pc
