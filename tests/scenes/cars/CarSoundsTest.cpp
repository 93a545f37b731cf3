// The patrol car's recorded sounds as the player hears them: the engine starting as the
// officer gets in, the horn on H, and one crash for each hard hit (not for resting against
// what it hit), louder the harder the hit.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/ImpactSound.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/vehicle/CarController.hpp"
#include "tests/scenes/cars/CarsFixture.hpp"

namespace pc {
namespace {

using test::CarsWorld;

constexpr const char* kSounds = "Cars/test/PoliceCar1/CarSounds";

struct CarSoundsTest : ::testing::Test {
  // A wall 30 m ahead of the cars (they face +Z).
  CarsWorld w{0, {.input = true}, [](Scene& s) {
                SceneObject& wall = s.CreateObject("Wall");
                wall.SetPosition({0.f, 1.5f, 30.f});
                wall.Add<BoxCollider>(Vec3(20.f, 3.f, 1.f));
              }};
  std::unique_ptr<AudioSystem> audio = AudioSystem::Install(w.engine, AudioBackend::Capture);
  ~CarSoundsTest() override { audio.reset(); }
  std::vector<AudioEvent> Shots(std::string_view clip) const {
    return audio->Events(AudioEventKind::OneShot, clip);
  }
};

TEST_F(CarSoundsTest, TheEngineStartsWhenTheOfficerGetsIn) {
  w.Run(0.1);
  ASSERT_EQ(Shots("engine_start").size(), 1u);
  EXPECT_EQ(Shots("engine_start")[0].source, kSounds);
  SceneObject* driver = w.cars.car->FindChild("Driver");
  driver->SetActive(false);  // out of the car
  w.Run(1.0);
  EXPECT_EQ(Shots("engine_start").size(), 1u);
  driver->SetActive(true);  // and in again
  w.Run(0.1);
  EXPECT_EQ(Shots("engine_start").size(), 2u);
}

TEST_F(CarSoundsTest, TheHornSoundsOnHOnlyAtTheWheel) {
  w.Run(0.1);
  w.input->KeyDown("H");
  w.Run(0.1);
  w.input->KeyUp("H");
  w.Run(0.1);
  ASSERT_EQ(Shots("horn1").size(), 1u) << "once a press";
  EXPECT_EQ(Shots("horn1")[0].source, kSounds);
  w.cars.car->FindChild("Driver")->SetActive(false);
  w.input->KeyDown("H");
  w.Run(0.1);
  w.input->KeyUp("H");
  EXPECT_EQ(Shots("horn1").size(), 1u) << "not while on foot";
}

TEST_F(CarSoundsTest, AHardHitCrashesOnceAndRestingAgainstTheWallDoesNot) {
  w.Run(0.5);
  w.input->KeyDown("Up");  // full throttle, as the player drives
  float kmh = 0.f;
  for (int i = 0; i < 600 && Shots("crash").empty(); ++i) {
    kmh = w.cars.controller->speedKmh();
    w.engine.Frame(test::kFrame);
  }
  ASSERT_EQ(Shots("crash").size(), 1u) << "the car hit the wall at " << kmh << " km/h";
  EXPECT_GT(kmh, 30.f);
  EXPECT_GT(Shots("crash")[0].volume, 0.5f) << "a hard hit is loud";
  EXPECT_EQ(Shots("crash")[0].source, kSounds);
  // Pushing on against the wall, then standing there.
  w.Run(1.0);
  w.input->KeyUp("Up");
  w.Run(2.0);
  EXPECT_LE(Shots("crash").size(), 2u) << "a bounce may count, pushing and resting do not";
  EXPECT_EQ(w.cars.car->Get<ImpactSound>()->hits(), static_cast<int>(Shots("crash").size()));
}

}  // namespace
}  // namespace pc
