/*
 * Feeds text to named fields of four kinds and checks what AssignField makes of it. A fitting
 * value reaches the field's setter in converted form and the result is an empty string; a refused
 * one gives a message and calls no setter. The fixture's setters write into optionals, so one that
 * is still empty shows that its setter did not run.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Inspect.hpp"

namespace pc {
namespace {

// One field of each kind writing into plain variables.
struct Fixture {
  std::optional<bool> flag;
  std::optional<int64_t> count;
  std::optional<double> speed;
  std::optional<std::string> label;
  SettableFields fields;
  Fixture() {
    fields.Bool("flag", [this](bool v) { flag = v; });
    // Both ends belong to the range: 0 and 13 are accepted, -1 and 14 refused.
    fields.Int(
        "count", [this](int64_t v) { count = v; }, 0, 13);
    fields.Number(
        "speed", [this](double v) { speed = v; }, -1.0, 1.0);
    fields.Text("label", [this](std::string_view v) { label = std::string(v); });
  }
};

TEST(SettableFields, ValuesAreConvertedToTheFieldsKindAndCheckedAgainstItsRange) {
  struct Case {
    const char* field;
    const char* text;
    bool accepted;
  };
  // The whole text has to fit: "7x" and " 0.5" are refused, not read in part. "nan" and "inf" are
  // refused too, as neither lies between -1 and 1.
  const Case cases[] = {
      {"flag", "true", true},   {"flag", "false", true},
      {"flag", "1", false},     {"flag", "True", false},
      {"count", "0", true},     {"count", "13", true},
      {"count", "14", false},   {"count", "-1", false},
      {"count", "2.5", false},  {"count", "", false},
      {"count", "7x", false},   {"speed", "0.25", true},
      {"speed", "-1", true},    {"speed", "1.5", false},
      {"speed", "nan", false},  {"speed", "inf", false},
      {"speed", " 0.5", false}, {"speed", "", false},
      {"label", "", true},      {"label", "Ödülün Hazır!", true},
  };
  for (const Case& c : cases) {
    // A new fixture for each case keeps a value set by an earlier one from being taken for this
    // one's.
    Fixture f;
    const SettableFields::Field* field = f.fields.Find(c.field);
    ASSERT_NE(field, nullptr) << c.field;
    const std::string why = AssignField(*field, c.text);
    EXPECT_EQ(why.empty(), c.accepted) << c.field << " = '" << c.text << "': " << why;
    // Asks whether the optionals hold anything, not what they hold, so an accepted "false", 0 or
    // empty label counts as set.
    const bool set = f.flag || f.count || f.speed || f.label;
    EXPECT_EQ(set, c.accepted) << "a refused value reaches no setter: " << c.field << " " << c.text;
    if (!c.accepted) {
      EXPECT_NE(why.find(c.field), std::string::npos) << "the error names the field";
    }
  }
}

TEST(SettableFields, SettersReceiveTheConvertedValue) {
  Fixture f;
  EXPECT_EQ(AssignField(*f.fields.Find("flag"), "false"), "");
  EXPECT_EQ(AssignField(*f.fields.Find("count"), "12"), "");
  EXPECT_EQ(AssignField(*f.fields.Find("speed"), "-0.5"), "");
  EXPECT_EQ(AssignField(*f.fields.Find("label"), "DAY 1"), "");
  EXPECT_EQ(f.flag, false);
  EXPECT_EQ(f.count, 12);
  EXPECT_EQ(f.speed, -0.5);
  EXPECT_EQ(f.label, "DAY 1");
  EXPECT_EQ(f.fields.Find("missing"), nullptr);
  EXPECT_STREQ(SettableKindName(f.fields.Find("speed")->kind), "number");
}

TEST(SettableFields, IntegersDefaultToThirtyTwoBits) {
  int64_t got = 0;
  SettableFields fields;
  fields.Int("n", [&](int64_t v) { got = v; });
  EXPECT_EQ(AssignField(*fields.Find("n"), "2147483647"), "");
  EXPECT_EQ(got, 2147483647);
  // One above the largest signed 32-bit value is refused although the setter takes 64 bits, so the
  // limit comes from the field's default range.
  EXPECT_NE(AssignField(*fields.Find("n"), "2147483648"), "");
  EXPECT_EQ(AssignField(*fields.Find("n"), "-2147483648"), "");
  EXPECT_NE(AssignField(*fields.Find("n"), "99999999999999999999"), "") << "beyond 64 bits";
}

}  // namespace
}  // namespace pc
