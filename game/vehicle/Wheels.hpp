#pragma once
// The car's wheel sets: the standard set and six alternatives, chosen with the wheel buttons
// and remembered in the store under "Wheels" (0 to 6; absent means the standard set 0).
//
// A set is the list of its parts, one per wheel (each wheel is posed by the car controller,
// so the rims of one set sit on four moving wheels). At the start the stored set is shown
// and every other set hidden, so that two sets never draw over each other; a stored value
// outside 0 to 6 (a damaged save) leaves the sets as the model has them. Each handler shows
// its set alone, stores its number (without saving: the store is saved by the next writer
// that saves) and plays the click. Main thread only.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace pc {

class AudioSource;

class Wheels final : public Component {
 public:
  PC_COMPONENT(Wheels)
  Wheels();

  static constexpr int kSets = 7;
  using WheelSet = std::vector<Ref<SceneObject>>;

  Ref<AudioSource> click;
  WheelSet wheel0, wheel1, wheel2, wheel3, wheel4, wheel5, wheel6;

  void WheelNO();  // set 0, the standard one
  void Wheel1();
  void Wheel2();
  void Wheel3();
  void Wheel4();
  void Wheel5();
  void Wheel6();

  // Shows set n (0 to 6) alone, stores n and clicks; other numbers do nothing.
  void Choose(int32_t n);
  void Inspect(Inspection& out) const override;

 protected:
  void OnStart() override;

 private:
  std::array<WheelSet*, kSets> Sets();
  void Show(int32_t n);
};

}  // namespace pc
