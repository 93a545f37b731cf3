#pragma once
// The parking course as data (data/missions/parking.json): the row of bays on the city's
// parking block, the parked cars' size and paints, the cones, where the car starts, and the
// parking missions' reward rule. Metres from the parking block's centre.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Types.hpp"
#include "game/core/Economy.hpp"

namespace pc {

struct ParkingCourse {
  int bays = 6;                       // parking mission P leaves bay (P - 1) mod bays free
  float bayWidth = 3.3f;              // m, across the row
  float bayLength = 6.f;              // m, along the parked cars
  float rowZ = 9.f;                   // m: the row's middle
  Vec3 parkedCar{1.85f, 1.5f, 4.4f};  // m: width, height, length
  // The parked cars' paints, bay i takes tints[i mod their count]; at least one.
  std::vector<Color> tints{{0.7f, 0.1f, 0.1f, 1.f},    {0.15f, 0.3f, 0.7f, 1.f},
                           {0.85f, 0.85f, 0.85f, 1.f}, {0.1f, 0.1f, 0.12f, 1.f},
                           {0.6f, 0.6f, 0.2f, 1.f},    {0.2f, 0.5f, 0.3f, 1.f}};
  int cones = 8;
  float coneFirstX = -14.f, coneStepX = 4.f, coneZ = -20.f;
  Vec3 start{0.f, 0.f, -8.f};
  Vec3 startHeading{0.f, 0.f, 1.f};  // on the ground, not zero
  RewardRule reward{400, 401, 99, 200, {600, 799}};

  // The free bay of parking mission `mission` (any number: the bays go round).
  int FreeBay(int mission) const { return ((mission - 1) % bays + bays) % bays; }
};

inline constexpr std::string_view kParkingCourseFile = "missions/parking.json";

// The course from a parsed file: every field is checked (type and range) and each bad one
// appended to `problems` naming the file, the entry and the field; it keeps its default.
ParkingCourse ParkingCourseFromJson(const nlohmann::json& doc, std::vector<std::string>& problems,
                                    std::string_view file = kParkingCourseFile);
// The course from content, read once; problems are logged.
const ParkingCourse& Parking();

}  // namespace pc
