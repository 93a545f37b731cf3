/*
 * Holds on-screen pedals with one or more pointers and checks when they count as pressed and what
 * value their control gets. A button belongs to the pointers that went down on it until they lift,
 * wherever they move meanwhile. Tests feed either the fixture's plain pointer calls or real SDL
 * events, then run a frame so that the input is handled. Losing window focus, hiding a button or
 * turning multi-touch off also ends a hold.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "engine/ui/HeldButton.hpp"
#include "tests/engine/ui/UiTestScene.hpp"

namespace pc {
namespace {

using test::UiTest;

// Pedals at the bottom corners of a 1920x1080 canvas.
struct HeldButtonTest : UiTest {
  HeldButton* brake = nullptr;
  HeldButton* gas = nullptr;
  const Vec2 brakeAt{200.f, 150.f};
  const Vec2 gasAt{1720.f, 150.f};
  HeldButtonTest() {
    brake = &Box("Brake", brakeAt, Vec2(200.f, 200.f)).Add<HeldButton>();
    gas = &Box("Gas", gasAt, Vec2(200.f, 200.f)).Add<HeldButton>();
    brake->SetControl("brake");
    gas->SetControl("throttle");
  }

  // A real SDL finger event, as the window's event pump hands it on.
  void Finger(uint32_t type, int64_t fingerId, Vec2 canvasPoint) {
    const Vec2 px = Screen(canvasPoint);
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = fingerId;
    // SDL reports finger positions as fractions of the window, so pixels are divided by its size.
    // On a 1920x1080 screen, pixel (200, 930) becomes about (0.104, 0.861).
    e.tfinger.x = px.x / screen.size.x;
    e.tfinger.y = px.y / screen.size.y;
    input->HandleSdlEvent(e);
  }
};

TEST_F(HeldButtonTest, PressedWhileAPointerHoldsItAndNotAfterTheRelease) {
  std::vector<std::string> log;
  brake->onDown.AddListener([&] { log.push_back("down"); });
  brake->onUp.AddListener([&] { log.push_back("up"); });
  Down(brakeAt, 0);
  Frame();
  EXPECT_TRUE(brake->pressed());
  Frame(30);  // held for half a second
  EXPECT_TRUE(brake->pressed());
  EXPECT_EQ(input->controls().Value("brake"), 1.f);
  Up(brakeAt, 0);
  Frame();
  EXPECT_FALSE(brake->pressed());
  EXPECT_EQ(input->controls().Value("brake"), 0.f);
  // One "down" and one "up" for the whole hold: the frames in between must not repeat either
  // event.
  EXPECT_EQ(log, (std::vector<std::string>{"down", "up"}));
}

TEST_F(HeldButtonTest, TwoFingersHoldTwoButtonsAtOnce) {
  Finger(SDL_FINGERDOWN, 101, brakeAt);
  Finger(SDL_FINGERDOWN, 202, gasAt);
  Frame();
  EXPECT_TRUE(brake->pressed());
  EXPECT_TRUE(gas->pressed());
  EXPECT_EQ(input->controls().Value("throttle"), 1.f);
  EXPECT_EQ(input->controls().Value("brake"), 1.f);

  Finger(SDL_FINGERUP, 101, brakeAt);
  Frame();
  EXPECT_FALSE(brake->pressed());
  EXPECT_TRUE(gas->pressed()) << "lifting one finger leaves the other button held";
  // Still inside the button, which reaches 100 units from its centre. Motion of a holding finger
  // must not end or restart the hold.
  Finger(SDL_FINGERMOTION, 202, gasAt + Vec2(20.f, 10.f));
  Frame();
  EXPECT_TRUE(gas->pressed());
  Finger(SDL_FINGERUP, 202, gasAt);
  Frame();
  EXPECT_FALSE(gas->pressed());
}

TEST_F(HeldButtonTest, TwoFingersOnOneButtonBothHaveToLift) {
  Down(gasAt, 0);
  Down(gasAt + Vec2(30.f, 0.f), 1);
  Frame();
  // The button counts its pointers instead of keeping a flag, so the first lift leaves one and the
  // second lets go.
  EXPECT_EQ(gas->pointerCount(), 2);
  Up(gasAt, 0);
  Frame();
  EXPECT_TRUE(gas->pressed());
  Up(gasAt, 1);
  Frame();
  EXPECT_FALSE(gas->pressed());
}

TEST_F(HeldButtonTest, AFingerThatSlidesOffKeepsHoldingUntilItLifts) {
  Down(gasAt, 0);
  Frame();
  // Far off the pedal. A hold is not like a click, where the place of the release matters.
  Move(Vec2(960.f, 540.f), 0);
  Frame();
  EXPECT_TRUE(gas->pressed());
  Up(Vec2(960.f, 540.f), 0);
  Frame();
  EXPECT_FALSE(gas->pressed());
}

TEST_F(HeldButtonTest, WithMultiTouchOffOnlyTheFirstFingerCounts) {
  events->SetMultiTouch(false);
  Down(brakeAt, 0);
  Down(gasAt, 1);
  Frame();
  EXPECT_TRUE(brake->pressed());
  EXPECT_FALSE(gas->pressed()) << "a second finger is ignored";
  Up(brakeAt, 0);
  Frame();
  Down(gasAt, 2);  // finger 1 is still down and still ignored; a new first finger counts
  Frame();
  EXPECT_TRUE(gas->pressed());
  // A count of 1 shows that only finger 2 holds the pedal; finger 1 did not join when the first
  // finger lifted.
  EXPECT_EQ(gas->pointerCount(), 1);
}

TEST_F(HeldButtonTest, TurningMultiTouchOffKeepsTheFirstFingerAndReleasesTheOthers) {
  Down(brakeAt, 0);
  Down(gasAt, 1);
  Frame();
  events->SetMultiTouch(false);
  // Checked without a frame in between: the switch itself releases the other fingers.
  EXPECT_TRUE(brake->pressed());
  EXPECT_FALSE(gas->pressed());
}

TEST_F(HeldButtonTest, LosingWindowFocusReleasesEveryHeldButton) {
  Finger(SDL_FINGERDOWN, 5, brakeAt);
  Frame();
  ASSERT_TRUE(brake->pressed());
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  // No finger-up event follows, so the focus loss alone has to end the hold.
  input->HandleSdlEvent(e);
  Frame();
  EXPECT_FALSE(brake->pressed()) << "the lift would never arrive";
}

TEST_F(HeldButtonTest, ANonInteractableOrHiddenButtonIsNotHeld) {
  gas->SetInteractable(false);
  Down(gasAt, 0);
  Frame();
  EXPECT_FALSE(gas->pressed());
  Up(gasAt, 0);
  gas->SetInteractable(true);
  Down(brakeAt, 1);
  Frame();
  ASSERT_TRUE(brake->pressed());
  brake->object().SetActive(false);
  EXPECT_FALSE(brake->pressed()) << "hiding it lets go";
  // The button lets go at once, but its control's value is read only after a frame has run.
  Frame();
  EXPECT_EQ(input->controls().Value("brake"), 0.f);
}

}  // namespace
}  // namespace pc
