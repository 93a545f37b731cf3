#pragma once
// Two constant spinners for props (fans, turning signs), each turning its object in its
// own local space by frame time (they stand still while the game is paused).
#include "engine/core/Component.hpp"

namespace pc {

// Turns about the object's own forward (depth) axis by -donusHizi degrees a second.
class Donme final : public Component {
 public:
  PC_COMPONENT(Donme)
  Donme() { UseSteps(kFrameStep); }
  float donusHizi = 90.f;  // degrees per second

 protected:
  void OnFrame() override;
};

// Kept in a namespace of its own: pc::Rotate is the quaternion helper of engine/core/Math.
namespace city {

// Turns about the object's own up axis by -100 degrees a second.
class Rotate final : public Component {
 public:
  PC_COMPONENT(Rotate)
  static constexpr float kDegreesPerSecond = 100.f;
  Rotate() { UseSteps(kFrameStep); }

 protected:
  void OnFrame() override;
};

}  // namespace city
}  // namespace pc
