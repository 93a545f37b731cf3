// The screen kit: modal dialogs and the look of a button that cannot be pressed.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.hpp"
#include "engine/core/Platform.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/HeldButton.hpp"
#include "scenes/kit/Ui.hpp"

namespace pc {
namespace {

constexpr double kFrame = 0.02;

class Counter final : public Component {
 public:
  PC_COMPONENT(Counter)
  Counter() {
    Handler("Behind", [this] { ++behind; });
    Handler("Dialog", [this] { ++dialog; });
  }
  int behind = 0, dialog = 0;
};

struct ModalTest : ::testing::Test {
  Engine engine;
  std::unique_ptr<InputSystem> input = InputSystem::Install(engine);
  std::unique_ptr<EventSystem> events = EventSystem::Install(engine);
  SceneObject& counterObject = engine.CreateObject("Counter");
  Counter& counter = counterObject.Add<Counter>();
  SceneObject& hud = kit::ScreenCanvas(engine.activeScene(), "Hud");
  SceneObject& screens = kit::ScreenCanvas(engine.activeScene(), "Screens", 10);
  Button& behind = kit::PushButton(engine.activeScene(), hud, "Buy", "BUY", {0.5f, 0.5f}, {0.f, 0.f}, {300.f, 100.f},
                                   &counterObject, "Behind", kit::colors::kButton, "menuOk");
  HeldButton& pedal = kit::HoldButton(engine.activeScene(), hud, "Gas", "GAS", {1.f, 0.f}, {-100.f, 100.f},
                                      {150.f, 150.f}, "throttle");
  SceneObject& dialog = kit::Backdrop(engine.activeScene(), screens, "Dialog");
  Button& ok = kit::PushButton(engine.activeScene(), dialog, "Ok", "OK", {0.5f, 0.5f}, {0.f, -200.f}, {300.f, 100.f},
                               &counterObject, "Dialog", kit::colors::kButton, "menuOk");

  ModalTest() {
    dialog.Add<ModalBlock>().behind = {&hud};
    dialog.SetActive(false);
    engine.RunFrames(1, kFrame);
  }
  ~ModalTest() override {
    events.reset();
    input.reset();
  }
  void Press(const char* key) {
    input->KeyDown(key);
    engine.RunFrames(1, kFrame);
    input->KeyUp(key);
    engine.RunFrames(1, kFrame);
  }
  void Tap(Vec2 at) {
    input->PointerDown(kMousePointerId, at);
    engine.RunFrames(1, kFrame);
    input->PointerUp(kMousePointerId, at);
    engine.RunFrames(1, kFrame);
  }
};

TEST_F(ModalTest, WhileADialogShowsOnlyItsButtonsAnswerAKeyTheyShare) {
  Press("Return");
  EXPECT_EQ(counter.behind, 1);
  dialog.SetActive(true);
  Press("Return");
  EXPECT_EQ(counter.dialog, 1);
  EXPECT_EQ(counter.behind, 1) << "the button behind the dialog kept quiet";
  input->KeyDown("Up");
  engine.RunFrames(1, kFrame);
  EXPECT_FALSE(pedal.isActiveAndEnabled()) << "no pedal drives the car behind a dialog";
  input->KeyUp("Up");
  dialog.SetActive(false);
  engine.RunFrames(1, kFrame);
  Press("Return");
  EXPECT_EQ(counter.behind, 2) << "and answers again once it is gone";
  EXPECT_EQ(counter.dialog, 1);
}

TEST_F(ModalTest, AWidgetSwitchedOffByAnotherStaysOffWhenTheDialogGoes) {
  pedal.SetEnabled(false);
  dialog.SetActive(true);
  dialog.SetActive(false);
  EXPECT_FALSE(pedal.enabled());
  EXPECT_TRUE(behind.enabled());
}

TEST_F(ModalTest, AButtonThatCannotBePressedStaysSolid) {
  behind.SetInteractable(false);
  const Graphic* g = behind.targetGraphic();
  ASSERT_NE(g, nullptr);
  EXPECT_FLOAT_EQ(g->drawnColor().a, kit::colors::kButton.a) << "only darker, not see-through";
  EXPECT_LT(g->drawnColor().r, kit::colors::kButton.r);
}

}  // namespace
}  // namespace pc
