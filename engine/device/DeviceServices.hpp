#pragma once
// The device services the game uses, passed in rather than reached globally. The owner
// (RealDevice, FakeDevice or HeadlessDevice) must outlive every DeviceServices taken from
// it.
#include "engine/device/ConsentService.hpp"
#include "engine/device/LinkOpener.hpp"
#include "engine/device/NetworkReachability.hpp"
#include "engine/device/NetworkWatch.hpp"
#include "engine/device/SystemLanguage.hpp"
#include "engine/device/UtcClock.hpp"

#include <functional>
#include <memory>
#include <utility>

namespace pc {

struct DeviceServices {
  SystemLanguage& language;
  UtcClock& clock;
  NetworkReachability& network;
  NetworkWatch& networkWatch;  // the network, asked without waiting
  LinkOpener& links;
  ConsentRules& consentRules;
  AdvertisingService& ads;
};

// The desktop Linux implementations.
class RealDevice {
 public:
  RealDevice() = default;
  RealDevice(const RealDevice&) = delete;
  RealDevice& operator=(const RealDevice&) = delete;
  DeviceServices Services() {
    return {language_, clock_, network_, networkWatch_, links_, consentRules_, ads_};
  }

 private:
  LinuxSystemLanguage language_;
  SystemUtcClock clock_;
  LinuxNetworkReachability network_;
  NetworkWatch networkWatch_{network_};  // on a worker thread: the interface list may block
  XdgLinkOpener links_;
  DesktopConsentRules consentRules_;
  RecordingAdvertisingService ads_;
};

// Test doubles, open for tests to set and inspect.
class FakeDevice {
 public:
  FakeDevice() = default;
  FakeDevice(const FakeDevice&) = delete;
  FakeDevice& operator=(const FakeDevice&) = delete;
  DeviceServices Services() {
    return {language, clock, network, networkWatch, links, consentRules, ads};
  }

  FakeSystemLanguage language;
  FakeUtcClock clock;
  FakeNetworkReachability network;
  NetworkWatch networkWatch{network};  // answers at once
  FakeLinkOpener links;
  FakeConsentRules consentRules{true};
  RecordingAdvertisingService ads;
};

// The device of a headless run: the test doubles, so that a scripted session sees the
// same device on every machine and its script can change it (the automation "device"
// command). The language is "en" and the network reachable until set; the clock runs on
// the run's real time (a SteppedUtcClock) from `clockStart`; links are recorded, never
// opened. Its privacy rules ask no consent until set (so that a script plays the game
// without answering a consent form first, unless it asks for one); the advertising
// service records its starts.
class HeadlessDevice {
 public:
  // Where a headless run's clock starts unless told: a fixed time, so that a run and its
  // save are the same every time (a state hash included), and in the past, so that a time
  // stamp it saves never holds a later windowed run back. Midday keeps the date the same
  // in every time zone.
  static constexpr UtcClock::TimePoint kDefaultClockStart =
      std::chrono::sys_days{std::chrono::year{2026} / std::chrono::January / 1} +
      std::chrono::hours{12};

  // `realSeconds`: the run's real time so far (the engine's unscaled time).
  HeadlessDevice(UtcClock::TimePoint clockStart, std::function<double()> realSeconds)
      : clock(clockStart, std::move(realSeconds)) {}
  HeadlessDevice(const HeadlessDevice&) = delete;
  HeadlessDevice& operator=(const HeadlessDevice&) = delete;
  DeviceServices Services() {
    return {language, clock, network, networkWatch, links, consentRules, ads};
  }

  FakeSystemLanguage language;
  SteppedUtcClock clock;
  FakeNetworkReachability network;
  NetworkWatch networkWatch{network};  // answers at once, so every run checks alike
  FakeLinkOpener links;
  FakeConsentRules consentRules{false};
  RecordingAdvertisingService ads;
};

std::unique_ptr<RealDevice> MakeRealDevice();
std::unique_ptr<FakeDevice> MakeFakeDevice();

}  // namespace pc
