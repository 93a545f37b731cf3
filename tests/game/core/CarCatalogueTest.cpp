// The cars file is checked entry by entry: a wrong type or a value out of range is logged with
// the file, the car and the field, never thrown, and never makes a car cheaper.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Content.hpp"
#include "engine/core/Log.hpp"
#include "game/core/CarCatalogue.hpp"

namespace pc {
namespace {

using nlohmann::json;

// Reads the file anew at each call, so a test may alter its copy freely. If the file can't be
// read, the test is marked failed and gets a null value.
json Shipped() {
  auto j = LoadContentJson("cars/cars.json");
  EXPECT_TRUE(j.has_value());
  return j ? *j : json();
}

TEST(CarCatalogueTest, TheShippedCarsAreAllValid) {
  LogCapture log;
  const auto cars = CarCatalogueFromJson(Shipped(), "cars/cars.json");
  ASSERT_EQ(cars.size(), static_cast<std::size_t>(kCarCount));
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
  EXPECT_EQ(cars[0].price, 0);
  for (const CarEntry& c : cars) EXPECT_LE(c.price, kMaxCarPrice);
}

TEST(CarCatalogueTest, ABadEntryIsReportedByFileCarAndFieldAndNeverSoldCheap) {
  struct Bad {
    const char* field;  // where in car 2 the bad value goes (a JSON pointer)
    json value;
    const char* mentions;
  };
  // Each case breaks one field of an otherwise valid car. The price 4294967296 is 2^32: cut down
  // to 32 bits it would become 0, a free car. 1e300 is a valid JSON number but far above the
  // largest float, about 3.4e38. A path such as /size/2 replaces a single element, here the third.
  const Bad cases[] = {
      {"/name", 5, "'name'"},
      {"/name", "", "'name'"},
      {"/name", std::string(200, 'n'), "'name'"},
      {"/price", 4294967296ull, "'price'"},
      {"/price", -1, "'price'"},
      {"/price", 1.5, "'price'"},
      {"/price", "1500", "'price'"},
      {"/body", json::array({2, 0, 0}), "'body'"},
      {"/stripe", json::array({0, 0}), "'stripe'"},
      {"/size", json::array({0.1, 1, 4}), "'size'"},
      {"/size/2", 1e300, "'size'"},
      {"/settings/mass", 1e300, "mass"},
      {"/settings/wheels", json::parse(R"([{"connection": [1, 0, 1], "steered": "yes"}])"),
       "steered"},
      {"/settings/wheels", json::parse(R"([{"connection": [1e300, 0, 1]}])"), "connection"},
      {"/settings", "fast", "settings"},
      // Upgrade bounds: each one at least the car's own value, all five given.
      {"/upgrades/engineForce", 100, "engineForce"},
      {"/upgrades/maxSpeedKmh", 1e300, "maxSpeedKmh"},
      {"/upgrades/frictionSlip", "grippy", "frictionSlip"},
      {"/upgrades", json::parse(R"({"engineForce": 9000})"), "brakeForce"},
      {"/upgrades", "fast", "upgrades"},
  };
  for (const Bad& b : cases) {
    json doc = Shipped();
    // Index 1 is the car the messages call "car 2", as they count from one. The document is loaded
    // anew for each case, so no earlier damage remains.
    doc["cars"][1][json::json_pointer(b.field)] = b.value;
    LogCapture log;
    std::vector<CarEntry> cars;
    ASSERT_NO_THROW(cars = CarCatalogueFromJson(doc, "cars/cars.json")) << b.field;
    // One bad field gives exactly one line. This has to stop the test on failure, since the next
    // lines read the first entry.
    ASSERT_EQ(log.lines().size(), 1u) << b.field;
    const std::string& line = log.lines()[0].text;
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_NE(line.find("cars/cars.json"), std::string::npos) << line;
    EXPECT_NE(line.find("car 2"), std::string::npos) << line;
    EXPECT_NE(line.find(b.mentions), std::string::npos) << line;
    EXPECT_EQ(cars[1].name, "Car 2") << b.field;
    EXPECT_EQ(cars[1].price, kMaxCarPrice) << b.field;
    EXPECT_EQ(cars[2].price, CarCatalogueFromJson(Shipped(), "x")[2].price) << "the others stay";
  }
}

TEST(CarCatalogueTest, EveryShippedCarCanBeUpgradedAndAnEntryWithoutBoundsStaysAsItIs) {
  const auto cars = CarCatalogueFromJson(Shipped(), "cars/cars.json");
  for (const CarEntry& c : cars) {
    EXPECT_GT(c.upgrades.engineForce, c.settings.engineForce) << c.name;
    EXPECT_GT(c.upgrades.brakeForce, c.settings.brakeForce) << c.name;
    EXPECT_GT(c.upgrades.maxSpeedKmh, c.settings.maxSpeedKmh) << c.name;
    EXPECT_GT(c.upgrades.steerRate, c.settings.steerRate) << c.name;
    EXPECT_GT(c.upgrades.frictionSlip, c.settings.frictionSlip) << c.name;
  }
  json doc = Shipped();
  // Upgrades may be left out as a whole, without a log line. Each bound then equals the car's own
  // value, which leaves no room to upgrade.
  doc["cars"][4].erase("upgrades");
  LogCapture log;
  const CarEntry plain = CarCatalogueFromJson(doc, "cars/cars.json")[4];
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(plain.upgrades.engineForce, plain.settings.engineForce);
  EXPECT_EQ(plain.upgrades.brakeForce, plain.settings.brakeForce);
  EXPECT_EQ(plain.upgrades.maxSpeedKmh, plain.settings.maxSpeedKmh);
  EXPECT_EQ(plain.upgrades.steerRate, plain.settings.steerRate);
  EXPECT_EQ(plain.upgrades.frictionSlip, plain.settings.frictionSlip);
}

TEST(CarCatalogueTest, AnEntryThatIsNoObjectOrAFileThatIsNoListFallsBack) {
  json doc = Shipped();
  doc["cars"][3] = 7;
  LogCapture log;
  auto cars = CarCatalogueFromJson(doc, "cars/cars.json");
  EXPECT_EQ(cars[3].price, kMaxCarPrice);
  // With no usable list at all, the full number of cars still comes back. The first stays free, so
  // the player has a car to drive, and the one at index 12 costs the maximum.
  cars = CarCatalogueFromJson(json::array({1, 2}), "cars/cars.json");
  ASSERT_EQ(cars.size(), static_cast<std::size_t>(kCarCount));
  EXPECT_EQ(cars[0].price, 0);
  EXPECT_EQ(cars[12].price, kMaxCarPrice);
}

}  // namespace
}  // namespace pc
