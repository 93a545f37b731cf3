/*
 * Turns the course file into a ParkingCourse by starting from the defaults and overwriting the
 * fields that pass their checks, so callers get a complete course even from a bad or absent file.
 * Parking does this on its first call and hands out the same object from then on.
 */
#include "game/gameplay/missions/ParkingCourse.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Content.hpp"
#include "engine/core/Log.hpp"
#include "game/core/ContentFields.hpp"

namespace pc {

ParkingCourse ParkingCourseFromJson(const nlohmann::json& doc, std::vector<std::string>& problems,
                                    std::string_view file) {
  ParkingCourse c;
  ContentFields f(file, problems);
  if (!doc.is_object()) {
    f.Fail("", "it must be an object");
    return c;
  }
  f.Int(doc, "", "bays", 1, 32, c.bays);
  f.Float(doc, "", "bayWidth", 2.f, 20.f, c.bayWidth);
  f.Float(doc, "", "bayLength", 3.f, 30.f, c.bayLength);
  f.Float(doc, "", "rowZ", -100.f, 100.f, c.rowZ);
  f.Vec(doc, "", "parkedCar", 0.5f, 20.f, c.parkedCar);
  if (const nlohmann::json* tints = f.List(doc, "", "tints", 1, 64)) {
    std::vector<Color> read;
    for (std::size_t i = 0; i < tints->size(); ++i) {
      Color colour;
      // Colour looks its value up by key, so each list element is wrapped in a small object.
      // Messages number the tints from 1.
      const nlohmann::json one = {{"tint", (*tints)[i]}};
      if (f.Colour(one, fmt::format("tint {}", i + 1), "tint", colour)) read.push_back(colour);
    }
    // All or nothing: if one of six tints is bad, five were read and the default list stays. A
    // shortened list would shift the paints of the bays after the gap.
    if (read.size() == tints->size()) c.tints = std::move(read);
  }
  if (const nlohmann::json* cones = f.Object(doc, "", "cones")) {
    f.Int(*cones, "cones", "count", 0, 64, c.cones);
    f.Float(*cones, "cones", "firstX", -100.f, 100.f, c.coneFirstX);
    f.Float(*cones, "cones", "stepX", -20.f, 20.f, c.coneStepX);
    f.Float(*cones, "cones", "z", -100.f, 100.f, c.coneZ);
  }
  f.Vec(doc, "", "start", -100.f, 100.f, c.start);
  // Read into a copy so that a rejected heading leaves the default in place. For example {0, 1, 0}
  // passes the range check but has no direction along the ground. An accepted heading is stored as
  // written, not normalised.
  Vec3 heading = c.startHeading;
  if (f.Vec(doc, "", "startHeading", -1.f, 1.f, heading)) {
    if (heading.x == 0.f && heading.z == 0.f)
      f.Fail("", "'startHeading' must point along the ground");
    else
      c.startHeading = heading;
  }
  f.Reward(doc, "", "reward", c.reward);
  return c;
}

const ParkingCourse& Parking() {
  static const ParkingCourse course = [] {
    auto j = LoadContentJson(std::filesystem::path(kParkingCourseFile));
    if (!j) return ParkingCourse{};  // the loader said why
    std::vector<std::string> problems;
    ParkingCourse c = ParkingCourseFromJson(*j, problems);
    for (const std::string& p : problems) log::Errorf("{}", p);
    return c;
  }();
  return course;
}

}  // namespace pc
