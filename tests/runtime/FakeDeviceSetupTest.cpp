/*
 * Runs ApplyFakeDeviceEnvironment against a map that stands in for the process environment and
 * checks what it leaves on a headless device. Apply passes the map as a lookup function and hands
 * back the error text, which is empty when all values were usable. One device serves a whole test,
 * so repeated Apply calls in a test add up on it.
 */
#include "runtime/FakeDeviceSetup.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace pc {
namespace {

using Env = std::map<std::string, std::string>;

struct FakeDeviceSetupTest : ::testing::Test {
  const UtcClock::TimePoint start = std::chrono::sys_days{std::chrono::year{2026} / 1 / 1};
  HeadlessDevice device{start, [] { return 0.0; }};
  std::string Apply(const Env& env) {
    // A name that is not in the map gives nullptr and one mapped to "" gives an empty string, just
    // as getenv tells them apart. The pointer belongs to the map entry, so it is good for as long
    // as the caller's env.
    return ApplyFakeDeviceEnvironment(device, [&](const char* name) -> const char* {
      auto it = env.find(name);
      return it == env.end() ? nullptr : it->second.c_str();
    });
  }
};

TEST_F(FakeDeviceSetupTest, UnsetOrEmptyVariablesKeepTheDefaults) {
  EXPECT_EQ(Apply({}), "");
  EXPECT_EQ(Apply({{"PATROLCITY_FAKE_LANGUAGE", ""}, {"PATROLCITY_FAKE_CLOCK", ""}}), "");
  EXPECT_EQ(device.language.LocaleName(), "en");
  EXPECT_EQ(device.clock.Now(), start);
  EXPECT_TRUE(device.network.Reachable());
  EXPECT_FALSE(device.consentRules.ConsentRequired());
}

TEST_F(FakeDeviceSetupTest, TheVariablesSetTheStartValues) {
  EXPECT_EQ(Apply({{"PATROLCITY_FAKE_LANGUAGE", "tr-TR"},
                   {"PATROLCITY_FAKE_CLOCK", "2026-12-25T10:00:00Z"},
                   {"PATROLCITY_FAKE_NETWORK", "off"},
                   {"PATROLCITY_FAKE_CONSENT", "required"}}),
            "");
  EXPECT_TRUE(device.consentRules.ConsentRequired());
  EXPECT_EQ(device.language.LocaleName(), "tr_TR");
  EXPECT_EQ(FormatUtcTime(device.clock.Now()), "2026-12-25T10:00:00Z");
  EXPECT_FALSE(device.network.Reachable());
}

TEST_F(FakeDeviceSetupTest, TheNumbersLocaleMaySitApartFromTheLanguage) {
  EXPECT_EQ(Apply({{"PATROLCITY_FAKE_LANGUAGE", "en-US"}, {"PATROLCITY_FAKE_NUMBERS", "de-CH"}}),
            "");
  EXPECT_EQ(device.language.LocaleName(), "en_US");
  EXPECT_EQ(device.language.NumbersLocale(), "de_CH");
  EXPECT_NE(Apply({{"PATROLCITY_FAKE_NUMBERS", "Swiss"}}).find("PATROLCITY_FAKE_NUMBERS"),
            std::string::npos);
}

TEST_F(FakeDeviceSetupTest, AnUnusableValueIsNamedAndNotApplied) {
  struct Case {
    Env env;
    const char* named;
  };
  const Case cases[] = {
      {{{"PATROLCITY_FAKE_LANGUAGE", "Türkçe"}}, "PATROLCITY_FAKE_LANGUAGE"},
      {{{"PATROLCITY_FAKE_CLOCK", "25.12.2026"}}, "PATROLCITY_FAKE_CLOCK"},
      {{{"PATROLCITY_FAKE_NETWORK", "0"}}, "PATROLCITY_FAKE_NETWORK"},
      {{{"PATROLCITY_FAKE_CONSENT", "yes"}}, "PATROLCITY_FAKE_CONSENT"},
      {{{"PATROLCITY_FAKE_NETWORK", "off"}, {"PATROLCITY_FAKE_CLOCK", "noon"}},
       "PATROLCITY_FAKE_CLOCK"},
  };
  // All five cases act on the same device, so the checks after the loop show that no bad language
  // or clock got through in any of them.
  for (const Case& c : cases) {
    const std::string error = Apply(c.env);
    EXPECT_NE(error.find(c.named), std::string::npos)
        << testing::PrintToString(c.env) << ": " << error;
  }
  EXPECT_EQ(device.language.LocaleName(), "en");
  EXPECT_EQ(device.clock.Now(), start);
  // The last case pairs "off" with the clock value "noon": the clock is refused, the network still
  // goes off.
  EXPECT_FALSE(device.network.Reachable()) << "the usable values are applied";
}

}  // namespace
}  // namespace pc
