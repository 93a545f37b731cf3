// SDL's mouse, touch, keyboard and controller events as the input step applies them.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Platform.hpp"
#include "engine/input/ControlTable.hpp"
#include "engine/input/InputSystem.hpp"
#include "tests/engine/platform/SystemLeaks.hpp"

namespace pc {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Width and height differ, so swapped axes would show up in the expected positions.
struct FakeScreen final : ScreenInfo {
  Vec2 ScreenSize() const override { return {1000.f, 500.f}; }
};

// A high-DPI window: two drawable pixels per window unit.
struct FakeWindow {
  std::vector<std::pair<int, std::function<void(const SDL_Event&)>>> listeners;
  int AddEventListener(std::function<void(const SDL_Event&)> fn) {
    // Ids start at 1: the first listener is numbered from size 0 plus 1, and the size after adding
    // it is the same number.
    listeners.emplace_back(static_cast<int>(listeners.size()) + 1, std::move(fn));
    return static_cast<int>(listeners.size());
  }
  void RemoveEventListener(int id) {
    std::erase_if(listeners, [id](const auto& l) { return l.first == id; });
  }
  // Mouse positions are expected to be multiplied by this: a click at 100, 50 is read back as 200,
  // 100.
  Vec2 pixelScale() const { return {2.f, 2.f}; }
  void Send(const SDL_Event& e) {
    for (auto& [id, fn] : listeners) fn(e);
  }
};

// Puts a real engine and input system between a fake window and a fake screen. Tests send SDL
// events through the helpers, run Frame() to have them applied, and then read the state, which
// describes that one frame.
struct InputSystemTest : ::testing::Test {
  FakeScreen screen;
  FakeWindow window;
  Engine engine;
  std::unique_ptr<InputSystem> input;

  InputSystemTest() {
    // Registered before the input system is installed, so the screen size is available to it from
    // the start.
    engine.SetService<ScreenInfo>(&screen);
    input = InputSystem::Install(engine);
    input->Listen(window);
  }
  // Lets the input system go while the window it listens to and the engine it is installed in
  // still exist.
  ~InputSystemTest() override { input.reset(); }

  // SDL_Event is a union, so the fields must be written through the member that belongs to the
  // type: motion for moves, button for presses and releases. `which` names the mouse, and
  // SDL_TOUCH_MOUSEID there marks an event SDL made from a touch.
  void Mouse(uint32_t type, int x, int y, uint8_t button = SDL_BUTTON_LEFT, uint32_t which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.which = which;
    } else {
      e.button.x = x;
      e.button.y = y;
      e.button.button = button;
      e.button.which = which;
    }
    window.Send(e);
  }
  // Unlike the mouse, x and y are fractions of the window from 0 to 1. The default touch device is
  // an ordinary one; SDL_MOUSE_TOUCHID marks a touch that SDL made from the mouse.
  void Finger(uint32_t type, int64_t finger, float x, float y, int64_t touch = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    window.Send(e);
  }
  // Button events and device events use different members of the union. In SDL an added device is
  // named by its index and the other events by an instance id; the tests use 0 for both.
  void Controller(uint32_t type, int which, int button = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_CONTROLLERBUTTONDOWN || type == SDL_CONTROLLERBUTTONUP) {
      e.cbutton.which = which;
      e.cbutton.button = static_cast<uint8_t>(button);
    } else {
      e.cdevice.which = which;
    }
    window.Send(e);
  }
  void Frame() { engine.Frame(kFrame); }
};

