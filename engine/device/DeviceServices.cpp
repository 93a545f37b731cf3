/*
 * Makes the real and the fake device on the heap, each caller-owned.
 */
#include "engine/device/DeviceServices.hpp"

namespace pc {

std::unique_ptr<RealDevice> MakeRealDevice() {
  return std::make_unique<RealDevice>();
}
std::unique_ptr<FakeDevice> MakeFakeDevice() {
  return std::make_unique<FakeDevice>();
}

}  // namespace pc
