/*
 * Maps statistics to key words, values, prices and stored levels. Levels are clamped to
 * 0..kMaxStatLevel before they index a table, so a damaged stored number can't read outside one.
 * StatKey is the one source of the key words: StatFromKey searches through it and StoredStatLevel
 * builds the store keys from it.
 */
#include "game/garage/CarStats.hpp"

#include <algorithm>

#include "engine/store/PersistentStore.hpp"
#include "game/core/CarCatalogue.hpp"
#include "game/core/Keys.hpp"

namespace pc {

const char* StatKey(Stat stat) {
  switch (stat) {
    case Stat::Motor: return "Motor";
    case Stat::Brake: return "Brake";
    case Stat::MaxSpeed: return "MaxSpeed";
    case Stat::Handling: return "Handling";
  }
  // Reached only by a Stat cast from a number outside the enum, which then counts as Motor, here
  // and in the two switches below.
  return "Motor";
}

std::optional<Stat> StatFromKey(std::string_view key) {
  for (Stat s : kStats)
    if (key == StatKey(s)) return s;
  return std::nullopt;
}

float StatBase(const CarStats& car, Stat stat) {
  switch (stat) {
    case Stat::Motor: return car.baseMotorPower;
    case Stat::Brake: return car.baseBrakePower;
    case Stat::MaxSpeed: return car.baseMaxSpeed;
    case Stat::Handling: return car.baseHandling;
  }
  return car.baseMotorPower;
}

const std::array<float, kMaxStatLevel>& StatLevels(const CarStats& car, Stat stat) {
  switch (stat) {
    case Stat::Motor: return car.motorPowerLevels;
    case Stat::Brake: return car.brakePowerLevels;
    case Stat::MaxSpeed: return car.maxSpeedLevels;
    case Stat::Handling: return car.handlingLevels;
  }
  return car.motorPowerLevels;
}

float StatValue(const CarStats& car, Stat stat, int level) {
  // Level 0 has no array element, hence the shift by one: Motor at level 3 reads element 2, 2800
  // by default, and level 9 counts as 5.
  level = std::clamp(level, 0, kMaxStatLevel);
  return level == 0 ? StatBase(car, stat)
                    : StatLevels(car, stat)[static_cast<std::size_t>(level - 1)];
}

std::optional<int32_t> UpgradeCost(int level) {
  // Must come before the cast to an unsigned index, which would turn -1 into a huge number. A
  // negative level costs the same as level 0, 1000.
  if (level < 0) level = 0;
  if (level >= kMaxStatLevel) return std::nullopt;
  return kUpgradeCosts[static_cast<std::size_t>(level)];
}

int StoredStatLevel(const PersistentStore& store, Stat stat, int carIndex) {
  return std::clamp(store.GetInt(keys::StatLevel(StatKey(stat), carIndex), 0), 0, kMaxStatLevel);
}

StatLevelSet StoredStatLevels(const PersistentStore& store, int carIndex) {
  StatLevelSet out;
  for (Stat s : kStats) out[s] = StoredStatLevel(store, s, carIndex);
  return out;
}

std::vector<CarStats> CarStatsList() {
  std::vector<CarStats> list;
  // Keep the catalogue's order: a car's position here is the index in its stored level keys.
  for (const CarEntry& car : CarCatalogue()) list.push_back(CarStats{.carName = car.name});
  return list;
}

}  // namespace pc
