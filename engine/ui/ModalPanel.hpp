#pragma once
// A panel that has the player's input to itself while it is shown: a pause screen, a
// loading screen. Pointers reach only the widgets inside it (anywhere else on screen they
// meet the panel and go no further, so nothing behind it is hovered, pressed or dragged),
// and keys and controller buttons reach only the control widgets inside it. With several
// shown at once, the one shown last has the input. Put it on the panel's root object.
#include "engine/core/Component.hpp"

namespace pc {

class ModalPanel final : public Component {
 public:
  PC_COMPONENT(ModalPanel)

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace pc
