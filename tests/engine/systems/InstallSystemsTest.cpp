#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Platform.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/particles/ParticleSystemsUpdate.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/systems/InstallSystems.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/UiImage.hpp"
#include "engine/ui/UiRect.hpp"

namespace pc {
namespace {

struct FixedScreen final : ScreenInfo {
  Vec2 ScreenSize() const override { return {1920.f, 1080.f}; }
};

// The systems of a set in the order the frame runs them, as names.
std::vector<std::string> Order(const Engine& engine, const EngineSystemSet& set) {
  std::vector<std::string> out;
  for (const EngineSystem* s : engine.systems()) {
    if (s == set.physics.get())
      out.emplace_back("physics");
    else if (s == set.input.get())
      out.emplace_back("input");
    else if (s == set.events.get())
      out.emplace_back("events");
    else if (s == set.animation.get())
      out.emplace_back("animation");
    else if (s == set.particles.get())
      out.emplace_back("particles");
    else if (s == set.nav.get())
      out.emplace_back("nav");
    else if (s == set.audio.get())
      out.emplace_back("audio");
    else
      out.emplace_back("other");
  }
  return out;
}

TEST(InstallSystemsTest, EveryChoiceRunsInTheFramesOrderAndLeavesNothingBehind) {
  struct Case {
    const char* name;
    EngineSystemChoice choice;
    std::vector<std::string> order;
  };
  const std::vector<Case> cases = {
      {"everything", {}, {"physics", "input", "events", "animation", "particles", "nav", "audio"}},
      {"a user interface over physics",
       {.systems = kEventSystem | kPhysicsSystem | kInputSystem},
       {"physics", "input", "events"}},
      {"no physics",
       {.systems = kAudioSystem | kNavigationSystem | kAnimationSystem | kInputSystem},
       {"input", "animation", "nav", "audio"}},
      {"physics alone", {.systems = kPhysicsSystem}, {"physics"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    {
      EngineSystemSet set = InstallEngineSystems(engine, c.choice);
      EXPECT_EQ(Order(engine, set), c.order);
      EXPECT_EQ(engine.service<PhysicsWorld>(), set.physics.get());
      EXPECT_EQ(engine.service<InputSystem>(), set.input.get());
      EXPECT_EQ(engine.service<EventSystem>(), set.events.get());
      EXPECT_EQ(engine.service<NavMesh>(), set.nav.get());
      engine.RunFrames(3, 1.0 / 60.0);
    }
    EXPECT_TRUE(engine.systems().empty()) << "the set takes its systems out as it goes";
    EXPECT_EQ(engine.service<PhysicsWorld>(), nullptr);
    EXPECT_EQ(engine.service<InputSystem>(), nullptr);
  }
}

TEST(InstallSystemsTest, ASystemAddedLaterStillTakesItsPlaceInTheFrame) {
  Engine engine;
  EngineSystemSet set = InstallEngineSystems(
      engine, {.systems = kAllEngineSystems & ~(kPhysicsSystem | kNavigationSystem)});
  PhysicsWorld world;  // a fixture's own world, installed after the others
  world.Install(engine);
  ASSERT_FALSE(engine.systems().empty());
  EXPECT_EQ(engine.systems().front(), &world) << "physics is the first system of the frame";
  world.Uninstall();
}

// Records the pose its object has in the per-frame steps, which always see the simulated
// pose: nothing simulates between a frame's per-frame steps and the next frame's input.
struct PoseProbe final : Component {
  Vec3 simulated{0.f};
  PoseProbe() { UseSteps(kFrameStep); }
  void OnFrame() override { simulated = object().position(); }
};

TEST(InstallSystemsTest, AButtonHandlerSeesTheSimulatedPoseOfAnInterpolatedBody) {
  FixedScreen screen;
  Engine engine;
  engine.SetService<ScreenInfo>(&screen);
  EngineSystemSet set =
      InstallEngineSystems(engine, {.systems = kPhysicsSystem | kInputSystem | kEventSystem});

  SceneObject& car = engine.CreateObject("Car");
  auto& body = car.Add<Rigidbody>(1000.f);
  car.Add<SphereCollider>(1.f);
  body.SetUseGravity(false);
  body.SetInterpolation(Interpolation::Interpolate);
  auto& probe = car.Add<PoseProbe>();

  SceneObject& canvas = engine.CreateObject("Canvas");
  canvas.Add<Canvas>();
  SceneObject& button = engine.CreateObject("Stop", &canvas);
  button.Add<UiRect>().Place(Vec2(0.f), Vec2(960.f, 540.f), Vec2(200.f, 100.f));
  button.Add<UiImage>(Color{1.f, 1.f, 1.f, 1.f});
  std::vector<Vec3> seen;
  button.Add<Button>().onClick.AddListener([&] { seen.push_back(car.position()); });

  engine.Frame(1.0 / 60.0);
  body.SetVelocity({20.f, 0.f, 0.f});  // m/s: 0.4 m a fixed step
  // Frames of 1/60 s over steps of 0.02 s: the shown pose trails the simulated one by a
  // share of a step that changes from frame to frame.
  engine.RunFrames(7, 1.0 / 60.0);
  const Vec2 centre = canvas.Get<Canvas>()->CanvasToScreen({960.f, 540.f});
  set.input->PointerDown(kMousePointerId, centre);
  engine.Frame(1.0 / 60.0);
  set.input->PointerUp(kMousePointerId, centre);
  const Vec3 shown = car.position();  // the smoothed pose, until the next input step
  const Vec3 simulated = probe.simulated;
  ASSERT_GT(simulated.x - shown.x, 0.01f) << "the frame shows a pose behind the simulation";
  engine.Frame(1.0 / 60.0);  // the click lands in this frame's input step
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_FLOAT_EQ(seen[0].x, simulated.x) << "the handler sees the simulated pose, not " << shown.x;
}

}  // namespace
}  // namespace pc
