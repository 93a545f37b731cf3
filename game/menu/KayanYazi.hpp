#pragma once
// A line of text that scrolls from right to left and starts over, for as long as its object
// lives. At the start it takes the text element's anchored x as where it starts over and
// reckons the end as −(the element's width) − (its parent's width), in canvas units; each
// frame the element moves left by `speed` × the frame's game time, and once its x lies
// below the end it is put back at the start (y unchanged). The builder places the text so
// that those two points lie off the parent's two sides. Main thread only.
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace pc {

class UiRect;

class KayanYazi final : public Component {
 public:
  PC_COMPONENT(KayanYazi)
  KayanYazi() { UseSteps(kFrameStep); }

  Ref<UiRect> textRect;  // the moving text; unset: nothing moves
  float speed = 50.f;    // canvas units per second

  float start() const { return startPos; }
  float end() const { return endPos; }

  void Inspect(Inspection& out) const override;

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  float startPos = 0.f;
  float endPos = 0.f;
};

}  // namespace pc
