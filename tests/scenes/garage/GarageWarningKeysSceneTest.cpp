// The garage's consent form and its no-connection banner as the garage builds them, answered
// from the keyboard and a game controller alone, on the game's own consent service and a
// device that can go offline.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Platform.hpp"
#include "engine/device/ConsentService.hpp"
#include "engine/device/LinkOpener.hpp"
#include "engine/device/NetworkReachability.hpp"
#include "engine/device/NetworkWatch.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/store/PersistentStore.hpp"
#include "engine/systems/InstallSystems.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Text.hpp"
#include "game/consent/LocalConsentService.hpp"
#include "game/core/Keys.hpp"
#include "scenes/garage/GarageScene.hpp"
#include "tests/scenes/kit/UiTestSupport.hpp"

namespace pc {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr const char* kForm = "GarageCanvas/ConsentPanel";
constexpr const char* kBanner = "GarageConnectivity/Connectivity/Warning";

// Gives the layout a fixed 1920 x 1080 screen, so no real window is needed.
struct Screen final : ScreenInfo {
  Vec2 size{1920.f, 1080.f};
  Vec2 ScreenSize() const override { return size; }
};

struct GarageWarningKeysTest : ::testing::Test {
  Screen screen;
  MemoryStore store;
  FakeLinkOpener links;
  // True here means the form is asked for; a test that wants the garage without it calls
  // rules.Set(false) before Open().
  FakeConsentRules rules{true};
  FakeNetworkReachability network;
  // Holds on to the network above, so it must be declared after it.
  NetworkWatch watch{network};  // answers at once
  RecordingAdvertisingService ads;
  Engine engine;
  // Declared after the engine it is installed on, so it is destroyed before it.
  EngineSystemSet systems = InstallEngineSystems(engine, {.systems = kInputSystem | kEventSystem});
  std::unique_ptr<InputSystem>& input = systems.input;
  LocalConsentService consent{engine, rules};
  // Whether the controller has been announced yet; PressButton sends the device-added event once
  // per test.
  bool plugged = false;

