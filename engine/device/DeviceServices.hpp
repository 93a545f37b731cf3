#pragma once
// The device services the game uses, passed in rather than reached globally. The owner
// (RealDevice or FakeDevice) must outlive every DeviceServices taken from it.
#include "engine/device/LinkOpener.hpp"
#include "engine/device/NetworkReachability.hpp"
#include "engine/device/SystemLanguage.hpp"
#include "engine/device/UtcClock.hpp"

#include <memory>

namespace pc {

struct DeviceServices {
  SystemLanguage& language;
  UtcClock& clock;
  NetworkReachability& network;
  LinkOpener& links;
};

// The desktop Linux implementations.
class RealDevice {
 public:
  RealDevice() = default;
  RealDevice(const RealDevice&) = delete;
  RealDevice& operator=(const RealDevice&) = delete;
  DeviceServices Services() { return {language_, clock_, network_, links_}; }

 private:
  LinuxSystemLanguage language_;
  SystemUtcClock clock_;
  LinuxNetworkReachability network_;
  XdgLinkOpener links_;
};

// Test doubles, open for tests to set and inspect.
class FakeDevice {
 public:
  FakeDevice() = default;
  FakeDevice(const FakeDevice&) = delete;
  FakeDevice& operator=(const FakeDevice&) = delete;
  DeviceServices Services() { return {language, clock, network, links}; }

  FakeSystemLanguage language;
  FakeUtcClock clock;
  FakeNetworkReachability network;
  FakeLinkOpener links;
};

std::unique_ptr<RealDevice> MakeRealDevice();
std::unique_ptr<FakeDevice> MakeFakeDevice();

}  // namespace pc
