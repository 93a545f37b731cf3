/*
 * Drives a car in the shared cars scene and reads the pitch and volume of the AudioSource that
 * sits beside EngineSound on the car's Engine child. Input goes in through the car controller's
 * throttle, brake and handbrake, then the scene runs for a while before the source is read. Pitch
 * 1 is idle; it must climb with speed, climb less when the car revs in place, and stay untouched
 * once the link to the car is cleared.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/vehicle/CarController.hpp"
#include "game/vehicle/EngineSound.hpp"
#include "tests/scenes/cars/CarsFixture.hpp"

namespace pc {
namespace {

using test::CarsWorld;
using test::kFrame;

struct EngineSoundTest : ::testing::Test {
  CarsWorld w{1, {.audio = true}};
  AudioSource* hum = nullptr;
  EngineSound* sound = nullptr;
  EngineSoundTest() {
    SceneObject* engine = w.cars.car->FindChild("Engine");
    hum = engine->Get<AudioSource>();
    sound = engine->Get<EngineSound>();
  }
};

TEST_F(EngineSoundTest, TheHumIdlesAtRestAndItsPitchRisesWithSpeed) {
  w.Run(1.5);
  ASSERT_TRUE(hum->isPlaying());
  ASSERT_NE(hum->clip(), nullptr);
  EXPECT_EQ(hum->clip()->name(), "engine");
  EXPECT_TRUE(hum->loop);
  EXPECT_NEAR(hum->pitch, 1.f, 0.01f) << "the clip is the engine at idle";
  // The idle volume is measured rather than fixed, so the later checks compare with it.
  const float idleVolume = hum->volume;

  w.cars.controller->controls.throttle = 1.f;
  w.Run(0.5);
  float lastPitch = hum->pitch, lastKmh = w.cars.controller->speedKmh();
  for (int i = 0; i < 8; ++i) {
    w.Run(0.5);
    const float kmh = w.cars.controller->speedKmh();
    // Without a gain in speed the pitch check below would prove nothing, so the test stops here.
    ASSERT_GT(kmh, lastKmh) << "still gaining speed";
    EXPECT_GT(hum->pitch, lastPitch) << "at " << kmh << " km/h";
    lastPitch = hum->pitch;
    lastKmh = kmh;
  }
  EXPECT_GT(lastKmh, 60.f);
  EXPECT_GT(hum->pitch, 1.5f);
  EXPECT_GT(hum->volume, idleVolume);

  // Off the throttle and braked to a stop, it settles back to idle.
  w.cars.controller->controls.throttle = 0.f;
  w.cars.controller->controls.handbrake = true;
  w.cars.controller->controls.brake = 0.f;
  w.Run(12.0);
  EXPECT_NEAR(w.cars.controller->speedKmh(), 0.f, 0.5f);
  EXPECT_NEAR(hum->pitch, 1.f, 0.02f);
  EXPECT_NEAR(hum->volume, idleVolume, 0.02f);
}

TEST_F(EngineSoundTest, RevvingAtAStandstillRaisesThePitchALittle) {
  w.Run(1.0);
  // A kinematic body keeps its speed at zero, so the rise in pitch comes from the throttle alone.
  w.cars.body->SetKinematic(true);  // held in place, as at a mission's end
  w.cars.controller->controls.throttle = 1.f;
  w.Run(1.0);
  const float revving = hum->pitch;
  EXPECT_GT(revving, 1.2f);
  EXPECT_LT(revving, 1.6f) << "well below the pitch of a fast car";
}

TEST_F(EngineSoundTest, WithoutItsCarTheSourceIsLeftAlone) {
  w.Run(0.2);
  sound->car.reset();
  // 0.7 lies below the idle pitch of 1, so a write by EngineSound would show.
  hum->pitch = 0.7f;
  w.Run(0.5);
  EXPECT_EQ(hum->pitch, 0.7f);
}

}  // namespace
}  // namespace pc
