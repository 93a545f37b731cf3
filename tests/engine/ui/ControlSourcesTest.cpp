// The keyboard and a game controller drive the same on-screen controls as the fingers.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "engine/ui/HeldButton.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/Text.hpp"
#include "tests/engine/ui/UiTestScene.hpp"

namespace pc {
namespace {

using test::UiTest;

// Counts calls of its handler, so a test can tell one click from several and not just whether
// there was any.
struct PoliceCar : Component {
  PC_COMPONENT(PoliceCar)
  int sirenToggles = 0;
  PoliceCar() {
    Handler("ToggleSiren", [this] { ++sirenToggles; });
  }
};

// Puts three held buttons and one click button on the canvas, well apart so that a touch hits only
// one. Left and right share the control "steer" with the values -1 and 1, so the sign of the
// control decides which of them a device presses.
struct ControlSourcesTest : UiTest {
  HeldButton* brake = nullptr;
  HeldButton* left = nullptr;
  HeldButton* right = nullptr;
  Button* siren = nullptr;
  PoliceCar* car = nullptr;

  ControlSourcesTest() {
    brake = &Box("Brake", Vec2(200.f, 150.f), Vec2(200.f, 200.f)).Add<HeldButton>();
    brake->SetControl("brake");
    left = &Box("Left", Vec2(1500.f, 150.f), Vec2(150.f, 150.f)).Add<HeldButton>();
    left->SetControl("steer", -1.f);
    right = &Box("Right", Vec2(1700.f, 150.f), Vec2(150.f, 150.f)).Add<HeldButton>();
    right->SetControl("steer", 1.f);
    car = &engine.CreateObject("Car").Add<PoliceCar>();
    siren = &MakeButton("Siren", Vec2(960.f, 1000.f));
    siren->AddHandler(car->object(), "ToggleSiren");
    siren->SetControl("siren");
  }

