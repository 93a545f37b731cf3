#pragma once
// The intro scene's way out: the garage, once the title card has played.
#include "engine/core/Component.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Sequence.hpp"
#include "game/core/SceneLoading.hpp"
#include "game/gameplay/action/GirisIntro.hpp"

namespace pc {

// Loads the garage once the intro has played or was skipped, after a short moment of the
// black screen that covers the cut.
class IntroToGarage final : public Component {
 public:
  PC_COMPONENT(IntroToGarage)
  Ref<GirisIntro> intro;
  float blackSeconds = 0.4f;  // the black screen before the load starts

 protected:
  void OnStart() override { StartSequence(Next(this)); }

 private:
  // The sequence ends with its component, so `self` stays good while it runs.
  static Sequence Next(IntroToGarage* self) {
    co_await WaitUntil{[self] {
      const GirisIntro* i = self->intro.get();
      return i == nullptr || i->done();
    }};
    co_await WaitSeconds(self->blackSeconds);
    self->StartSequence(LoadSceneInBackground(&self->engine(), "Garage", {}));
  }
};

}  // namespace pc
