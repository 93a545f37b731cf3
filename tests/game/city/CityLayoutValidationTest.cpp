// The city file: a section that is no object, a number that does not fit, a colour out of
// range are refused with the section and field named; nothing is half-read.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/city/CityLayout.hpp"

namespace pc {
namespace {

TEST(CityLayoutValidation, BadFieldsAreNamedWithTheirSection) {
  struct Bad {
    const char* json;
    const char* mentions;
  };
  for (const Bad& b :
       {Bad{R"({"blocks": 5})", "'blocks' must be an object"},
        Bad{R"({"blocks": {"columns": 4294967297}})", "'blocks.columns' is out of range"},
        Bad{R"({"blocks": {"columns": 2.5}})", "'blocks.columns' must be a whole number"},
        Bad{R"({"road": {"width": 1e300}})", "'road.width' is out of range"},
        Bad{R"({"lampSpacing": 1e39})", "'lampSpacing' is out of range"},
        Bad{R"({"seed": -1})", "'seed'"},
        Bad{R"({"buildings": {"palette": [[0.5, 0.5, 1e300]]}})", "palette' entry 1"},
        Bad{R"({"buildings": {"palette": [[0.5, 0.5, 2]]}})", "palette' entry 1"}}) {
    CityLayout c;
    std::string error;
    EXPECT_FALSE(CityLayoutFromJson(nlohmann::json::parse(b.json), c, error)) << b.json;
    EXPECT_NE(error.find(b.mentions), std::string::npos) << error;
    EXPECT_EQ(c.columns, 4);
    EXPECT_EQ(c.roadWidth, 14.f);
  }
}

}  // namespace
}  // namespace pc