  // Feeds one SDL controller event. `code` is the axis, the button or the device number, depending
  // on `type`, and `value` matters only for axis motion. SDL's `which` is a device index when a
  // controller is added and an instance id in the other events; the tests use 0 for both, so they
  // all mean the same controller.
  void Controller(uint32_t type, int code, int value = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_CONTROLLERAXISMOTION) {
      e.caxis.which = 0;
      e.caxis.axis = static_cast<uint8_t>(code);
      e.caxis.value = static_cast<int16_t>(value);
    } else if (type == SDL_CONTROLLERBUTTONDOWN || type == SDL_CONTROLLERBUTTONUP) {
      e.cbutton.which = 0;
      e.cbutton.button = static_cast<uint8_t>(code);
    } else {
      e.cdevice.which = code;
    }
    input->HandleSdlEvent(e);
  }
};

TEST_F(ControlSourcesTest, KeysPressTheOnScreenButtonsOfTheirControls) {
  struct Case {
    const char* key;
    HeldButton* ControlSourcesTest::*button;
  };
  // Each control is listed with two keys, to show that either one works alone. The pointers to
  // members let the static-looking table name fixture fields, which `this->*` then resolves.
  for (const Case& c :
       {Case{"Space", &ControlSourcesTest::brake}, Case{"S", &ControlSourcesTest::brake},
        Case{"Left", &ControlSourcesTest::left}, Case{"A", &ControlSourcesTest::left},
        Case{"Right", &ControlSourcesTest::right}, Case{"D", &ControlSourcesTest::right}}) {
    HeldButton* b = this->*c.button;
    input->KeyDown(c.key);
    Frame();
    EXPECT_TRUE(b->pressed()) << c.key;
    EXPECT_EQ(b->state(), WidgetState::Pressed) << c.key << ": shown pressed too";
    // Pressed by a device is kept apart from held by a pointer: the button reads as pressed
    // although nothing touches it.
    EXPECT_FALSE(b->pointerHeld());
    // The key has to come up before the next case, or Space would still hold the brake while S is
    // being tested.
    input->KeyUp(c.key);
    Frame();
    EXPECT_FALSE(b->pressed()) << c.key;
  }
  input->KeyDown("Left");
  Frame();
  // Both arrows listen to "steer", so a button must compare the sign of the value with its own and
  // not just see that the control is active.
  EXPECT_FALSE(right->pressed()) << "steering left does not press the right arrow";
}

TEST_F(ControlSourcesTest, AControllerPressesTheSameButtons) {
  Controller(SDL_CONTROLLERDEVICEADDED, 0);
  Controller(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 30000);
  Controller(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  Frame();
  EXPECT_TRUE(brake->pressed());
  EXPECT_TRUE(right->pressed());
  EXPECT_FALSE(left->pressed());
  // The first 0.05 of the travel is cut off and the rest stretched so that a full pull still gives
  // 1. Here 30000/32767 = 0.91556, and (0.91556 - 0.05) / 0.95 = 0.9111.
  EXPECT_NEAR(input->controls().Value("brake"), (30000.f / 32767.f - 0.05f) / 0.95f, 1e-4f);
  // No axis event brings the trigger or stick back to rest first, so the removal itself has to
  // clear their values.
  Controller(SDL_CONTROLLERDEVICEREMOVED, 0);
  Frame();
  EXPECT_FALSE(brake->pressed()) << "the unplugged controller's trigger is let go";
  EXPECT_FALSE(right->pressed());
}

TEST_F(ControlSourcesTest, AKeyOrAControllerButtonClicksTheButtonOfItsControl) {
  input->KeyDown("Q");
  Frame();
  EXPECT_EQ(car->sirenToggles, 1);
  Frame(10);
  EXPECT_EQ(car->sirenToggles, 1) << "holding the key clicks once";
  // The key's release and the controller's press and release all fall in one frame. At its end
  // everything is up, so the click must come from the press having happened, not from the final
  // state.
  input->KeyUp("Q");
  Controller(SDL_CONTROLLERDEVICEADDED, 0);
  Controller(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_X);
  Controller(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_X);
  Frame();
  EXPECT_EQ(car->sirenToggles, 2) << "a press and release within one frame still counts";
  Tap(Vec2(960.f, 1000.f));
  EXPECT_EQ(car->sirenToggles, 3) << "and a tap reaches the same handler";
}

TEST_F(ControlSourcesTest, FingersAndKeysOnOneControlGiveTheStrongerValue) {
  // The finger asks for -1 and the key below for 1. Neither is stronger, so the tie rule decides.
  Down(Vec2(1500.f, 150.f), 0);  // left arrow on screen
  input->KeyDown("Right");
  Frame();
  const ControlMap& controls = input->controls();
  EXPECT_EQ(controls.Value("steer"), 1.f) << "equal strength: the devices win over the screen";
  EXPECT_TRUE(left->pointerHeld());
  EXPECT_TRUE(right->pressed()) << "each button shows its own source";
  input->KeyUp("Right");
  Frame();
  // The finger never lifted, so its -1 takes over as soon as the key is gone, without a new touch.
  EXPECT_EQ(controls.Value("steer"), -1.f);
  EXPECT_EQ(controls.ActiveSource(controls.Find("steer")), ControlSource::Screen);
}

TEST_F(ControlSourcesTest, KeysTypedIntoATextFieldDriveNothing) {
  SceneObject& f = Box("Name", Vec2(960.f, 600.f), Vec2(600.f, 80.f));
  auto& field = f.Add<InputField>();
  Tap(Vec2(960.f, 600.f));
  ASSERT_TRUE(field.focused());
  // A key press and the text it types arrive as separate inputs. Without a focused field, Q would
  // click the siren and Space would press the brake.
  input->KeyDown("Q");
  input->KeyDown("Space");
  input->TextInput("q ");
  Frame();
  EXPECT_EQ(field.text(), "q ");
  EXPECT_EQ(car->sirenToggles, 0);
  EXPECT_FALSE(brake->pressed());
  // Space has had no KeyUp, so the brake picks it up once the edit ends. Only the key that ends
  // the edit is withheld, as the next test shows.
  input->KeyDown("Return");
  Frame();
  EXPECT_FALSE(field.focused());
  EXPECT_TRUE(brake->pressed()) << "Space is still down once the field lets go";
}

// Return finishes a name and Escape drops the edit: the field acts on them, and the OK or
// pause button behind it must not take the same press, nor the key while it stays held.
TEST_F(ControlSourcesTest, TheKeyThatEndsAnEditDrivesNoControlUntilItIsPressedAgain) {
  SceneObject& f = Box("Name", Vec2(960.f, 600.f), Vec2(600.f, 80.f));
  auto& field = f.Add<InputField>();
  struct Case {
    const char* key;
    const char* control;
  };
  for (const Case& c : {Case{"Return", "accept"}, Case{"Escape", "pause"}}) {
    SCOPED_TRACE(c.key);
    // Each case gets its own button, bound to the control that its key drives. The siren handler
    // serves as the click counter and is set back to 0 for each case.
    Button& ok = MakeButton(std::string("Ok") + c.control, Vec2(300.f, 600.f));
    ok.AddHandler(car->object(), "ToggleSiren");
    ok.SetControl(c.control);
    car->sirenToggles = 0;
    Tap(Vec2(960.f, 600.f));
    ASSERT_TRUE(field.focused());
    input->KeyDown(c.key);
    Frame();
    EXPECT_FALSE(field.focused()) << "the key ended the edit";
    EXPECT_EQ(car->sirenToggles, 0) << "and pressed nothing behind the field";
    EXPECT_FALSE(input->controls().Held(c.control));
    // More frames with the key down: losing the focus must not turn the held key into a late press
    // of the control.
    Frame(3);
    EXPECT_EQ(car->sirenToggles, 0) << "held on, it is still the field's";
    EXPECT_FALSE(input->controls().Held(c.control));
    input->KeyUp(c.key);
    Frame();
    // The control never saw the press, so it must not see a release without one either.
    EXPECT_FALSE(input->controls().Released(c.control)) << "its release is the field's too";
    input->KeyDown(c.key);
    Frame();
    EXPECT_EQ(car->sirenToggles, 1) << "pressed again with no field focused, it is a control";
    input->KeyUp(c.key);
    Frame();
    // Hides this case's button, as the next one is made in the same place.
    ok.object().SetActive(false);
  }
}

}  // namespace
}  // namespace pc
