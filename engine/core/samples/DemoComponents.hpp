#pragma once
// Two small components that show the engine running without any game: the "Demo" scene
// puts them on its objects, and the headless demo session reads the clock back.
#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Sequence.hpp"

namespace pc {

// Turns its object about the up axis.
class Spinner : public Component {
 public:
  PC_COMPONENT(Spinner)
  float degreesPerSecond = 45.f;
  Spinner() { UseSteps(kFrameStep); }
  void OnFrame() override {
    object().SetLocalRotation(object().localRotation() *
                              AngleAxis(degreesPerSecond * engine().time().deltaTime, Up()));
  }
  void Inspect(Inspection& out) const override {
    out.Add("degreesPerSecond", double(degreesPerSecond));
  }
};

// Logs the game clock once a second, and counts the ticks.
class DemoClock : public Component {
 public:
  PC_COMPONENT(DemoClock)
  int ticks = 0;
  DemoClock() {
    Handler("Reset", [this] { ticks = 0; });
  }
  void OnStart() override { StartSequence(Tick()); }
  void Inspect(Inspection& out) const override { out.Add("ticks", int64_t{ticks}); }

 private:
  Sequence Tick() {
    for (;;) {
      co_await WaitSeconds(1.f);
      ++ticks;
      log::Infof("Demo running: {} s", ticks);
    }
  }
};

}  // namespace pc
