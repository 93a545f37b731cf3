// The consent flow against a scripted consent service: the main path, and the errors that
// end it where they come.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/device/ConsentService.hpp"
#include "engine/ui/Button.hpp"
#include "game/consent/ConsentZavo.hpp"

namespace pc {
namespace {

// Whether some line of the log holds `part`.
bool Logged(const LogCapture& log, std::string_view part) {
  for (const LogLine& l : log.lines())
    if (l.text.find(part) != std::string::npos) return true;
  return false;
}

using Status = PrivacyOptionsRequirementStatus;

// The scene builder below runs again at each LoadScene, so `flow` and `button` point into the
// newest scene and must be read afresh after a Start. The fakes live in the fixture instead: their
// settings and counts carry over from one Start to the next. A test sets them before Start, since
// the flow consults them while it runs.
struct ConsentZavoTest : ::testing::Test {
  Engine engine;
  FakeConsentService consent;
  RecordingAdvertisingService ads;
  ConsentZavo* flow = nullptr;
  Button* button = nullptr;
  bool withButton = true;

  ConsentZavoTest() {
    engine.SetService<ConsentService>(&consent);
    engine.SetService<AdvertisingService>(&ads);
    engine.RegisterScene("Garage", [this](Scene& s) {
      SceneObject& o = s.CreateObject("ConsentFlow");
      flow = &o.Add<ConsentZavo>();
      button = nullptr;
      if (withButton) {
        button = &s.CreateObject("PrivacyOptions").Add<Button>();
        // The handler is found by its name on the flow's object, so a Click in a test takes the
        // same route into ConsentZavo as a player's press.
        button->AddHandler(o, "ShowPrivacyOptionsForm");
        flow->_privacyButton = button;
      }
    });
  }
  void Start() {
    engine.LoadScene("Garage");
    // One frame switches to the scene and the next starts its components; the fakes answer within
    // these two, so a test can check the outcome right away.
    engine.RunFrames(2, 0.02);
  }
};

TEST_F(ConsentZavoTest, TheFlowShowsTheFormThenStartsAdvertisingWhenConsentAllowsIt) {
  Start();
  EXPECT_EQ(consent.updates, 1);
  EXPECT_EQ(consent.formLoads, 1);
  EXPECT_EQ(ads.starts(), 1);
}

TEST_F(ConsentZavoTest, WithoutConsentForAdvertisingTheServiceIsNeverStarted) {
  consent.canRequestAds = false;
  Start();
  EXPECT_EQ(consent.formLoads, 1);
  EXPECT_FALSE(ads.started());
}

// Before, the button was made interactable only by its own click, which a greyed-out
// button never gets.
TEST_F(ConsentZavoTest, ThePrivacyButtonFollowsTheServiceWithoutAClickOfItsOwn) {
  Start();
  EXPECT_TRUE(button->interactable()) << "refreshed after the update and the form";
  consent.status = Status::NotRequired;
  // A second Start builds a new scene with a new button. Its state comes from the changed status
  // alone, with no click in between.
  Start();
  EXPECT_FALSE(button->interactable());
}

TEST_F(ConsentZavoTest, ASceneWithoutAPrivacyButtonRunsTheUpdateAndTheForm) {
  withButton = false;
  Start();
  EXPECT_EQ(consent.updates, 1);
  EXPECT_EQ(consent.formLoads, 1);
  EXPECT_TRUE(ads.started());
}

TEST_F(ConsentZavoTest, AnUpdateErrorStopsTheFlowBeforeAnyFormIsLoaded) {
  consent.updateError = ConsentError{7, "no consent information"};
  // The button mirrors this status, so it must be something other than Required for the greyed-out
  // check at the end to hold.
  consent.status = Status::Unknown;
  // Created before Start so that it catches the lines the flow logs on its way.
  LogCapture log;
  Start();
  EXPECT_EQ(consent.formLoads, 0);
  EXPECT_FALSE(ads.started());
  EXPECT_TRUE(Logged(log, "no consent information"));
  EXPECT_FALSE(button->interactable());
}

TEST_F(ConsentZavoTest, AFormErrorStopsTheFlowBeforeAdvertisingStarts) {
  consent.formError = ConsentError{3, "this screen has no consent form"};
  LogCapture log;
  Start();
  EXPECT_FALSE(ads.started());
  EXPECT_TRUE(Logged(log, "this screen has no consent form"));
  EXPECT_TRUE(button->interactable()) << "refreshed when the form closed, error or not";
}

TEST_F(ConsentZavoTest, ADismissedPrivacyOptionsFormWithAnErrorStillRefreshesTheButton) {
  Start();
  // A greyed-out button takes no click, so the rest of the test would mean nothing if this failed.
  ASSERT_TRUE(button->interactable());
  consent.optionsError = ConsentError{4, "a consent form is already showing"};
  consent.status = Status::NotRequired;  // what the service now says
  LogCapture log;
  EXPECT_TRUE(button->Click());
  EXPECT_EQ(consent.optionsShown, 1);
  EXPECT_TRUE(log.Contains("Showing privacy options form."));
  EXPECT_TRUE(log.Contains(
      "Error showing privacy options form with error: a consent form is already showing"));
  EXPECT_FALSE(button->interactable());
}

TEST_F(ConsentZavoTest, WithoutAConsentServiceTheButtonStaysGreyedOut) {
  // Replaces the fake set by the fixture, before the scene exists. Advertising stays registered,
  // so its not starting is down to the flow.
  engine.SetService<ConsentService>(nullptr);
  LogCapture log;
  Start();
  EXPECT_TRUE(Logged(log, "there is no consent service"));
  EXPECT_FALSE(button->interactable());
  EXPECT_FALSE(ads.started());
}

}  // namespace
}  // namespace pc
