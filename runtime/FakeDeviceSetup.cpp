/*
 * Reads five environment variables through the caller's lookup and sets the matching parts of the
 * fake device; Game's constructor keeps the returned text, and RunHeadless exits with 2 unless it
 * is empty.
 */
#include "runtime/FakeDeviceSetup.hpp"

namespace pc {

std::string ApplyFakeDeviceEnvironment(HeadlessDevice& device, const EnvLookup& env) {
  // A null from the lookup becomes an empty string, since building a std::string from null is
  // undefined.
  auto value = [&](const char* name) -> std::string {
    const char* v = env(name);
    return v ? v : "";
  };
  std::string error;
  // Records without stopping: with a bad language and network "off", the language error is
  // returned, yet the device is offline.
  auto fail = [&](std::string why) {
    if (error.empty()) error = std::move(why);
  };
  if (const std::string lang = value("PATROLCITY_FAKE_LANGUAGE"); !lang.empty())
    if (!device.language.Set(lang))
      fail("PATROLCITY_FAKE_LANGUAGE='" + lang +
           "' is not a language or locale (\"tr\", \"tr-TR\")");
  // After the language, which takes the numbers with it.
  if (const std::string numbers = value("PATROLCITY_FAKE_NUMBERS"); !numbers.empty())
    if (!device.language.SetNumbers(numbers))
      fail("PATROLCITY_FAKE_NUMBERS='" + numbers + "' is not a locale (\"de-CH\", \"fr-FR\")");
  if (const std::string clock = value("PATROLCITY_FAKE_CLOCK"); !clock.empty()) {
    if (const auto t = ParseUtcTime(clock))
      device.clock.Set(*t);
    else
      fail("PATROLCITY_FAKE_CLOCK='" + clock + "' is not a UTC time like 2026-12-25T10:00:00Z");
  }
  if (const std::string net = value("PATROLCITY_FAKE_NETWORK"); !net.empty()) {
    // Exact match, so "ON" or "1" is refused; past this test, not "on" can only mean "off".
    if (net == "on" || net == "off")
      device.network.Set(net == "on");
    else
      fail("PATROLCITY_FAKE_NETWORK='" + net + "' is neither on nor off");
  }
  if (const std::string consent = value("PATROLCITY_FAKE_CONSENT"); !consent.empty()) {
    if (consent == "required" || consent == "not-required")
      device.consentRules.Set(consent == "required");
    else
      fail("PATROLCITY_FAKE_CONSENT='" + consent + "' is neither required nor not-required");
  }
  return error;
}

}  // namespace pc
