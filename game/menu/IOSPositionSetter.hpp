#pragma once
// A position override for one other platform's screens, kept so that a scene can carry its
// settings: on this platform it does nothing at all, at its start or ever.
#include "engine/core/Component.hpp"

namespace pc {

class IOSPositionSetter final : public Component {
 public:
  PC_COMPONENT(IOSPositionSetter)

  bool setX = false;
  float xValue = 0.f;
  bool setY = false;
  float yValue = 0.f;
  bool disableOnIOS = false;
};

}  // namespace pc
