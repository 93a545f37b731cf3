// What the stored statistic levels make of a car's settings: each level moves its fields
// towards the car's bounds as far as the statistic's slider moved, never past them.
#include <gtest/gtest.h>

#include "engine/store/PersistentStore.hpp"
#include "game/core/CarCatalogue.hpp"
#include "game/garage/CarUpgrades.hpp"

namespace pc {
namespace {

// Builds one car with round numbers and runs its settings through the upgrade calculation, the
// stored-level step and the effect lines. A level is first turned into a share of its statistic's
// way from base to top, and that share then moves a field from the car's own value towards its
// bound. The tests cover the plain path, then levels and content outside the expected range, then
// levels read from a store. The bounds are listed as engine force, brake force, top speed, steer
// rate and friction slip.
CarEntry TestCar() {
  CarEntry car;
  car.settings.engineForce = 6000.f;
  car.settings.brakeForce = 100.f;
  car.settings.maxSpeedKmh = 150.f;
  car.settings.steerRate = 3.f;
  car.settings.frictionSlip = 2.f;
  car.upgrades = {9000.f, 200.f, 180.f, 4.5f, 3.f};
  return car;
}

TEST(CarUpgradesTest, EachLevelMovesItsFieldsAsFarAsItsSliderMoves) {
  const CarEntry car = TestCar();
  const CarStats stats;
  // The engine's values 2000, 2200, 2500, 2800, 3200, 3500: shares 0, 2/15, 1/3, 8/15, 4/5, 1.
  const float engine[] = {6000.f, 6400.f, 7000.f, 7600.f, 8400.f, 9000.f};
  // Top speed 180, 200, 230, 250, 280, 300: shares 0, 1/6, 5/12, 7/12, 5/6, 1.
  const float speed[] = {150.f, 155.f, 162.5f, 167.5f, 175.f, 180.f};
  // The tables above hold six values, for levels 0 to 5, so a higher kMaxStatLevel needs longer
  // tables. At level 1 the engine gains 2/15 of 3000, which is 400, and the top speed gains 1/6 of
  // 30, which is 5.
  for (int level = 0; level <= kMaxStatLevel; ++level) {
    SCOPED_TRACE(level);
    StatLevelSet levels;
    levels[Stat::Motor] = level;
    levels[Stat::MaxSpeed] = level;
    const CarSettings s = UpgradedSettings(car.settings, car.upgrades, stats, levels);
    EXPECT_NEAR(s.engineForce, engine[level], 0.5f);
    EXPECT_NEAR(s.maxSpeedKmh, speed[level], 0.01f);
    EXPECT_EQ(s.brakeForce, 100.f) << "the brakes were not upgraded";
    EXPECT_EQ(s.steerRate, 3.f);
    EXPECT_EQ(s.mass, car.settings.mass) << "fields outside the upgrades stay";
  }
  StatLevelSet top;
  for (Stat st : kStats) top[st] = kMaxStatLevel;
  const CarSettings s = UpgradedSettings(car.settings, car.upgrades, stats, top);
  EXPECT_FLOAT_EQ(s.brakeForce, 200.f);
  EXPECT_FLOAT_EQ(s.steerRate, 4.5f);
  EXPECT_FLOAT_EQ(s.frictionSlip, 3.f);
}

TEST(CarUpgradesTest, NoLevelOrContentTakesACarOutsideItsOwnValueAndItsBound) {
  CarEntry car = TestCar();
  car.upgrades.engineForce = 5000.f;  // below the car's own: unchecked content
  CarStats uneven;
  // Against a base of 2000 and a top of 3500, level 1 gives a raw share of -2/3 and level 2 a raw
  // share of 2.
  uneven.motorPowerLevels = {1000.f, 5000.f, 2500.f, 2800.f, 3500.f};  // dips and overshoots
  StatLevelSet levels;
  for (int level : {-4, 1, 2, 9}) {
    levels[Stat::Motor] = level;
    levels[Stat::Brake] = level;
    const CarSettings s = UpgradedSettings(car.settings, car.upgrades, uneven, levels);
    EXPECT_EQ(s.engineForce, 6000.f) << level;
    EXPECT_GE(s.brakeForce, 100.f) << level;
    EXPECT_LE(s.brakeForce, 200.f) << level;
  }
  CarStats flat;
  flat.handlingLevels.fill(flat.baseHandling);
  EXPECT_EQ(UpgradeShare(flat, Stat::Handling, 5), 0.f) << "no top above the base: no share";
}

TEST(CarUpgradesTest, TheGameplayStepReadsTheStoreAndSkipsWhatItCannotUse) {
  MemoryStore store;
  const CarEntry& first = CarCatalogue()[0];
  // The same settings pass through every call below, so a skipped call has to leave them untouched
  // for the later checks to hold.
  CarSettings s = first.settings;
  ApplyStoredUpgrades(nullptr, 0, s);
  EXPECT_EQ(s.engineForce, first.settings.engineForce);
  // A key joins the statistic's name and the car's index from zero, so the second key belongs to
  // the second car.
  store.SetInt("Motor_0", 5);
  store.SetInt("Brake_1", 5);
  for (int bad : {-1, kCarCount, 1000}) {
    ApplyStoredUpgrades(&store, bad, s);
    EXPECT_EQ(s.engineForce, first.settings.engineForce) << bad;
  }
  ApplyStoredUpgrades(&store, 0, s);
  EXPECT_FLOAT_EQ(s.engineForce, first.upgrades.engineForce);
  EXPECT_EQ(s.brakeForce, first.settings.brakeForce) << "another car's brakes";
}

TEST(CarUpgradesTest, TheEffectLinesCountInPercentOfTheCarsOwnValues) {
  const CarEntry car = TestCar();
  const CarStats stats;
  EXPECT_EQ(EffectOf(car, stats, Stat::Motor, 0).first, 0);
  // The gain is 6.67 percent, so the 7 shows rounding to the nearest whole number; cutting would
  // give 6.
  EXPECT_EQ(EffectOf(car, stats, Stat::Motor, 1).first, 7);   // 6400 / 6000
  EXPECT_EQ(EffectOf(car, stats, Stat::Motor, 5).first, 50);  // 9000 / 6000
  EXPECT_EQ(EffectOf(car, stats, Stat::Brake, 5).first, 100);
  EXPECT_EQ(EffectOf(car, stats, Stat::MaxSpeed, 1).first, 5) << "km/h added";
  const UpgradeEffect handling = EffectOf(car, stats, Stat::Handling, 5);
  EXPECT_EQ(handling.first, 50);
  EXPECT_EQ(handling.second, 50);
}

}  // namespace
}  // namespace pc
