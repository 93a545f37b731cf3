#pragma once
// One car's four statistics as the garage's statistics screen shows them (engine power,
// brake power, top speed and handling), the upgrade levels 0 to 5 that raise them, their
// prices and where the levels are stored.
//
// The value of a statistic at level L is its base value at 0 and element L - 1 of its level
// array at 1 to 5. A level is stored as an integer under the statistic's key word, "_" and
// the car's position in the screen's list (Motor_0, Brake_3, Handling_12); absent is 0. The
// garage lists the catalogue's cars in catalogue order, so position i is also car i of
// "whichCar" and the gameplay scene reads the same keys for the car it builds.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

class PersistentStore;

inline constexpr int kMaxStatLevel = 5;

// The four statistics, in the screen's order.
enum class Stat : uint8_t { Motor, Brake, MaxSpeed, Handling };
inline constexpr std::array<Stat, 4> kStats{Stat::Motor, Stat::Brake, Stat::MaxSpeed,
                                            Stat::Handling};

// The key word of a statistic: "Motor", "Brake", "MaxSpeed", "Handling".
const char* StatKey(Stat stat);
// The statistic of a key word (exact, case-sensitive); none for any other text.
std::optional<Stat> StatFromKey(std::string_view key);

// A plain record, one per car; the defaults are what a new record gets. Values are the
// screen's own scale (the sliders' ranges), not the car's driving settings.
struct CarStats {
  std::string carName;
  float baseMotorPower = 2000.f;
  float baseBrakePower = 4000.f;
  float baseMaxSpeed = 180.f;
  float baseHandling = 100.f;
  std::array<float, kMaxStatLevel> motorPowerLevels{2200.f, 2500.f, 2800.f, 3200.f, 3500.f};
  std::array<float, kMaxStatLevel> brakePowerLevels{4500.f, 5000.f, 6000.f, 7000.f, 8000.f};
  std::array<float, kMaxStatLevel> maxSpeedLevels{200.f, 230.f, 250.f, 280.f, 300.f};
  std::array<float, kMaxStatLevel> handlingLevels{120.f, 150.f, 170.f, 200.f, 230.f};
};

float StatBase(const CarStats& car, Stat stat);
const std::array<float, kMaxStatLevel>& StatLevels(const CarStats& car, Stat stat);
// The value at `level`; a level outside 0..5 counts as the nearest end.
float StatValue(const CarStats& car, Stat stat, int level);

// Coins for the next level from `level` (0..4): 1000, 5000, 10000, 15000, 20000. Raising one
// statistic from 0 to 5 costs 51,000. None at 5 (and above: nothing more to buy).
inline constexpr std::array<int32_t, kMaxStatLevel> kUpgradeCosts{1000, 5000, 10000, 15000, 20000};
std::optional<int32_t> UpgradeCost(int level);

// The stored level of a statistic of the car at list position `carIndex`: absent is 0; a
// damaged value outside 0..5 counts as the nearest end.
int StoredStatLevel(const PersistentStore& store, Stat stat, int carIndex);

// The levels of one car's four statistics, by Stat.
struct StatLevelSet {
  std::array<int, kStats.size()> levels{};
  int operator[](Stat s) const { return levels[static_cast<std::size_t>(s)]; }
  int& operator[](Stat s) { return levels[static_cast<std::size_t>(s)]; }
};
StatLevelSet StoredStatLevels(const PersistentStore& store, int carIndex);

// The screen's list: one record with the default values per catalogue car, named after it,
// in catalogue order.
std::vector<CarStats> CarStatsList();

}  // namespace pc
