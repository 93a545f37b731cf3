#pragma once
// The intro screen: 0.2 seconds after the component starts the jingle plays, and 3 seconds
// later the black screen covers the intro screen. Once per scene start. The player may cut
// it short at any time with a key, a click or touch, or a controller button (`Gec`): the
// jingle stops and the black screen shows at once. Main thread only.
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/SceneObject.hpp"

namespace pc {

class GirisIntro : public Component {
 public:
  PC_COMPONENT(GirisIntro)
  GirisIntro();

  Ref<SceneObject> anaObject;   // the intro screen, hidden at the end
  Ref<AudioSource> intro1;      // the jingle
  Ref<SceneObject> siyahEkran;  // the black screen, shown at the end
  bool skippable = true;        // a fresh key, pointer or controller press calls Gec

  // Skips what is left of the intro: the end state at once. Does nothing once done.
  void Gec();
  // The black screen is up: the intro has played or was skipped.
  bool done() const { return done_; }

  void Inspect(Inspection& out) const override;

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  Sequence Intro();
  void End();
  SequenceHandle intro_;
  bool done_ = false;
};

}  // namespace pc
