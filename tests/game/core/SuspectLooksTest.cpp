// The suspects' looks are read from content: the shipped outfits and vehicles, and a bad
// entry reported with the file, the entry and the field, the list then keeping plain
// stand-ins so that no suspect goes without a look.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Content.hpp"
#include "game/core/SuspectLooks.hpp"

namespace pc {
namespace {

using nlohmann::json;

json Shipped() {
  auto j = LoadContentJson(std::filesystem::path(kSuspectLooksFile));
  EXPECT_TRUE(j.has_value());
  return j ? *j : json();
}

TEST(SuspectLooksTest, TheShippedLooksAreThreeMenThreeWomenThreeCarsAndTwoTrucks) {
  std::vector<std::string> problems;
  const SuspectLooks l = SuspectLooksFromJson(Shipped(), problems);
  ASSERT_TRUE(problems.empty()) << problems.front();
  EXPECT_EQ(l.Of(false).size(), 3u);
  EXPECT_EQ(l.Of(true).size(), 3u);
  EXPECT_EQ(l.cars.size(), 3u);
  EXPECT_EQ(l.trucks.size(), 2u);
  // The outfits go round, men and women in turn.
  EXPECT_EQ(l.At(6).top, l.At(0).top);
  EXPECT_EQ(l.At(1).top, l.Of(true)[0].top);
  // One car flees the police on the navigation mesh; the rest, and the trucks, keep to the
  // lanes.
  ASSERT_EQ(l.cars[1].driver, SuspectDriver::Flee);
  EXPECT_EQ(l.cars[1].detectionRange, 35.f);
  EXPECT_EQ(l.cars[1].cruiseSpeed, 6.f);
  EXPECT_LT(l.cars[1].cruiseSpeed, l.cars[1].speed);
  EXPECT_EQ(l.cars[0].driver, SuspectDriver::Route);
  for (const SuspectVehicleLook& t : l.trucks) EXPECT_EQ(t.driver, SuspectDriver::Route);
}

TEST(SuspectLooksTest, ABadEntryIsReportedAndLeavesEveryListUsable) {
  const struct {
    const char* where;
    json value;
    const char* mentions;
  } cases[] = {
      {"/onFoot/1/sex", "child", "outfit 2"},
      {"/onFoot/1/top", json::array({1, 1, 2}), "'top'"},
      {"/onFoot/0/skin", "pink", "'skin'"},
      {"/onFoot", json::array(), "'onFoot'"},
      {"/cars/0/speed", 0, "car 1"},
      {"/cars/1/size", json::array({2, 2, 9}), "a car is 6 m long at most"},
      {"/trucks/0/size", json::array({2, 2, 5}), "a truck is longer than 6 m"},
      {"/trucks", json::array(), "'trucks'"},
      {"/cars/0/driver", "bus", "'driver' must be one of route, flee"},
      {"/cars/0/detectionRange", 40, "for a fleeing driver"},
      {"/trucks/1/cruiseSpeed", 4, "for a fleeing driver"},
      {"/cars/1/cruiseSpeed", 14, "'cruiseSpeed' must be below 'speed'"},
      {"/cars/1/detectionRange", 0, "'detectionRange'"},
      {"/cars/1/driver", 1, "car 2"},
  };
  for (const auto& b : cases) {
    SCOPED_TRACE(b.where);
    json doc = Shipped();
    doc[json::json_pointer(b.where)] = b.value;
    std::vector<std::string> problems;
    SuspectLooks l;
    ASSERT_NO_THROW(l = SuspectLooksFromJson(doc, problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("suspects/suspects.json"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find(b.mentions), std::string::npos) << problems[0];
    EXPECT_FALSE(l.Of(false).empty());
    EXPECT_FALSE(l.Of(true).empty());
    EXPECT_FALSE(l.cars.empty());
    EXPECT_FALSE(l.trucks.empty());
  }
  // All women and no man cannot dress the calls' men.
  json doc = Shipped();
  for (auto& o : doc["onFoot"]) o["sex"] = "woman";
  std::vector<std::string> problems;
  const SuspectLooks l = SuspectLooksFromJson(doc, problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("a man's and a woman's"), std::string::npos) << problems[0];
  EXPECT_FALSE(l.Of(false).empty());
}

}  // namespace
}  // namespace pc
