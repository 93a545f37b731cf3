// device ...: reads and sets the fake device services of a headless run (HeadlessDevice).
#include <chrono>
#include <cmath>
#include <cstdlib>

#include "engine/automation/Answers.hpp"
#include "engine/automation/FixtureCommands.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Format.hpp"
#include "engine/device/DeviceServices.hpp"

namespace pc {

using answer::Fail;
using answer::Ok;
using nlohmann::json;

namespace {

constexpr const char* kUsage =
    "usage: device [language [<locale>] | numbers [<locale>] | clock [set <YYYY-MM-DDTHH:MM:SSZ> | "
    "advance <seconds>] | "
    "network [on|off] | links | consent [required|not-required] | ads]";

// Whether `t` plus `seconds` stays within the clock's years; worked in seconds, so that a
// far jump cannot overflow the clock's nanoseconds.
bool StaysInClockYears(UtcClock::TimePoint t, double seconds) {
  using namespace std::chrono;
  // Takes whole days to seconds before going to double, the unit the comparison below works in.
  auto epochSeconds = [](sys_days d) {
    return double(duration_cast<std::chrono::seconds>(d.time_since_epoch()).count());
  };
  const double first = epochSeconds(sys_days{year{kFirstClockYear} / January / 1});
  // The start of the year after the last one, used as an exclusive bound, so every instant of the
  // last year still passes, fractions of a second included.
  const double end = epochSeconds(sys_days{year{kLastClockYear + 1} / January / 1});
  const double at = duration<double>(t.time_since_epoch()).count() + seconds;
  return at >= first && at < end;
}

// The answer to a bare "device": one snapshot of all the services. Here "links" is only the number
// of requests, while "device links" returns the requests themselves under the same key.
json State(HeadlessDevice& d) {
  json j = Ok();
  j["language"] = d.language.IsoLanguage();
  j["locale"] = d.language.LocaleName();
  j["numbers"] = d.language.NumbersLocale();
  j["culture"] = CurrentCulture().Name();
  j["clock"] = FormatUtcTime(d.clock.Now());
  j["network"] = d.network.Reachable();
  j["links"] = d.links.requests().size();
  j["consentRequired"] = d.consentRules.ConsentRequired();
  j["adStarts"] = d.ads.starts();
  return j;
}

}  // namespace

// a[0] is the command word, so a size of 1 means no subcommand. Each branch tests its word and its
// argument count together, and a wrong count falls through to the usage text at the end. Branches
// that set something do so first and then read the service back, so the answer shows the state
// after the change.
json FixtureCommands::Device(const Args& a) {
  auto* d = engine_.service<HeadlessDevice>();
  if (!d) return Fail("this run has no fake device (only headless runs do)");
  if (a.size() == 1) return State(*d);
  const std::string& what = a[1];

  if (what == "language" && a.size() <= 3) {
    if (a.size() == 3) {
      // A refused locale returns here, before the culture is touched.
      if (!d->language.Set(a[2]))
        return Fail("'" + a[2] +
                    "' is not a language or locale (\"tr\", \"tr-TR\", \"zh-Hant-TW\")");
      // As at start-up: the game formats numbers in the device's culture.
      SetCurrentCulture(DeviceCulture(d->language));
    }
    json j = Ok();
    j["language"] = d->language.IsoLanguage();
    j["locale"] = d->language.LocaleName();
    j["numbers"] = d->language.NumbersLocale();
    j["culture"] = CurrentCulture().Name();
    return j;
  }

  if (what == "numbers" && a.size() <= 3) {
    if (a.size() == 3) {
      if (!d->language.SetNumbers(a[2]))
        return Fail("'" + a[2] + "' is not a locale (\"de-CH\", \"fr-FR\")");
      // The culture is derived from the language service, so it has to be worked out again after
      // the numbers locale changes; otherwise the "culture" in the answer would be the old one.
      SetCurrentCulture(DeviceCulture(d->language));
    }
    json j = Ok();
    j["numbers"] = d->language.NumbersLocale();
    j["culture"] = CurrentCulture().Name();
    return j;
  }

  // Three words, such as "clock set" with no time, match neither count and end at the general
  // usage.
  if (what == "clock" && (a.size() == 2 || a.size() == 4)) {
    if (a.size() == 4 && a[2] == "set") {
      const auto t = ParseUtcTime(a[3]);
      if (!t)
        return Fail("'" + a[3] + "' is not a UTC time of the form 2026-12-25T10:00:00Z (years " +
                    std::to_string(kFirstClockYear) + " to " + std::to_string(kLastClockYear) +
                    ")");
      d->clock.Set(*t);
    } else if (a.size() == 4 && a[2] == "advance") {
      char* end = nullptr;
      const double s = std::strtod(a[3].c_str(), &end);
      // The whole argument must be consumed, so "5s" is refused because strtod stops at the "s".
      // An empty string needs its own test, since there the end pointer equals the end of the
      // text. strtod also accepts "inf" and "nan", which isfinite turns away.
      if (a[3].empty() || end != a[3].c_str() + a[3].size() || !std::isfinite(s))
        return Fail("advance takes a number of seconds (negative turns the clock back)");
      // Must come before the cast below: converting a double that is too large for the clock's
      // integer ticks is undefined behaviour.
      if (!StaysInClockYears(d->clock.Now(), s))
        return Fail("the clock would leave the years " + std::to_string(kFirstClockYear) + " to " +
                    std::to_string(kLastClockYear));
      // Fractions of a second are kept down to the clock's tick; anything finer is cut off toward
      // zero.
      const auto by = std::chrono::duration_cast<std::chrono::system_clock::duration>(
          std::chrono::duration<double>(s));
      d->clock.Advance(by);
    } else if (a.size() == 4) {
      // Four words whose verb is neither "set" nor "advance".
      return Fail(kUsage);
    }
    json j = Ok();
    j["clock"] = FormatUtcTime(d->clock.Now());
    return j;
  }

  if (what == "network" && a.size() <= 3) {
    if (a.size() == 3) {
      if (a[2] != "on" && a[2] != "off") return Fail("usage: device network [on|off]");
      // Only "on" and "off" get this far, so a single comparison decides the new state.
      d->network.Set(a[2] == "on");
    }
    json j = Ok();
    j["network"] = d->network.Reachable();
    return j;
  }

  if (what == "consent" && a.size() <= 3) {
    if (a.size() == 3) {
      if (a[2] != "required" && a[2] != "not-required")
        return Fail("usage: device consent [required|not-required]");
      d->consentRules.Set(a[2] == "required");
    }
    json j = Ok();
    j["consentRequired"] = d->consentRules.ConsentRequired();
    return j;
  }

  if (what == "ads" && a.size() == 2) {
    json j = Ok();
    j["adStarts"] = d->ads.starts();
    j["adsStarted"] = d->ads.started();
    return j;
  }

  if (what == "links" && a.size() == 2) {
    json list = json::array();
    // Requests are listed in the order the opener holds them, each with whether it was accepted.
    for (const FakeLinkOpener::Request& r : d->links.requests())
      list.push_back(json{{"url", r.url}, {"accepted", r.accepted}});
    json j = Ok();
    j["links"] = std::move(list);
    return j;
  }
  return Fail(kUsage);
}

}  // namespace pc
