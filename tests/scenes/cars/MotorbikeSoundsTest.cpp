// The police motorbike as the rider hears and feels it: the engine hum that follows the
// bike's speed, the starter and the horn only while ridden, and the controller's jolt when
// the bike hits something. A real Bullet road with a wall, real input, captured audio and the
// rumble test double.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/input/Rumble.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/vehicle/MotorbikeController.hpp"
#include "game/vehicle/CrashRumble.hpp"
#include "game/vehicle/EngineSound.hpp"
#include "scenes/cars/PoliceMotorbike.hpp"

namespace pc {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// The bike at the origin facing +Z, a wall across the road 40 m ahead.
struct BikeRoad : ::testing::Test {
  Engine engine{EngineConfig{.seed = 3}};
  PhysicsWorld world;
  RecordingRumble rumble;
  std::unique_ptr<InputSystem> input;
  std::unique_ptr<AudioSystem> audio;
  PoliceMotorbike bike;

  BikeRoad() {
    world.Install(engine);
    input = InputSystem::Install(engine);
    engine.SetService<Rumble>(&rumble);  // over the input system's own pad rumble
    audio = AudioSystem::Install(engine, AudioBackend::Capture);
    engine.RegisterScene("Road", [this](Scene& s) {
      SceneObject& ground = s.CreateObject("Ground");
      ground.SetPosition({0.f, -0.5f, 0.f});
      ground.Add<BoxCollider>(Vec3(1000.f, 1.f, 1000.f));
      SceneObject& wall = s.CreateObject("Wall");
      wall.SetPosition({0.f, 1.5f, 40.f});
      wall.Add<BoxCollider>(Vec3(20.f, 3.f, 1.f));
      bike = BuildRideableMotorbike(s, nullptr, {0.f, 0.f, 0.f}, 0.f);
    });
    engine.LoadScene("Road");
    engine.Frame(kFrame);
  }
  ~BikeRoad() override {
    audio.reset();
    input.reset();
  }
  void Run(double seconds) { engine.RunFrames(static_cast<int>(seconds / kFrame + 0.5), kFrame); }
  // What getting on and off does to the bike's parts that matter here.
  void Ride(bool on) {
    bike.driver->SetActive(on);
    bike.controller->SetRidden(on);
  }
  void Press(const char* key) {
    input->KeyDown(key);
    Run(0.1);
    input->KeyUp(key);
    Run(0.1);
  }
  size_t Shots(std::string_view clip) const {
    return audio->Events(AudioEventKind::OneShot, clip).size();
  }
  AudioSource* Hum() const {
    SceneObject* e = bike.root->FindChild("Engine");
    return e ? e->Get<AudioSource>() : nullptr;
  }
};

TEST_F(BikeRoad, TheHumIdlesOnTheStandAndRisesWithTheBikesSpeed) {
  AudioSource* hum = Hum();
  ASSERT_NE(hum, nullptr) << "the bike has an engine sound";
  ASSERT_NE(bike.root->FindChild("Engine")->Get<EngineSound>(), nullptr);
  Run(1.0);
  ASSERT_TRUE(hum->isPlaying());
  ASSERT_NE(hum->clip(), nullptr);
  EXPECT_EQ(hum->clip()->name(), "engine");
  EXPECT_NEAR(hum->pitch, 1.f, 0.01f) << "at rest on its stand: idle";
  const float idleVolume = hum->volume;

  Ride(true);
  input->KeyDown("Up");
  Run(0.5);
  float lastPitch = hum->pitch;
  float lastKmh = bike.controller->currentSpeed();
  for (int i = 0; i < 4; ++i) {
    Run(0.5);
    const float kmh = bike.controller->currentSpeed();
    ASSERT_GT(kmh, lastKmh) << "still gaining speed";
    EXPECT_GT(hum->pitch, lastPitch) << "at " << kmh << " km/h";
    lastPitch = hum->pitch;
    lastKmh = kmh;
  }
  input->KeyUp("Up");
  EXPECT_GT(lastKmh, 20.f);
  EXPECT_GT(hum->pitch, 1.3f);
  EXPECT_GT(hum->volume, idleVolume);
}

TEST_F(BikeRoad, TheStarterAndTheHornSoundOnlyWhileRidden) {
  Run(0.2);
  Press("H");
  EXPECT_EQ(Shots("engine_start"), 0u) << "parked: nobody started it";
  EXPECT_EQ(Shots("horn2"), 0u) << "parked: no horn";

  Ride(true);
  Run(0.1);
  EXPECT_EQ(Shots("engine_start"), 1u) << "getting on starts the engine";
  Press("H");
  ASSERT_EQ(Shots("horn2"), 1u) << "once a press";
  EXPECT_EQ(audio->Events(AudioEventKind::OneShot, "horn2")[0].source, "motor/MotorSounds");

  Ride(false);
  Press("H");
  EXPECT_EQ(Shots("horn2"), 1u) << "not after getting off";
}

TEST_F(BikeRoad, RidingIntoTheWallJoltsTheController) {
  Run(0.2);
  Ride(true);
  input->KeyDown("Up");
  Run(6.0);  // about 40 m: into the wall at some 50 km/h
  input->KeyUp("Up");
  Run(0.5);
  const CrashRumble* jolt = bike.root->Get<CrashRumble>();
  ASSERT_NE(jolt, nullptr);
  ASSERT_GE(rumble.requests.size(), 1u)
      << "the bike stopped at " << bike.root->position().z << " m";
  EXPECT_EQ(jolt->jolts(), static_cast<int>(rumble.requests.size()));
  EXPECT_GT(rumble.requests.front().low, 0.35f) << "a hit at speed is more than a faint jolt";
}

}  // namespace
}  // namespace pc
