// The screen kit: the look of a button that cannot be pressed.
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/ui/Button.hpp"
#include "scenes/kit/Ui.hpp"

namespace pc {
namespace {

constexpr double kFrame = 0.02;

TEST(UiKitTest, AButtonThatCannotBePressedStaysSolid) {
  Engine engine;
  SceneObject& canvas = kit::ScreenCanvas(engine.activeScene(), "Hud");
  Button& button = kit::PushButton(engine.activeScene(), canvas, "Leave", "GET OUT", {0.5f, 0.5f},
                                   {0.f, 0.f}, {300.f, 100.f}, nullptr, {});
  engine.RunFrames(1, kFrame);
  // No frame runs after this, so the drawn colour has to follow the change at once. The checks
  // compare it with the kit's normal button colour: the same alpha, less red.
  button.SetInteractable(false);
  const Graphic* g = button.targetGraphic();
  ASSERT_NE(g, nullptr);
  EXPECT_FLOAT_EQ(g->drawnColor().a, kit::colors::kButton.a) << "only darker, not see-through";
  EXPECT_LT(g->drawnColor().r, kit::colors::kButton.r);
}

}  // namespace
}  // namespace pc
