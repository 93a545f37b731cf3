#include "engine/core/Format.hpp"

#include <gtest/gtest.h>

#include "engine/core/Log.hpp"

#include <cstdint>
#include <limits>

namespace pc {
namespace {

const Culture kEn("en_US");
const Culture kTr("tr_TR");

TEST(FormatGrouped, UsesTheCulturesGroupingSeparator) {
  struct Case {
    long long value;
    const char* en;
    const char* tr;
  };
  const Case cases[] = {
      {0, "0", "0"},
      {999, "999", "999"},
      {1000, "1,000", "1.000"},
      {12500, "12,500", "12.500"},
      {1000000, "1,000,000", "1.000.000"},
      {-1, "-1", "-1"},
      {-12500, "-12,500", "-12.500"},
      {INT32_MAX, "2,147,483,647", "2.147.483.647"},
      {INT32_MIN, "-2,147,483,648", "-2.147.483.648"},
      {std::numeric_limits<long long>::max(), "9,223,372,036,854,775,807",
       "9.223.372.036.854.775.807"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatGrouped(c.value, kEn), c.en) << c.value;
    EXPECT_EQ(FormatGrouped(c.value, kTr), c.tr) << c.value;
  }
}

TEST(FormatGrouped, LanguageOnlyCultureWorks) {
  EXPECT_EQ(FormatGrouped(12500, Culture("tr")), "12.500");
  EXPECT_EQ(FormatGrouped(12500, Culture("en")), "12,500");
}

// The whole locale reaches ICU: the region decides the separators where the language alone
// would not (Swiss German against German), and the digits are 0-9 wherever the locale
// writes others by default.
TEST(FormatCulture, TheWholeLocaleChoosesTheSeparators) {
  struct Case {
    const char* culture;
    const char* coins;  // 1250000, "#,##0"
    const char* fps;    // 59.8 with one decimal
  };
  const Case cases[] = {
      {"en_US", "1,250,000", "59.8"},
      {"de_DE", "1.250.000", "59,8"},
      {"de_CH", "1\u2019250\u2019000", "59.8"},  // RIGHT SINGLE QUOTATION MARK, a decimal point
      {"de_AT", "1\u00a0250\u00a0000", "59,8"},  // NO-BREAK SPACE
      {"fr_FR", "1\u202f250\u202f000", "59,8"},  // NARROW NO-BREAK SPACE
      {"tr_TR", "1.250.000", "59,8"},
      {"ar_EG", "1,250,000", "59.8"},       // Arabic-Indic digits by default
      {"fa_IR", "1,250,000", "59.8"},       // Extended Arabic-Indic digits by default
      {"mr_IN", "1,250,000", "59.8"},       // Devanagari digits by default
      {"ff_Adlm_GN", "1,250,000", "59.8"},  // its REVERSED COMMA, which the font lacks
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatGrouped(1250000, Culture(c.culture)), c.coins) << c.culture;
    EXPECT_EQ(FormatFixed(59.8, 1, Culture(c.culture)), c.fps) << c.culture;
  }
}

TEST(FormatFixed, UsesTheCulturesDecimalSeparatorWithoutGrouping) {
  struct Case {
    double value;
    int decimals;
    const char* en;
    const char* tr;
  };
  const Case cases[] = {
      {59.8, 1, "59.8", "59,8"},
      {60.0, 1, "60.0", "60,0"},
      {0.0, 1, "0.0", "0,0"},
      {12345.678, 2, "12345.68", "12345,68"},
      {-3.25, 1, "-3.2", "-3,2"},  // exactly half: to the even neighbour
      {2.5, 0, "2", "2"},
      {3.5, 0, "4", "4"},
      {1.0 / 3.0, 3, "0.333", "0,333"},
      {7.0, -2, "7", "7"},                                  // negative decimals act as 0
      {0.5, 40, "0.500000000000000", "0,500000000000000"},  // capped at 15
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatFixed(c.value, c.decimals, kEn), c.en) << c.value;
    EXPECT_EQ(FormatFixed(c.value, c.decimals, kTr), c.tr) << c.value;
  }
}

TEST(FormatCulture, CurrentCultureDrivesTheShortForms) {
  const Culture before = CurrentCulture();
  EXPECT_EQ(Culture(), kEn);
  SetCurrentCulture(kTr);
  EXPECT_EQ(CurrentCulture(), kTr);
  EXPECT_EQ(FormatGrouped(12500), "12.500");
  EXPECT_EQ(FormatFixed(59.8, 1), "59,8");
  SetCurrentCulture(kEn);
  EXPECT_EQ(FormatGrouped(12500), "12,500");
  EXPECT_EQ(FormatFixed(59.8, 1), "59.8");
  SetCurrentCulture(before);
}

TEST(FormatCulture, UnusableCultureLogsOnceAndFallsBackToPlainDigits) {
  LogCapture capture;
  const Culture bad(std::string(300, 'x'));
  EXPECT_EQ(FormatGrouped(12500, bad), "12500");
  EXPECT_EQ(FormatGrouped(-7, bad), "-7");
  EXPECT_EQ(FormatFixed(59.8, 1, bad), "59.8");
  EXPECT_EQ(FormatFixed(59.8, 1, bad), "59.8");
  int errors = 0;
  for (const LogLine& line : capture.lines()) errors += line.level == LogLevel::Error;
  EXPECT_EQ(errors, 2);  // one per formatter that could not be made, not one per call
  capture.Clear();
  EXPECT_EQ(FormatGrouped(1, Culture("")), "1");
  EXPECT_EQ(capture.lines().size(), 1u);
}

TEST(FormatPlain, TwoDigitsPadsToTwo) {
  struct Case {
    int value;
    const char* text;
  };
  const Case cases[] = {{0, "00"},
                        {5, "05"},
                        {12, "12"},
                        {123, "123"},
                        {-5, "-05"},
                        {-12, "-12"},
                        {INT32_MIN, "-2147483648"}};
  for (const Case& c : cases) EXPECT_EQ(TwoDigits(c.value), c.text) << c.value;
}

TEST(FormatPlain, PlainNumberIsShortestRoundTrip) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {{12.5f, "12.5"},
                        {3.0f, "3"},
                        {0.1f, "0.1"},
                        {-0.25f, "-0.25"},
                        {1234567.0f, "1234567"},
                        {0.0f, "0"},
                        {1.0f / 3.0f, "0.33333334"}};
  for (const Case& c : cases) EXPECT_EQ(PlainNumber(c.value), c.text) << c.value;
  // Culture does not leak into it.
  SetCurrentCulture(kTr);
  EXPECT_EQ(PlainNumber(59.8f), "59.8");
  SetCurrentCulture(kEn);
}

}  // namespace
}  // namespace pc
