// Which widgets a key, a controller button or a finger reaches: one press acts on one widget
// however many answer its control, a scene still loading in the background takes no input,
// and a shown modal panel takes all of it.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>

#include "engine/ui/HeldButton.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/ModalPanel.hpp"
#include "tests/engine/ui/UiTestScene.hpp"

namespace pc {
namespace {

using test::UiTest;

// Counts the handler calls that the widgets make, by name.
struct Counter final : Component {
  // The handlers registered in the constructor append their own name and a space to calls, so the
  // string keeps both the order and the number of calls.
  PC_COMPONENT(Counter)
  std::string calls;
  // Stays null in tests without a pause panel; Pause and Resume then just log.
  SceneObject* pauseScreen = nullptr;
  Counter() {
    // The lambda copies h, a pointer to a string literal, so it stays valid after the loop has
    // moved on.
    for (const char* h : {"GetIn", "GetOut", "Accept"})
      Handler(h, [this, h] { calls += std::string(h) + " "; });
    Handler("Pause", [this] {
      calls += "Pause ";
      if (pauseScreen) pauseScreen->SetActive(true);
    });
    Handler("Resume", [this] {
      calls += "Resume ";
      if (pauseScreen) pauseScreen->SetActive(false);
    });
  }
};

struct InputRoutingTest : UiTest {
  // Initialised after the UiTest base, whose engine it needs, and before the body of ModalTest's
  // constructor, which binds buttons to it.
  Counter& counter = engine.CreateObject("Manager").Add<Counter>();

