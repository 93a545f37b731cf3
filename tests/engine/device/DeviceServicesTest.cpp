#include "engine/device/DeviceServices.hpp"

#include <gtest/gtest.h>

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

TEST(DeviceServices, RealDeviceProvidesWorkingServices) {
  auto real = MakeRealDevice();
  const DeviceServices services = real->Services();
  EXPECT_FALSE(services.language.IsoLanguage().empty());
  EXPECT_GT(services.clock.Now().time_since_epoch().count(), 0);
  // Refused before anything is started, so the test never opens a browser.
  EXPECT_FALSE(services.links.Open("javascript:alert(1)"));
}

}  // namespace
}  // namespace pc
