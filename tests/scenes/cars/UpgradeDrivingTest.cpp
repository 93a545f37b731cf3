// The garage's upgrades felt on the road: the same patrol car, built from a real save, driven
// by the player's keys on a flat road in a real Bullet world at a fixed 60 frames a second,
// before and after an engine and a brake upgrade.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/store/SqliteStore.hpp"
#include "engine/vehicle/CarController.hpp"
#include "game/core/CarCatalogue.hpp"
#include "tests/scenes/cars/CarsFixture.hpp"
#include "tests/support/TempRoot.hpp"

namespace pc {
namespace {

using test::CarsWorld;
using test::kFrame;

constexpr float kTestKmh = 50.f;

struct Measured {
  double secondsTo50 = 0.0;    // full throttle from rest
  double brakingMetres = 0.0;  // full brake from the first frame at 50 km/h or more
};

// Car 1 ("Cruiser") with the given stored levels, driven: Up held from rest to 50 km/h,
// then Down held until it stands.
Measured Drive(int motorLevel, int brakeLevel) {
  const auto file = test::TempRoot() / "upgrade-driving.db";
  std::filesystem::remove(file);
  Measured run;
  {
    std::unique_ptr<SqliteStore> store = SqliteStore::Open(file);
    store->SetInt("Motor_0", motorLevel);
    store->SetInt("Brake_0", brakeLevel);
    store->Save();
    CarsWorld w(0, {.input = true}, {}, store.get());
    w.Run(1.0);  // settled on its springs
    CarController& car = *w.cars.controller;
    w.input->KeyDown("Up");
    int frames = 0;
    while (car.speedKmh() < kTestKmh && frames < 60 * 30) {
      w.engine.Frame(kFrame);
      ++frames;
    }
    run.secondsTo50 = frames * kFrame;
    w.input->KeyUp("Up");
    w.input->KeyDown("Down");
    const Vec3 from = w.cars.car->position();
    frames = 0;
    while (car.speedKmh() > 0.5f && frames < 60 * 30) {
      w.engine.Frame(kFrame);
      ++frames;
    }
    run.brakingMetres = glm::length(w.cars.car->position() - from);
  }
  std::filesystem::remove(file);
  return run;
}

TEST(UpgradeDrivingTest, AnEngineUpgradeShortensTheRunTo50AndABrakeUpgradeTheStop) {
  const Measured plain = Drive(0, 0);
  const Measured engine = Drive(5, 0);
  const Measured brakes = Drive(0, 5);
  const Measured one = Drive(1, 1);
  RecordProperty("plain_0_50_s", std::to_string(plain.secondsTo50));
  RecordProperty("engine5_0_50_s", std::to_string(engine.secondsTo50));
  RecordProperty("plain_brake_m", std::to_string(plain.brakingMetres));
  RecordProperty("brakes5_brake_m", std::to_string(brakes.brakingMetres));
  std::printf("0-50 km/h: %.3f s plain, %.3f s engine 1, %.3f s engine 5\n", plain.secondsTo50,
              one.secondsTo50, engine.secondsTo50);
  std::printf("50-0 km/h: %.2f m plain, %.2f m brakes 1, %.2f m brakes 5\n", plain.brakingMetres,
              one.brakingMetres, brakes.brakingMetres);

  ASSERT_LT(plain.secondsTo50, 20.0) << "the plain car reaches 50 km/h";
  // Level 5 gives this car the engine force of its bound (cars.json): about a third more.
  EXPECT_LT(engine.secondsTo50, plain.secondsTo50 * 0.85);
  EXPECT_LT(one.secondsTo50, plain.secondsTo50) << "even one level is felt";
  EXPECT_NEAR(engine.brakingMetres, plain.brakingMetres, plain.brakingMetres * 0.1)
      << "the engine leaves the brakes alone";
  EXPECT_LT(brakes.brakingMetres, plain.brakingMetres * 0.9);
  EXPECT_LT(one.brakingMetres, plain.brakingMetres);
  EXPECT_NEAR(brakes.secondsTo50, plain.secondsTo50, 0.05) << "the brakes leave the engine alone";
}

}  // namespace
}  // namespace pc