  // Makes a button that calls a handler of the counter by name when its control is pressed or when
  // it is tapped. With a parent, centre is measured from the parent's lower left corner, not from
  // the canvas's.
  Button& Bound(const std::string& name, Vec2 centre, const std::string& handler,
                const std::string& control, SceneObject* parent = nullptr) {
    Button& b = MakeButton(name, centre, Vec2(200.f, 100.f), parent);
    b.AddHandler(counter.object(), handler);
    b.SetControl(control);
    return b;
  }
  // Down and up fall in separate frames, so the key is seen held for one frame and is up again on
  // return. A second call is therefore a new press, not a longer hold.
  void Press(const char* key) {
    input->KeyDown(key);
    Frame();
    input->KeyUp(key);
    Frame();
  }
  void PressControllerButton(int button) {
    // The controller is announced first, so that the button events with the same index 0 belong to
    // a known device.
    SDL_Event e{};
    e.type = SDL_CONTROLLERDEVICEADDED;
    e.cdevice.which = 0;
    input->HandleSdlEvent(e);
    // SDL_Event is a union: clearing it keeps bytes of the device event out of the button event.
    e = SDL_Event{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.which = 0;
    e.cbutton.button = static_cast<uint8_t>(button);
    input->HandleSdlEvent(e);
    // Both events arrive before the one Frame below, so a press must count even though its button
    // is up again by then. The index and button number set above serve for the release too.
    e.type = SDL_CONTROLLERBUTTONUP;
    input->HandleSdlEvent(e);
    Frame();
  }
  // Swapping empties the log, so each check sees just the calls made since the previous Take.
  std::string Take() {
    std::string out;
    out.swap(counter.calls);
    return out;
  }
};

TEST_F(InputRoutingTest, OnePressActsOnOneOfTheButtonsThatShareItsControl) {
  // GET IN and GET OUT both answer E (and the controller's Y), drawn in that order.
  Button& getIn = Bound("GetIn", Vec2(1700.f, 400.f), "GetIn", "enterExit");
  Bound("GetOut", Vec2(1700.f, 400.f), "GetOut", "enterExit");
  Press("E");
  EXPECT_EQ(Take(), "GetOut ") << "the one on top, once";
  PressControllerButton(SDL_CONTROLLER_BUTTON_Y);
  EXPECT_EQ(Take(), "GetOut ");
  // Hiding and showing makes GET IN the most recently activated of the two, which tells drawing
  // order apart from activation order: the press must still go to GET OUT.
  getIn.object().SetActive(false);
  getIn.object().SetActive(true);  // shown again: later in no list, still below GET OUT
  Press("E");
  EXPECT_EQ(Take(), "GetOut ");
}

TEST_F(InputRoutingTest, AGreyedOutButtonLeavesThePressToTheOtherOfItsControl) {
  Bound("GetIn", Vec2(1700.f, 400.f), "GetIn", "enterExit");
  Button& getOut = Bound("GetOut", Vec2(1700.f, 400.f), "GetOut", "enterExit");
  // GET OUT is still drawn on top, but must be passed over rather than swallow the press.
  getOut.SetInteractable(false);
  Press("E");
  EXPECT_EQ(Take(), "GetIn ");
}

TEST_F(InputRoutingTest, AButtonShownByAPressDoesNotTakeThatSamePress) {
  // Fills the whole canvas, so positions inside it equal canvas positions and GET OUT lies exactly
  // over GET IN.
  SceneObject& driving = Box("Driving", Vec2(960.f, 540.f), Vec2(1920.f, 1080.f));
  Bound("GetOut", Vec2(1700.f, 400.f), "GetOut", "enterExit", &driving);
  Button& getIn = Bound("GetIn", Vec2(1700.f, 400.f), "GetIn", "enterExit");
  driving.SetActive(false);
  // Boarding shows the car's controls, GET OUT among them, and hides GET IN.
  getIn.onClick.AddListener([&] {
    // This runs while the press is being handled. If the press stayed available, GET OUT, now
    // active and on the same control, would take it too and the log would read "GetIn GetOut ".
    driving.SetActive(true);
    getIn.object().SetActive(false);
  });
  Press("E");
  EXPECT_EQ(Take(), "GetIn ");
  Press("E");
  EXPECT_EQ(Take(), "GetOut ") << "the next press leaves";
}

TEST_F(InputRoutingTest, OneHoldOfAControlShowsOnOneHeldButtonPerDirection) {
  HeldButton& lower = Box("Brake", Vec2(300.f, 150.f), Vec2(200.f, 200.f)).Add<HeldButton>();
  lower.SetControl("brake");
  // Created after lower in the same place, hence drawn over it and first in line for the control.
  HeldButton& upper = Box("BrakeToo", Vec2(300.f, 150.f), Vec2(200.f, 200.f)).Add<HeldButton>();
  upper.SetControl("brake");
  int downs = 0;
  // One counter for both buttons, so a press shown on both, or repeated on a later frame of the
  // hold, would push it past 1.
  for (HeldButton* b : {&lower, &upper}) b->onDown.AddListener([&] { ++downs; });
  input->KeyDown("Space");
  Frame(3);
  EXPECT_TRUE(upper.pressed());
  EXPECT_FALSE(lower.pressed());
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(input->controls().Value("brake"), 1.f) << "the control itself is not shared out";
  input->KeyUp("Space");
  Frame();
  EXPECT_FALSE(upper.pressed());
}

TEST_F(InputRoutingTest, ATakenPressIsGoneForTheRestOfTheFrame) {
  Bound("Pause", Vec2(1800.f, 1000.f), "Pause", "pause");
  // A component reading the controls itself, as a car reads its pedals.
  struct Reader final : Component {
    bool pause = false, radio = false;
    ControlMap* map = nullptr;
    Reader() { UseSteps(kFrameStep); }
    void OnFrame() override {
      // The flags latch because Press runs two frames: a press seen in the first would be gone by
      // the time the test looks.
      pause = pause || map->Pressed("pause");
      radio = radio || map->Pressed("radio");
    }
  };
  Reader& reader = engine.CreateObject("Reader").Add<Reader>();
  // Must be set before the first frame, since OnFrame uses map without a null check.
  reader.map = &input->controls();
  Press("Escape");
  EXPECT_EQ(Take(), "Pause ");
  EXPECT_FALSE(reader.pause) << "the button's press is no second action for a reader";
  Press("R");
  EXPECT_TRUE(reader.radio) << "a press no widget answers is there for readers";
  Press("Escape");
  EXPECT_EQ(Take(), "Pause ") << "the next press is a new one";
}

TEST_F(InputRoutingTest, ASceneStillLoadingInTheBackgroundTakesNoInput) {
  Counter* hidden = nullptr;
  engine.RegisterScene("Oyun", [&](Scene& s) {
    SceneObject& manager = s.CreateObject("Manager");
    // Handed out of the scene's builder because Take reads the fixture's own counter, not the one
    // in this scene.
    hidden = &manager.Add<Counter>();
    SceneObject& canvas = s.CreateObject("Canvas1");
    canvas.Add<Canvas>();
    SceneObject& pause = s.CreateObject("PauseButton", &canvas);
    pause.Add<UiRect>().Place(Vec2(0.f), Vec2(1800.f, 1000.f), Vec2(200.f, 100.f));
    pause.Add<UiImage>();
    Button& b = pause.Add<Button>();
    b.AddHandler(manager, "Pause");
    b.SetControl("pause");
  });
  auto load = engine.LoadSceneAsync("Oyun");
  // Holds the scene back from activation: the two frames below build its objects, as the check on
  // hidden confirms, but do not show it.
  load->allowSceneActivation = false;
  Frame(2);
  ASSERT_NE(hidden, nullptr);
  Press("Escape");
  // Lands on the middle of the hidden scene's button, so the finger is tried as well as the key.
  Tap(Vec2(1800.f, 1000.f));
  EXPECT_EQ(hidden->calls, "")
      << "neither the key nor a finger reaches the scene behind the loading screen";
  load->allowSceneActivation = true;
  Frame();
  ASSERT_EQ(engine.activeSceneName(), "Oyun");
  // The log must hold a single "Pause " afterwards, which also shows that the earlier Escape and
  // tap were not stored up for the activation.
  Press("Escape");
  EXPECT_EQ(hidden->calls, "Pause ") << "once shown, it takes the key";
}

// Game controls on one canvas and a hidden pause panel on a higher one. Pause and Resume answer
// the same control, so Escape opens the panel and then closes it, with the counter's handlers
// doing the switching.
struct ModalTest : InputRoutingTest {
  SceneObject* screensObject = nullptr;
  SceneObject* pauseScreen = nullptr;
  HeldButton* gas = nullptr;
  InputField* field = nullptr;

