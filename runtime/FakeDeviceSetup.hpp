#pragma once
// The start values of a headless run's fake device, from the environment, so that a
// test can begin a run already in Turkish, offline or on a given day:
//
//   PATROLCITY_FAKE_LANGUAGE  a language or locale: "tr", "tr-TR", "zh-Hant-TW" (default "en")
//   PATROLCITY_FAKE_NUMBERS   the locale numbers are written in, if not the language's:
//                             "de-CH", "fr-FR"
//   PATROLCITY_FAKE_CLOCK     a UTC time, "2026-12-25T10:00:00Z" (default
//                             HeadlessDevice::kDefaultClockStart); the clock runs on with the run
//   PATROLCITY_FAKE_NETWORK   "on" or "off" (default on)
//   PATROLCITY_FAKE_CONSENT   "required" or "not-required": whether the privacy rules ask
//                             the player's consent (default not-required)
//
// Unset or empty variables keep the defaults. Windowed runs use the real device and read
// none of these. A script changes the device later with the "device" command.
#include <string>

#include "engine/device/DeviceServices.hpp"

namespace pc {

// Applies the variables that are set; returns "" or an error naming the first variable
// whose value is unusable (that value is not applied; the run should not start).
std::string ApplyFakeDeviceEnvironment(HeadlessDevice& device, const EnvLookup& env);

}  // namespace pc
