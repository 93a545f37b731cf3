#pragma once
// Traffic lights: a light switches its six lamp objects through red, yellow and green on an
// endless 24 s cycle (red 10 s, yellow 2 s, green 10 s, yellow 2 s) and, at the change to
// red and to green, swaps its stop volume ("TrafikDur", on from the start of red to the
// start of green) and its go volume ("TrafikGec", on for the rest), which traffic cars react
// to. `TrafikIsik` starts on red, `TrafikIsik2` on green: started together, a pair shows red
// one way while the other shows green, and their yellows fall together.
//
// Every switch changes an object only when its active state differs from the wanted one, so
// an object already in state gets no disable/enable pair (a volume that stays on raises no
// new trigger entry). Within a step the objects are switched in the order written in the
// .cpp. The first step sets all six lamps and both volumes, whatever the scene left. A
// reference left empty is skipped; the rest of the step still runs.
//
// The waits are game time: a paused game holds the light in its phase. The cycle starts
// once, at the start, and ends with the component (or when its object is deactivated).
#include <cstdint>
#include <string_view>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Sequence.hpp"

namespace pc {

// The fields and the switching that both variants share.
class TrafficLight : public Component {
 public:
  // The lamp objects, a pair of each colour (one for each way the light faces), set by the
  // scene.
  Ref<SceneObject> red, red2;
  Ref<SceneObject> yellow, yellow2;
  Ref<SceneObject> green, green2;
  Ref<SceneObject> TrafikDur;  // the stop volume: on while red and during the yellow after it
  Ref<SceneObject> TrafikGec;  // the go volume: on while green and during the yellow after it

  // What the light shows now; Off before its first step.
  enum class Phase : uint8_t { Off, Red, YellowAfterRed, Green, YellowAfterGreen };
  Phase phase() const { return phase_; }
  static std::string_view PhaseName(Phase p);

  // Phase lengths in seconds of game time, the same for both variants.
  static constexpr float kRedToYellow = 10.f;
  static constexpr float kYellowToGreen = 2.f;
  static constexpr float kGreenToYellow = 10.f;
  static constexpr float kYellowToRed = 2.f;

  void Inspect(Inspection& out) const override;

 protected:
  void OnStart() override { StartSequence(TrafficLightCycle()); }
  virtual Sequence TrafficLightCycle() = 0;

  // Sets the object active or inactive, only when it is not so already.
  static void Switch(const Ref<SceneObject>& object, bool on);

  // The waits, made once when the component is created and reused by every cycle.
  const WaitSeconds waitRedToYellow{kRedToYellow};
  const WaitSeconds waitYellowToGreen{kYellowToGreen};
  const WaitSeconds waitGreenToYellow{kGreenToYellow};
  const WaitSeconds waitYellowToRed{kYellowToRed};

  Phase phase_ = Phase::Off;
};

// Starts on red: red, yellow, green, yellow, then red again.
class TrafikIsik final : public TrafficLight {
 public:
  PC_COMPONENT(TrafikIsik)

 protected:
  Sequence TrafficLightCycle() override;
};

// Starts on green: green, yellow, red, yellow, then green again.
class TrafikIsik2 final : public TrafficLight {
 public:
  PC_COMPONENT(TrafikIsik2)

 protected:
  Sequence TrafficLightCycle() override;
};

}  // namespace pc