TEST_F(InputSystemTest, TheMouseIsOneFingerAtDrawablePixels) {
  Mouse(SDL_MOUSEBUTTONDOWN, 100, 50);
  Frame();
  const PointerState* m = input->pointer(kMousePointerId);
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->down);
  EXPECT_TRUE(m->pressedThisFrame);
  EXPECT_EQ(m->position, Vec2(200.f, 100.f));
  EXPECT_EQ(input->pointers().size(), 1u);

  // Move and release fall into the same frame. Both are kept as events in order, while the pointer
  // shows the final state: up, at 150 and 60 times two.
  Mouse(SDL_MOUSEMOTION, 150, 60);
  Mouse(SDL_MOUSEBUTTONUP, 150, 60);
  Frame();
  m = input->pointer(kMousePointerId);
  ASSERT_NE(m, nullptr);
  EXPECT_FALSE(m->down);
  EXPECT_TRUE(m->releasedThisFrame);
  EXPECT_EQ(m->position, Vec2(300.f, 120.f));
  ASSERT_EQ(input->pointerEvents().size(), 2u);  // the move, then the release
  EXPECT_EQ(input->pointerEvents()[1].phase, PointerPhase::Up);
}

// SDL can report one touch as a mouse event as well, and one click as a touch. Taking both would
// press twice, so the made-up copy is dropped in either direction.
TEST_F(InputSystemTest, OtherButtonsAndMouseEventsMadeUpFromTouchesPressNothing) {
  Mouse(SDL_MOUSEBUTTONDOWN, 100, 50, SDL_BUTTON_RIGHT);
  Mouse(SDL_MOUSEBUTTONDOWN, 100, 50, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
  Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID);  // a touch made up from the mouse
  Frame();
  EXPECT_TRUE(input->pointers().empty());
  EXPECT_TRUE(input->pointerEvents().empty());
}

TEST_F(InputSystemTest, EachFingerIsItsOwnPointerWithTheSmallestFreeId) {
  // SDL's finger ids are arbitrary; positions come as fractions of the window.
  Finger(SDL_FINGERDOWN, 7001, 0.5f, 0.5f);
  Finger(SDL_FINGERDOWN, 7002, 0.1f, 0.2f);
  Frame();
  ASSERT_NE(input->pointer(0), nullptr);
  ASSERT_NE(input->pointer(1), nullptr);
  // Fractions are multiplied by the screen size and not by the pixel scale: 0.5 of 1000 by 500 is
  // 500, 250, and 0.1, 0.2 is 100, 100.
  EXPECT_EQ(input->pointer(0)->position, Vec2(500.f, 250.f));
  EXPECT_EQ(input->pointer(1)->position, Vec2(100.f, 100.f));

  Finger(SDL_FINGERUP, 7001, 0.5f, 0.5f);
  Finger(SDL_FINGERMOTION, 7003, 0.9f, 0.9f);  // never landed: ignored
  Frame();
  // A lifted finger's pointer stays for the frame of its release, so that the release can be read,
  // and is dropped in the next one.
  EXPECT_TRUE(input->pointer(0)->releasedThisFrame);
  EXPECT_EQ(input->pointer(2), nullptr);

  Frame();  // the lifted finger's pointer is gone now
  EXPECT_EQ(input->pointer(0), nullptr);
  // The finger with id 7002 still holds pointer 1, so the smallest free id is 0.
  Finger(SDL_FINGERDOWN, 7004, 0.3f, 0.3f);
  Frame();
  ASSERT_NE(input->pointer(0), nullptr) << "the freed id is taken again";
  EXPECT_TRUE(input->pointer(0)->down);
  EXPECT_TRUE(input->pointer(1)->down);
}

TEST_F(InputSystemTest, KeysArePressedHeldAndReleasedByNameOrCode) {
  SDL_Event down{};
  down.type = SDL_KEYDOWN;
  down.key.keysym.sym = SDLK_LEFT;
  window.Send(down);
  Frame();
  EXPECT_TRUE(input->KeyPressed("Left"));
  EXPECT_TRUE(input->KeyHeld(SDLK_LEFT));
  // A repeat must not count as a new press, or holding a key would trigger its action again and
  // again; the key stays held all the same.
  down.key.repeat = 1;  // held down: SDL repeats
  window.Send(down);
  Frame();
  EXPECT_FALSE(input->KeyPressed("Left"));
  EXPECT_TRUE(input->KeyHeld("Left"));
  // The key went down through an SDL event and is let go by name, so both routes have to work on
  // the same key state.
  input->KeyUp("Left");
  Frame();
  EXPECT_TRUE(input->KeyReleased("Left"));
  EXPECT_FALSE(input->KeyHeld("Left"));

  LogCapture logs;
  input->KeyDown("NoSuchKey");
  Frame();
  // One warning in all, although a frame has run since: the unknown name is reported once and not
  // again when input is applied.
  ASSERT_EQ(logs.lines().size(), 1u);
  EXPECT_EQ(logs.lines()[0].level, LogLevel::Warning);
}