  // The services are registered as pointers to this fixture's members and have to be in place
  // before Open() builds the garage. "Oyun" gets an almost empty scene, so a load of it would work
  // without building the real gameplay.
  GarageWarningKeysTest() {
    engine.SetService<ScreenInfo>(&screen);
    engine.SetService<LinkOpener>(&links);
    engine.SetService<NetworkWatch>(&watch);
    engine.SetService<ConsentService>(&consent);
    engine.SetService<AdvertisingService>(&ads);
    engine.SetStore(&store);
    engine.RegisterScene("Garage", BuildGarageScene);
    engine.RegisterScene("Oyun", [](Scene& s) { s.CreateObject("GameplayStandIn"); });
    store.SetInt(keys::kIlkDefaCoin, 1);  // a returning player
  }
  // A second call loads the garage anew on the same store and services, which is how a test plays
  // the next start.
  void Open() {
    engine.LoadScene("Garage");
    Frames(3);
  }
  void Frames(int n) { engine.RunFrames(n, kFrame); }
  // Finds inactive objects too, since a closed form or banner still has to be looked up. Throwing
  // names the missing path in the failure, where a null reference would only crash.
  SceneObject& At(const std::string& path) const {
    SceneObject* o = engine.FindByPathIncludingInactive(path);
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
  }
  bool shown(const std::string& path) const { return At(path).activeInHierarchy(); }
  // Down and up get a frame each, so the garage sees a whole press and the next call begins from a
  // released key.
  void PressKey(const char* key) {
    input->KeyDown(key);
    Frames(1);
    input->KeyUp(key);
    Frames(1);
  }
  void PressButton(SDL_GameControllerButton button) {
    if (!plugged) test::ControllerEvent(*input, SDL_CONTROLLERDEVICEADDED, 0);
    plugged = true;
    test::ControllerEvent(*input, SDL_CONTROLLERBUTTONDOWN, button);
    Frames(1);
    test::ControllerEvent(*input, SDL_CONTROLLERBUTTONUP, button);
    Frames(1);
  }
  // Reads 0 while no answer is stored.
  int answer() const { return store.GetInt(keys::kConsentAnswer, 0); }
  // Stays 0 until a mode is chosen, so the tests use it to notice input that leaked through to the
  // garage.
  int mode() const { return store.GetInt(keys::kStartGO, 0); }
};

TEST_F(GarageWarningKeysTest, TheKeyboardAnswersTheConsentFormAndThePrivacyOptions) {
  Open();
  ASSERT_TRUE(shown(kForm)) << "a first run asks";
  PressKey("1");
  EXPECT_EQ(mode(), 0) << "nothing behind the form takes a key";
  PressKey("Backspace");
  EXPECT_FALSE(shown(kForm));
  EXPECT_EQ(answer(), keys::kConsentDeclined);
  EXPECT_EQ(ads.starts(), 0);

  // The privacy options from the settings, by keys too: BACK keeps the answer, Enter agrees.
  PressKey("O");
  PressKey("I");
  ASSERT_TRUE(shown(kForm)) << "the privacy options show the form again";
  PressKey("Escape");
  EXPECT_FALSE(shown(kForm));
  EXPECT_EQ(answer(), keys::kConsentDeclined) << "BACK keeps the answer";
  // No second O is needed: BACK closed only the form, and the settings it was opened from still
  // take the key.
  PressKey("I");
  ASSERT_TRUE(shown(kForm));
  PressKey("Return");
  EXPECT_FALSE(shown(kForm));
  EXPECT_EQ(answer(), keys::kConsentAgreed);
  EXPECT_EQ(ads.starts(), 0) << "the flow starts the advertising service, at a garage's start";
  // Loading the garage again stands for the next start: the stored answer keeps the form shut and
  // takes the advertising starts from 0 to 1.
  Open();
  EXPECT_FALSE(shown(kForm)) << "answered: not asked again";
  EXPECT_EQ(ads.starts(), 1) << "agreed: the next start starts it";
}

TEST_F(GarageWarningKeysTest, AControllerAnswersTheConsentForm) {
  Open();
  ASSERT_TRUE(shown(kForm));
  PressButton(SDL_CONTROLLER_BUTTON_X);
  EXPECT_EQ(mode(), 0) << "nothing behind the form takes a button";
  PressButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  EXPECT_FALSE(shown(kForm));
  EXPECT_EQ(answer(), keys::kConsentDeclined);
  PressButton(SDL_CONTROLLER_BUTTON_BACK);  // the settings
  PressButton(SDL_CONTROLLER_BUTTON_B);     // the privacy options
  ASSERT_TRUE(shown(kForm));
  PressButton(SDL_CONTROLLER_BUTTON_A);
  EXPECT_FALSE(shown(kForm));
  EXPECT_EQ(answer(), keys::kConsentAgreed);
}

TEST_F(GarageWarningKeysTest, DeleteAndTheGuideButtonPutTheWarningAwayAndNothingElse) {
  rules.Set(false);  // no form in the way
  // Set before Open(), so the garage is already offline when it is built.
  network.Set(false);
  Open();
  ASSERT_TRUE(shown(kBanner)) << "offline at the start";
  // A copy taken before the key, to compare with afterwards: a Delete that reached the garage and
  // changed the car would change this name.
  const std::string car = At("GarageCanvas/CarName").Get<Text>()->text();
  PressKey("Delete");
  EXPECT_FALSE(shown(kBanner)) << "put away by its key";
  EXPECT_EQ(mode(), 0);
  EXPECT_EQ(At("GarageCanvas/CarName").Get<Text>()->text(), car) << "the garage took no key";

  // Back online and gone again: the warning returns within a check, and the guide button
  // puts it away.
  network.Set(true);
  // 5.2 s at 60 frames a second is about 312 frames. The time online has to be long enough for a
  // check to notice it, or going offline again would be no change and the dismissed banner would
  // stay away.
  Frames(static_cast<int>(5.2 / kFrame));
  network.Set(false);
  Frames(static_cast<int>(5.2 / kFrame));
  ASSERT_TRUE(shown(kBanner));
  PressButton(SDL_CONTROLLER_BUTTON_GUIDE);
  EXPECT_FALSE(shown(kBanner));
  EXPECT_EQ(mode(), 0);
}

}  // namespace
}  // namespace pc
