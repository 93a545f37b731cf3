#include "game/vehicle/Lamps2.hpp"

#include "engine/core/SceneObject.hpp"

namespace pc {
namespace {
void Set(const Ref<SceneObject>& o, bool on) {
  if (SceneObject* x = o.get()) x->SetActive(on);
}
}  // namespace

// A sequence ends when its object is switched off, so each enable starts one chase.
void Lamps2::OnEnable() {
  StartSequence(Chase());
}

Sequence Lamps2::Chase() {
  for (;;) {
    ++rounds_;
    Set(redLight3, false);
    Set(redLight1, true);
    Set(blueLight3, true);
    Set(blueLight1, false);
    Set(redLightSmall, false);
    Set(blueLightSmall, true);
    co_await WaitSeconds{kStepSeconds};
    Set(redLight1, false);
    Set(redLight2, true);
    Set(blueLight2, true);
    Set(blueLight3, false);
    Set(blueLightSmall, false);
    Set(redLightSmall, true);
    co_await WaitSeconds{kStepSeconds};
    Set(redLight2, false);
    Set(redLight3, true);
    Set(blueLight1, true);
    Set(blueLight2, false);
    co_await WaitSeconds{kStepSeconds};
  }
}

}  // namespace pc
