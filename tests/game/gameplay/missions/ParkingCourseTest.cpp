// The parking course is read from content: the shipped file is the course the game has
// always laid out, and a bad value is reported with the file and the field and keeps the
// value it would have had.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Content.hpp"
#include "game/gameplay/missions/ParkingCourse.hpp"

namespace pc {
namespace {

using nlohmann::json;

// The shipped course is parsed and compared with expected numbers, then parsed again with one
// value at a time replaced by a bad one. Each parse starts from a freshly loaded document, which
// is null after a reported failure if the file cannot be loaded. Parsing returns a course and
// appends its complaints to a list, so the tests look at both.
json Shipped() {
  auto j = LoadContentJson(std::filesystem::path(kParkingCourseFile));
  EXPECT_TRUE(j.has_value());
  return j ? *j : json();
}

TEST(ParkingCourseTest, TheShippedCourseIsSixBaysWithTheFreeOneGoingRound) {
  std::vector<std::string> problems;
  const ParkingCourse c = ParkingCourseFromJson(Shipped(), problems);
  ASSERT_TRUE(problems.empty()) << problems.front();
  EXPECT_EQ(c.bays, 6);
  EXPECT_EQ(c.tints.size(), 6u);
  // The expected bay is mission - 1 wrapped into 0 to 5, also below zero: mission 0 gives -1,
  // which is bay 5, and -2147483647 gives -2147483648, whose remainder -2 becomes bay 4.
  const struct {
    int mission, bay;
  } free[] = {{1, 0}, {2, 1}, {6, 5}, {7, 0}, {0, 5}, {-1, 4}, {-2147483647, 4}};
  for (const auto& f : free) EXPECT_EQ(c.FreeBay(f.mission), f.bay) << f.mission;
  EXPECT_EQ(c.reward.spread, 99);
  EXPECT_EQ(c.reward.cap.max, 799);
}

TEST(ParkingCourseTest, ABadValueIsReportedByFileAndFieldAndKeepsItsDefault) {
  const struct {
    const char* where;
    json value;
    const char* mentions;
  } cases[] = {
      {"/bays", 0, "'bays'"},
      {"/bays", "six", "'bays'"},
      {"/bayWidth", 1e300, "'bayWidth'"},
      {"/parkedCar", json::array({1, 1}), "'parkedCar'"},
      {"/tints", json::array(), "'tints'"},
      {"/tints/2", json::array({2, 0, 0}), "tint 3"},
      {"/cones/count", -1, "cones"},
      {"/startHeading", json::array({0, 1, 0}), "'startHeading'"},
      {"/reward/cap", json::array({600}), "reward"},
  };
  // The other fields still come from the shipped file, so the comparisons below hold only while it
  // agrees with the defaults on them.
  const ParkingCourse good;
  for (const auto& b : cases) {
    SCOPED_TRACE(b.where);
    json doc = Shipped();
    doc[json::json_pointer(b.where)] = b.value;
    std::vector<std::string> problems;
    ParkingCourse c;
    ASSERT_NO_THROW(c = ParkingCourseFromJson(doc, problems));
    // One bad value must not set off further complaints; this also makes problems[0] valid below.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("missions/parking.json"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find(b.mentions), std::string::npos) << problems[0];
    EXPECT_EQ(c.bays, good.bays);
    EXPECT_EQ(c.tints.size(), good.tints.size());
    EXPECT_EQ(c.cones, good.cones);
    EXPECT_EQ(c.startHeading, good.startHeading);
    EXPECT_EQ(c.reward.cap.max, good.reward.cap.max);
  }
}

}  // namespace
}  // namespace pc