TEST_F(InputSystemTest, AControllerPluggedInWhileRunningIsReadAndItsButtonsLetGoWhenUnplugged) {
  Frame();
  EXPECT_TRUE(input->controllers().connected().empty());
  Controller(SDL_CONTROLLERDEVICEADDED, 0);
  Controller(SDL_CONTROLLERBUTTONDOWN, 0, SDL_CONTROLLER_BUTTON_A);
  Frame();
  ASSERT_EQ(input->controllers().connected().size(), 1u);
  EXPECT_TRUE(input->controllers().Pressed(SDL_CONTROLLER_BUTTON_A));
  // A frame without events ends the press but not the hold, as the button has not come up.
  Frame();
  EXPECT_FALSE(input->controllers().Pressed(SDL_CONTROLLER_BUTTON_A));
  EXPECT_TRUE(input->controllers().Held(SDL_CONTROLLER_BUTTON_A));

  // No button-up event follows from a device that is gone, so removal itself has to release its
  // buttons, or the button would stay held for good.
  Controller(SDL_CONTROLLERDEVICEREMOVED, 0);  // pulled out with the button still down
  Frame();
  EXPECT_TRUE(input->controllers().connected().empty());
  EXPECT_FALSE(input->controllers().Held(SDL_CONTROLLER_BUTTON_A));
}

TEST_F(InputSystemTest, TheCarResetIsOnTAndOnAControllersBackButton) {
  ControlMap& controls = input->controls();
  const ControlId reset = controls.Declare("resetCar");
  input->KeyDown("T");
  Frame();
  EXPECT_TRUE(controls.DevicePressed(reset));
  // The key has to come up first, so that the press seen further down can come only from the
  // controller.
  input->KeyUp("T");
  Frame();
  EXPECT_FALSE(controls.DevicePressed(reset));
  Controller(SDL_CONTROLLERDEVICEADDED, 0);
  Controller(SDL_CONTROLLERBUTTONDOWN, 0, SDL_CONTROLLER_BUTTON_BACK);
  Frame();
  EXPECT_TRUE(controls.DevicePressed(reset));
  // Backspace stays the decline key alone.
  Controller(SDL_CONTROLLERBUTTONUP, 0, SDL_CONTROLLER_BUTTON_BACK);
  input->KeyDown("Backspace");
  Frame();
  EXPECT_FALSE(controls.DevicePressed(reset));
  EXPECT_TRUE(controls.DevicePressed(controls.Declare("decline")));
}