  ModalTest() {
    // The game's controls on the bottom canvas ...
    Bound("PauseButton", Vec2(1800.f, 1000.f), "Pause", "pause");
    Bound("Accept", Vec2(700.f, 800.f), "Accept", "accept");
    Bound("GetOut", Vec2(1700.f, 400.f), "GetOut", "enterExit");
    gas = &Box("Gas", Vec2(1700.f, 150.f), Vec2(200.f, 200.f)).Add<HeldButton>();
    gas->SetControl("throttle");
    field = &Box("Name", Vec2(300.f, 600.f), Vec2(400.f, 80.f)).Add<InputField>();
    // ... and the pause screen, a small box in the middle of a canvas on top.
    screensObject = &engine.CreateObject("Screens");
    screensObject->Add<Canvas>().sortOrder = 10;
    pauseScreen = &engine.CreateObject("PauseScreen", screensObject);
    // The panel covers the canvas but gets no image of its own, so outside the box it is
    // ModalPanel that has to stop a finger.
    pauseScreen->Add<UiRect>().Stretch();
    pauseScreen->Add<ModalPanel>();
    SceneObject& box = Box("Box", Vec2(960.f, 540.f), Vec2(600.f, 400.f), pauseScreen);
    // Relative to the 600 by 400 box, whose lower left corner is at (660, 340): the button's
    // centre is at (960, 540) on the canvas.
    Bound("Resume", Vec2(300.f, 200.f), "Resume", "pause", &box);
    pauseScreen->SetActive(false);
    counter.pauseScreen = pauseScreen;
  }
};

TEST_F(ModalTest, WhileItIsShownKeysAndFingersReachOnlyThePanel) {
  // W is not released in this test, so one unbroken hold has to leave the pedal and come back to
  // it.
  input->KeyDown("W");
  Frame();
  ASSERT_TRUE(gas->pressed());
  Press("Escape");
  EXPECT_EQ(Take(), "Pause ") << "Escape pauses, and the same press does not resume at once";
  ASSERT_TRUE(pauseScreen->activeSelf());
  EXPECT_EQ(events->modal(), pauseScreen);
  EXPECT_FALSE(gas->pressed()) << "the pedal behind the panel lets go of the held key";

  // Return and the tap would each reach Accept and E would reach GetOut, so an empty log covers
  // all three.
  Press("Return");
  Press("E");
  Tap(Vec2(700.f, 800.f));  // where ACCEPT shows through, outside the panel's box
  EXPECT_EQ(Take(), "") << "no call accepted, no leaving the car";
  // Held down rather than tapped, because the pointer is asked about while it is still pressed.
  Down(Vec2(700.f, 800.f));
  Frame();
  EXPECT_TRUE(events->PointerOverUi(kMousePointerId))
      << "a finger behind the panel meets the panel";
  Up(Vec2(700.f, 800.f));
  Frame();

  Press("Escape");
  EXPECT_EQ(Take(), "Resume ");
  EXPECT_FALSE(pauseScreen->activeSelf());
  EXPECT_EQ(events->modal(), nullptr);
  // Gives the pedal a frame without the panel in which to pick up the held key.
  Frame();
  EXPECT_TRUE(gas->pressed()) << "W, still down, drives the pedal again";
  Press("Return");
  Tap(Vec2(700.f, 800.f));
  EXPECT_EQ(Take(), "Accept Accept ");
}

TEST_F(ModalTest, TheFingerOnThePanelReachesItsButtons) {
  Press("Escape");
  Take();
  Tap(Vec2(960.f, 540.f));  // Resume, in the middle of the box
  EXPECT_EQ(Take(), "Resume ");
}

TEST_F(ModalTest, ATextFieldBehindThePanelLosesTheKeyboard) {
  Tap(Vec2(300.f, 600.f));
  ASSERT_TRUE(field->focused());
  pauseScreen->SetActive(true);
  Frame();
  EXPECT_FALSE(field->focused());
  // Accept on the bottom canvas answers Return, so the empty log shows that the key, freed from
  // the field, did not fall through to it.
  input->KeyDown("Return");
  Frame();
  EXPECT_EQ(Take(), "") << "Return went nowhere: it is no control of the panel's";
}

TEST_F(ModalTest, ThePanelShownLastHasTheInput) {
  SceneObject& loading = engine.CreateObject("Loading", screensObject);
  loading.Add<UiRect>().Stretch();
  loading.Add<ModalPanel>();
  pauseScreen->SetActive(true);
  Frame();
  // Loading has been active since its creation, which makes the pause screen the one shown last
  // until this off and on puts Loading ahead.
  loading.SetActive(false);
  loading.SetActive(true);  // the loading overlay over the pause screen
  Press("Escape");
  EXPECT_EQ(Take(), "") << "the pause screen's Resume is behind the loading overlay";
  // Hiding the newest panel hands the input back to the pause screen, which need not be shown
  // again.
  loading.SetActive(false);
  Press("Escape");
  EXPECT_EQ(Take(), "Resume ");
}

}  // namespace
}  // namespace pc
