// The water-cannon camera follows the chosen car for car indices 0 to 9 and keeps the
// scene's camera for any other index.
#include "game/gameplay/action/SuAtCamera.hpp"

#include <gtest/gtest.h>

#include <string>

#include "tests/game/gameplay/action/ActionTestSupport.hpp"

namespace pc {
namespace {

// Starts a SuAtCamera in a scene of thirteen cars, each with a cannon camera of its own, and
// checks which camera it holds after one frame and that its two handlers show and hide that
// camera. The fixture stores the case's car index, or leaves the key absent, before the component
// is added.
struct CarCase {
  const char* name;
  bool stored;
  int whichCar;
  const char* expected;  // path of the camera taken; the scene's one when outside 0..9
};

class SuAtCameraTest : public test::ActionFixture, public ::testing::WithParamInterface<CarCase> {
 protected:
  SceneObject& sceneCam = engine.CreateObject("SceneWaterCam");
  SuAtCameraTest() {
    SceneObject& cars = engine.CreateObject("Cars");
    SceneObject& fleet = engine.CreateObject("test", &cars);
    const CarCase& c = GetParam();
    // Index n belongs to "PoliceCar" plus n + 1, so index 4 is PoliceCar5. Cars for 10 to 12 exist
    // as well, so those cases show that the range decides, not a missing car.
    for (int n = 0; n < 13; ++n) {
      SceneObject& car = engine.CreateObject("PoliceCar" + std::to_string(n + 1), &fleet);
      SceneObject& suAt = engine.CreateObject("SuAt", &car);
      engine.CreateObject("Camera", &suAt).SetActive(false);  // shown only while aiming
      car.SetActive(n == c.whichCar);                         // only the chosen car is active
    }
    // Starts hidden, so WaterCamYes has a visible effect in the cases that keep this camera too.
    sceneCam.SetActive(false);
    // The "Absent" case skips this and expects the same camera as a stored 0.
    if (c.stored) store.SetInt(keys::kWhichCar, c.whichCar);
  }
};

TEST_P(SuAtCameraTest, TakesTheChosenCarsCannonCameraWithinRange) {
  auto& su = engine.CreateObject("SuAtCamera").Add<SuAtCamera>();
  su.waterCam = &sceneCam;
  Run(1);
  ASSERT_TRUE(su.waterCam);
  EXPECT_EQ(su.waterCam->Path(), GetParam().expected);

  EXPECT_TRUE(su.Invoke("WaterCamYes"));
  EXPECT_TRUE(su.waterCam->activeSelf());
  EXPECT_TRUE(su.Invoke("WaterCamNo"));
  EXPECT_FALSE(su.waterCam->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Cars, SuAtCameraTest,
    ::testing::Values(CarCase{"Absent", false, 0, "Cars/test/PoliceCar1/SuAt/Camera"},
                      CarCase{"First", true, 0, "Cars/test/PoliceCar1/SuAt/Camera"},
                      CarCase{"Fifth", true, 4, "Cars/test/PoliceCar5/SuAt/Camera"},
                      CarCase{"Last", true, 9, "Cars/test/PoliceCar10/SuAt/Camera"},
                      CarCase{"Ten", true, 10, "SceneWaterCam"},
                      CarCase{"Eleven", true, 11, "SceneWaterCam"},
                      CarCase{"Twelve", true, 12, "SceneWaterCam"},
                      CarCase{"Negative", true, -1, "SceneWaterCam"},
                      CarCase{"Unknown", true, 13, "SceneWaterCam"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pc
