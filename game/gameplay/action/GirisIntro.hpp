#pragma once
// The intro screen: 0.2 seconds after the component starts the jingle plays, and 3 seconds
// later the black screen covers the intro screen. Once per scene start. Main thread only.
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/SceneObject.hpp"

namespace pc {

class GirisIntro : public Component {
 public:
  PC_COMPONENT(GirisIntro)

  Ref<SceneObject> anaObject;   // the intro screen, hidden at the end
  Ref<AudioSource> intro1;      // the jingle
  Ref<SceneObject> siyahEkran;  // the black screen, shown at the end

  void Inspect(Inspection& out) const override;

 protected:
  void OnStart() override;

 private:
  Sequence Intro();
  bool done_ = false;
};

}  // namespace pc
