#include "scenes/DemoScene.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"

namespace pc {
namespace {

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
  void Inspect(Inspection& out) const override { out.Add("degreesPerSecond", double(degreesPerSecond)); }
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

}  // namespace

void BuildDemoScene(Scene& scene) {
  SceneObject& cube = scene.CreateObject("Cube");
  cube.Add<Spinner>();
  SceneObject& clock = scene.CreateObject("Clock");
  clock.Add<DemoClock>();
}

}  // namespace pc
