/*
 * Checks that the service bundle a device hands out reaches the very objects the device owns. The
 * bundle is taken first, then the fakes are changed through the device and read back through the
 * bundle, so a bundle holding a snapshot of their state would fail. The scripted fake, the
 * headless device and the real device each get a test.
 */
#include "engine/device/DeviceServices.hpp"

#include <gtest/gtest.h>

#include "engine/core/Log.hpp"

namespace pc {
namespace {

using namespace std::chrono_literals;

TEST(DeviceServices, FakesAreReachedThroughTheServices) {
  auto fake = MakeFakeDevice();
  const DeviceServices services = fake->Services();
  fake->language.Set("tr");
  fake->network.Set(false);
  fake->clock.Advance(90s);
  EXPECT_EQ(services.language.IsoLanguage(), "tr");
  EXPECT_FALSE(services.network.Reachable());
  EXPECT_EQ(services.clock.Now(), UtcClock::TimePoint{} + 90s);
  EXPECT_TRUE(services.links.Open("https://ok.example"));
  ASSERT_EQ(fake->links.requests().size(), 1u);
  EXPECT_EQ(fake->links.requests()[0].url, "https://ok.example");
}

TEST(DeviceServices, HeadlessDeviceIsTheFakesWithARunningClock) {
  const UtcClock::TimePoint start = std::chrono::sys_days{std::chrono::year{2026} / 1 / 1};
  double seconds = 0.0;
  // The lambda reads `seconds` by reference, so assigning 3.0 to it below is what moves this clock
  // to start + 3s.
  HeadlessDevice device(start, [&] { return seconds; });
  const DeviceServices services = device.Services();
  EXPECT_EQ(services.language.IsoLanguage(), "en");
  EXPECT_TRUE(services.network.Reachable());
  seconds = 3.0;
  EXPECT_EQ(services.clock.Now(), start + 3s);
  device.language.Set("tr-TR");
  device.network.Set(false);
  EXPECT_EQ(services.language.LocaleName(), "tr_TR");
  EXPECT_FALSE(services.network.Reachable());
  // Recorded, never handed to a browser: this test would open one otherwise.
  LogCapture refusals;
  EXPECT_TRUE(services.links.Open("https://ok.example/privacy"));
  EXPECT_FALSE(services.links.Open("file:///etc/passwd"));
  // Refused links are recorded too: the accepted https link is entry 0 and the refused file link
  // is entry 1.
  ASSERT_EQ(device.links.requests().size(), 2u);
  EXPECT_FALSE(device.links.requests()[1].accepted);
  EXPECT_EQ(refusals.lines().size(), 1u) << "the refusal is logged as by the real opener";
}

TEST(DeviceServices, RealDeviceProvidesWorkingServices) {
  auto real = MakeRealDevice();
  const DeviceServices services = real->Services();
  EXPECT_FALSE(services.language.IsoLanguage().empty());
  // Strictly after the epoch, so a default time point, which counts 0, would not pass.
  EXPECT_GT(services.clock.Now().time_since_epoch().count(), 0);
  // Refused before anything is started, so the test never opens a browser.
  EXPECT_FALSE(services.links.Open("javascript:alert(1)"));
}

}  // namespace
}  // namespace pc
