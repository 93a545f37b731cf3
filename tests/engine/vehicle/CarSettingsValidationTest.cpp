// Car tuning from content: a wheel flag that is not true or false, a point far outside the car
// or a number too large for a float is refused with the field named, never thrown.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/vehicle/CarSettings.hpp"

namespace pc {
namespace {

TEST(CarSettingsValidation, BadWheelsAndNumbersAreRefusedNotThrown) {
  struct Bad {
    const char* json;
    const char* mentions;
  };
  for (const Bad& b :
       {Bad{R"({"wheels": [{"connection": [1, 0, 1], "steered": "yes"}]})", "wheels[0]: 'steered'"},
        Bad{R"({"wheels": [{"connection": [1, 0, 1]}, {"connection": [1, 0, 1], "driven": 1}]})",
            "wheels[1]: 'driven'"},
        Bad{R"({"wheels": [{"connection": [1, 0, 1], "handbrake": null}]})", "'handbrake'"},
        Bad{R"({"wheels": [{"connection": [1e300, 0, 1]}]})", "connection"},
        Bad{R"({"centerOfMass": [0, -1e30, 0]})", "centerOfMass"},
        Bad{R"({"mass": 1e300})", "mass"}, Bad{R"({"wheels": [1]})", "wheels[0]"}}) {
    CarSettings s;
    s.mass = 900.f;
    std::string error;
    bool ok = true;
    ASSERT_NO_THROW(ok = CarSettingsFromJson(nlohmann::json::parse(b.json), s, error)) << b.json;
    EXPECT_FALSE(ok) << b.json;
    EXPECT_NE(error.find(b.mentions), std::string::npos) << error;
    EXPECT_EQ(s.mass, 900.f);
  }
  CarSettings s;
  std::string error;
  ASSERT_TRUE(CarSettingsFromJson(
      nlohmann::json::parse(R"({"wheels": [{"connection": [1, 0, 1], "steered": true}]})"), s,
      error))
      << error;
  EXPECT_TRUE(s.wheels[0].steered);
  EXPECT_FALSE(s.wheels[0].driven);
}

}  // namespace
}  // namespace pc
