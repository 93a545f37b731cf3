/*
 * Turns statistic levels into driving settings, and into the figures the garage shows for them.
 * Both uses go through UpgradedSettings, so the text on the screen and the car on the road come
 * from the same arithmetic: UpgradeShare gives a fraction from 0 to 1, and Towards moves a setting
 * that far to its bound.
 */
#include "game/garage/CarUpgrades.hpp"

#include <algorithm>

#include "engine/core/Math.hpp"
#include "engine/store/PersistentStore.hpp"

namespace pc {
namespace {

// From 1000 towards 1500 with a share of 0.4 the result is 1200.
float Towards(float own, float bound, float share) {
  return bound > own ? own + (bound - own) * share : own;
}

// Whole percent that `now` lies above `own`.
int PercentAbove(float own, float now) {
  // 1000 raised to 1200 gives 20. A value of 0 has no percentage, so it reports 0.
  return own > 0.f ? RoundToInt((now / own - 1.f) * 100.f) : 0;
}

}  // namespace

float UpgradeShare(const CarStats& stats, Stat stat, int level) {
  const float base = StatValue(stats, stat, 0), top = StatValue(stats, stat, kMaxStatLevel);
  // Written as a negation so that NaN ends here too and the divisor below is above zero. With 40
  // at the base, 90 at the top and 60 at this level, the share is 20 / 50 = 0.4.
  if (!(top > base)) return 0.f;
  return Clamp01((StatValue(stats, stat, level) - base) / (top - base));
}

CarSettings UpgradedSettings(const CarSettings& settings, const CarUpgradeBounds& bounds,
                             const CarStats& stats, const StatLevelSet& levels) {
  CarSettings s = settings;
  auto share = [&](Stat stat) { return UpgradeShare(stats, stat, levels[stat]); };
  s.engineForce = Towards(settings.engineForce, bounds.engineForce, share(Stat::Motor));
  s.brakeForce = Towards(settings.brakeForce, bounds.brakeForce, share(Stat::Brake));
  s.maxSpeedKmh = Towards(settings.maxSpeedKmh, bounds.maxSpeedKmh, share(Stat::MaxSpeed));
  const float handling = share(Stat::Handling);
  s.steerRate = Towards(settings.steerRate, bounds.steerRate, handling);
  s.frictionSlip = Towards(settings.frictionSlip, bounds.frictionSlip, handling);
  return s;
}

// Call it once on fresh catalogue settings: it starts from the values passed in, so a second call
// would move 1200 on to 1320 where the bound is 1500 and the share 0.4.
void ApplyStoredUpgrades(const PersistentStore* store, int carIndex, CarSettings& settings) {
  const std::vector<CarEntry>& catalogue = CarCatalogue();
  if (!store || carIndex < 0 || static_cast<std::size_t>(carIndex) >= catalogue.size()) return;
  // The same records as the garage's screen, so the car moves as its sliders did.
  const std::vector<CarStats> stats = CarStatsList();
  // The index was checked against the catalogue alone, so CarStatsList must have a record for each
  // catalogue car, in the same order.
  const auto i = static_cast<std::size_t>(carIndex);
  settings = UpgradedSettings(settings, catalogue[i].upgrades, stats[i],
                              StoredStatLevels(*store, carIndex));
}

UpgradeEffect EffectOf(const CarEntry& car, const CarStats& stats, Stat stat, int level) {
  // The levels of the other statistics do not affect the result, since only the fields driven by
  // `stat` are read below.
  StatLevelSet levels;
  levels[stat] = level;
  const CarSettings& own = car.settings;
  const CarSettings now = UpgradedSettings(own, car.upgrades, stats, levels);
  switch (stat) {
    case Stat::Motor: return {PercentAbove(own.engineForce, now.engineForce)};
    case Stat::Brake: return {PercentAbove(own.brakeForce, now.brakeForce)};
    case Stat::MaxSpeed: return {RoundToInt(now.maxSpeedKmh - own.maxSpeedKmh)};
    case Stat::Handling:
      return {PercentAbove(own.steerRate, now.steerRate),
              PercentAbove(own.frictionSlip, now.frictionSlip)};
  }
  return {};
}

}  // namespace pc
