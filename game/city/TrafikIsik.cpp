#include "game/city/TrafikIsik.hpp"

#include <string>

namespace pc {

std::string_view TrafficLight::PhaseName(Phase p) {
  switch (p) {
    case Phase::Off: return "off";
    case Phase::Red: return "red";
    case Phase::YellowAfterRed: return "yellowAfterRed";
    case Phase::Green: return "green";
    case Phase::YellowAfterGreen: return "yellowAfterGreen";
  }
  return "off";
}

void TrafficLight::Switch(const Ref<SceneObject>& object, bool on) {
  if (SceneObject* o = object.get(); o && o->activeSelf() != on) o->SetActive(on);
}

void TrafficLight::Inspect(Inspection& out) const {
  out.Add("phase", std::string(PhaseName(phase_)));
  const SceneObject* stop = TrafikDur.get();
  const SceneObject* go = TrafikGec.get();
  out.Add("stopOn", stop != nullptr && stop->activeSelf());
  out.Add("goOn", go != nullptr && go->activeSelf());
}

Sequence TrafikIsik::TrafficLightCycle() {
  for (;;) {
    // Red: every lamp and both volumes are set here, whatever the scene left.
    phase_ = Phase::Red;
    Switch(red, true);
    Switch(red2, true);
    Switch(yellow, false);
    Switch(yellow2, false);
    Switch(green, false);
    Switch(green2, false);
    Switch(TrafikDur, true);
    Switch(TrafikGec, false);
    co_await waitRedToYellow;
    // Yellow after red: traffic still waits (the stop volume stays on).
    phase_ = Phase::YellowAfterRed;
    Switch(red, false);
    Switch(red2, false);
    Switch(yellow, true);
    Switch(yellow2, true);
    co_await waitYellowToGreen;
    // Green.
    phase_ = Phase::Green;
    Switch(yellow, false);
    Switch(yellow2, false);
    Switch(green, true);
    Switch(green2, true);
    Switch(TrafikDur, false);
    Switch(TrafikGec, true);
    co_await waitGreenToYellow;
    // Yellow after green: traffic keeps driving (the go volume stays on).
    phase_ = Phase::YellowAfterGreen;
    Switch(green, false);
    Switch(green2, false);
    Switch(yellow, true);
    Switch(yellow2, true);
    co_await waitYellowToRed;
  }
}

Sequence TrafikIsik2::TrafficLightCycle() {
  for (;;) {
    // Green: every lamp and both volumes are set here, whatever the scene left.
    phase_ = Phase::Green;
    Switch(green, true);
    Switch(green2, true);
    Switch(yellow, false);
    Switch(yellow2, false);
    Switch(red, false);
    Switch(red2, false);
    Switch(TrafikDur, false);
    Switch(TrafikGec, true);
    co_await waitGreenToYellow;
    // Yellow after green: traffic keeps driving (the go volume stays on).
    phase_ = Phase::YellowAfterGreen;
    Switch(green, false);
    Switch(green2, false);
    Switch(yellow, true);
    Switch(yellow2, true);
    co_await waitYellowToRed;
    // Red.
    phase_ = Phase::Red;
    Switch(yellow, false);
    Switch(yellow2, false);
    Switch(red, true);
    Switch(red2, true);
    Switch(TrafikDur, true);
    Switch(TrafikGec, false);
    co_await waitRedToYellow;
    // Yellow after red: traffic still waits (the stop volume stays on).
    phase_ = Phase::YellowAfterRed;
    Switch(red, false);
    Switch(red2, false);
    Switch(yellow, true);
    Switch(yellow2, true);
    co_await waitYellowToGreen;
  }
}

}  // namespace pc
