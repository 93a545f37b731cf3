#pragma once
// What the garage's upgrades do to a car on the road. The stored statistic levels (CarStats)
// move a car's driving settings from its own values towards the upgrade bounds of its
// catalogue entry (cars/cars.json "upgrades"):
//   engine     engineForce           (acceleration; the force also fades later at speed)
//   brakes     brakeForce            (braking)
//   top speed  maxSpeedKmh           (where the engine force fades to nothing)
//   handling   steerRate, frictionSlip (how fast the wheels turn in, and the tyres' grip)
// Level L goes the share (value(L) - value(0)) / (value(5) - value(0)) of the statistic's own
// scale towards the bound, so the sliders and the car move together, level 5 reaches the
// bound exactly and no stored level takes a car outside [own value, bound].
#include "engine/vehicle/CarSettings.hpp"
#include "game/core/CarCatalogue.hpp"
#include "game/garage/CarStats.hpp"

namespace pc {

class PersistentStore;

// 0 at level 0, 1 at level 5, in between as the statistic's values are; 0 for a statistic
// whose top value does not exceed its base, and clamped to 0..1 for uneven level arrays.
float UpgradeShare(const CarStats& stats, Stat stat, int level);

// `settings` with the five upgraded fields moved towards `bounds` by `levels`; every other
// field is kept. A bound below the setting (content not checked) leaves that field as it is.
CarSettings UpgradedSettings(const CarSettings& settings, const CarUpgradeBounds& bounds,
                             const CarStats& stats, const StatLevelSet& levels);

// The gameplay scene's step: the stored levels of catalogue car `carIndex` applied to its
// `settings` (already the catalogue's). Nothing changes without a store or for an index the
// catalogue does not have.
void ApplyStoredUpgrades(const PersistentStore* store, int carIndex, CarSettings& settings);

// What an upgrade statistic does to car `carIndex` at `level`, in whole percent of the car's
// own value (top speed: in km/h added); handling has two figures, steering then grip.
struct UpgradeEffect {
  int first = 0;
  int second = 0;  // handling only: grip
};
UpgradeEffect EffectOf(const CarEntry& car, const CarStats& stats, Stat stat, int level);

}  // namespace pc