TEST_F(InputSystemTest, AHeldShoulderGivesTheEquipmentButtonsASecondUseAndSilencesTheFirst) {
  ControlMap& controls = input->controls();
  const ControlId siren = controls.Declare("siren"), siren3 = controls.Declare("siren3");
  const ControlId spray = controls.Declare("spray"), reset = controls.Declare("resetCar");
  const ControlId help = controls.Declare("help");
  Controller(SDL_CONTROLLERDEVICEADDED, 0);
  Controller(SDL_CONTROLLERBUTTONDOWN, 0, SDL_CONTROLLER_BUTTON_X);
  Frame();
  EXPECT_TRUE(controls.DevicePressed(siren));
  EXPECT_FALSE(controls.DevicePressed(siren3));
  // X is let go so that pressing it again under the shoulder is a new press, which DevicePressed
  // needs.
  Controller(SDL_CONTROLLERBUTTONUP, 0, SDL_CONTROLLER_BUTTON_X);
  Frame();

  // Shoulder down first, then X: the second row's siren, not the first; the shoulder
  // itself still sprays.
  Controller(SDL_CONTROLLERBUTTONDOWN, 0, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
  // The shoulder gets a frame of its own, so it is already held when X goes down.
  Frame();
  EXPECT_TRUE(controls.Held(spray));
  Controller(SDL_CONTROLLERBUTTONDOWN, 0, SDL_CONTROLLER_BUTTON_X);
  Frame();
  EXPECT_TRUE(controls.DevicePressed(siren3));
  EXPECT_TRUE(controls.Held(siren3));
  EXPECT_FALSE(controls.DevicePressed(siren));
  EXPECT_FALSE(controls.Held(siren));
  // Shoulder and X are both still down here, so Back is read with the shoulder as its modifier and
  // gives help.
  Controller(SDL_CONTROLLERBUTTONDOWN, 0, SDL_CONTROLLER_BUTTON_BACK);
  Frame();
  EXPECT_TRUE(controls.DevicePressed(help));
  EXPECT_FALSE(controls.DevicePressed(reset));  // no car reset while asking for help

  // Shoulder let go with X still down: X is the first siren's again from then on.
  Controller(SDL_CONTROLLERBUTTONUP, 0, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
  Frame();
  // X never came up, so its hold passes from the chord to the plain binding as soon as the
  // modifier is gone.
  EXPECT_FALSE(controls.Held(siren3));
  EXPECT_TRUE(controls.Held(siren));
}

TEST(ControlTableTest, ChordsNameTwoKnownButtons) {
  // The button before the plus becomes the modifier and the one after it the code, so the order in
  // the text matters.
  const ControlTable ok = ParseControlTable("siren3 button 1 leftshoulder+x\n");
  ASSERT_EQ(ok.bindings.size(), 1u);
  EXPECT_EQ(ok.bindings[0].modifier, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
  EXPECT_EQ(ok.bindings[0].code, SDL_CONTROLLER_BUTTON_X);
  const ControlTable bad = ParseControlTable(
      "a button 1 nose+x\n"
      "b button 1 leftshoulder+nose\n"
      "c button 1 x+x\n");
  // Each faulty line gives one error and no binding, and parsing goes on to the next, so the
  // errors stand in line order: an unknown modifier, an unknown button, and a button used as its
  // own modifier.
  EXPECT_TRUE(bad.bindings.empty());
  ASSERT_EQ(bad.errors.size(), 3u);
  EXPECT_NE(bad.errors[0].find("'nose'"), std::string::npos);
  EXPECT_NE(bad.errors[2].find("itself"), std::string::npos);
}

TEST(GameControllersTest, RealDevicesStartAndStopAndAVanishedDeviceIsNotAdded) {
  GameControllers controllers;
  // Machines without a usable controller subsystem skip the test, since nothing after this could
  // be checked there.
  if (!controllers.StartDevices()) GTEST_SKIP() << "SDL's controller subsystem does not start here";
  EXPECT_TRUE(controllers.devicesStarted());
  // A device announced and gone before it could be opened.
  LogCapture logs;
  SDL_Event e{};
  e.type = SDL_CONTROLLERDEVICEADDED;
  // Device indexes run from 0 to the number of joysticks less one, so this one cannot exist and
  // opening it fails, as with a device pulled out at once.
  e.cdevice.which = SDL_NumJoysticks() + 5;
  controllers.Apply(e);
  EXPECT_TRUE(controllers.connected().empty());
  // The failed opening is logged once and leaves the list of controllers empty.
  EXPECT_EQ(logs.lines().size(), 1u);
  controllers.StopDevices();
  EXPECT_FALSE(controllers.devicesStarted());
  // SDL counts how often a subsystem is started, so it is off here only if the stop matched the
  // start.
  EXPECT_FALSE(SDL_WasInit(SDL_INIT_GAMECONTROLLER));
}

}  // namespace
}  // namespace pc
