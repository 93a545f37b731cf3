// The game's own consent service with its form, on a real SQLite save: the first run asks,
// the answer is kept across runs, the privacy options change it, and the flow's errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/store/SqliteStore.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/consent/ConsentForm.hpp"
#include "game/consent/ConsentZavo.hpp"
#include "game/consent/LocalConsentService.hpp"
#include "game/core/Keys.hpp"
#include "tests/support/TempRoot.hpp"

namespace pc {
namespace {

// Whether some line of the log holds `part`.
bool Logged(const LogCapture& log, std::string_view part) {
  for (const LogLine& l : log.lines())
    if (l.text.find(part) != std::string::npos) return true;
  return false;
}

// One directory per test, named after it, so tests do not see each other's saves. What an earlier
// run left is removed first, because a kept answer would stop the first-run form from showing. The
// name comes from the running test, so call this only while a test is running.
std::filesystem::path FreshDir() {
  const auto dir =
      test::TempRoot() /
      ("consent-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// Members are built in the order written, and that order matters: `dir` must exist before the
// store opens a file in it, and `engine` and `rules` before the service that is given both. The
// service and the store outlive each scene, as only Run replaces the store.
struct LocalConsentTest : ::testing::Test {
  std::filesystem::path dir = FreshDir();
  std::unique_ptr<SqliteStore> store = SqliteStore::Open(dir / "save.db");
  Engine engine;
  FakeConsentRules rules{true};
  LocalConsentService consent{engine, rules};
  RecordingAdvertisingService ads;
  ConsentForm* form = nullptr;
  SceneObject* panel = nullptr;
  Button* privacyButton = nullptr;
  bool withForm = true;

  LocalConsentTest() {
    engine.SetStore(store.get());
    engine.SetService<ConsentService>(&consent);
    engine.SetService<AdvertisingService>(&ads);
    engine.RegisterScene("Garage", [this](Scene& s) {
      SceneObject& flow = s.CreateObject("ConsentFlow");
      ConsentZavo& z = flow.Add<ConsentZavo>();
      privacyButton = &s.CreateObject("PrivacyOptions").Add<Button>();
      privacyButton->AddHandler(flow, "ShowPrivacyOptionsForm");
      z._privacyButton = privacyButton;
      // The builder runs again for each Run, and the old pointers belonged to the scene before.
      // With `withForm` false they stay null, so such a test must not call Answer or Title or look
      // at the panel.
      form = nullptr;
      panel = nullptr;
      if (!withForm) return;
      SceneObject& o = s.CreateObject("Consent");
      form = &o.Add<ConsentForm>();
      panel = &s.CreateObject("ConsentPanel");
      form->panel = panel;
      form->title = &s.CreateObject("Title", panel).Add<Text>();
      form->body = &s.CreateObject("Body", panel).Add<Text>();
      form->backButton = &s.CreateObject("Back", panel);
      // The panel starts hidden, so a test that finds it active knows that the form opened it.
      panel->SetActive(false);
    });
  }
  // A new run of the game on the same save.
  void Run() {
    // The old store is closed before the same file is opened again, so what the new run sees has
    // come from disk. The engine holds a plain pointer to the store, so it needs the new one
    // before the next frame.
    store.reset();
    store = SqliteStore::Open(dir / "save.db");
    engine.SetStore(store.get());
    engine.LoadScene("Garage");
    engine.RunFrames(2, 0.02);
  }
  // Calls the form's handler by name, as its buttons would. A failed ASSERT in here leaves this
  // helper only; the test itself goes on.
  void Answer(const char* handler) { ASSERT_TRUE(form->Invoke(handler)); }
  std::string Title() const { return form->title->text(); }
};

TEST_F(LocalConsentTest, TheFirstRunAsksAndAdvertisingStartsOnlyOnceThePlayerAgrees) {
  Run();
  ASSERT_TRUE(panel->activeSelf());
  EXPECT_EQ(Title(), form->texts.consentTitle);
  EXPECT_FALSE(form->backButton->activeSelf()) << "the first answer cannot be put off";
  // Back exists as a handler even while its button is hidden, so the form itself has to refuse it:
  // the panel stays open and no answer is taken.
  Answer("Back");
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FALSE(ads.started());
  Answer("Agree");
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(ads.starts(), 1);
  EXPECT_EQ(store->GetInt(keys::kConsentAnswer, 0), keys::kConsentAgreed);
  EXPECT_FALSE(store->HasUnsavedChanges()) << "saved at once";
  EXPECT_TRUE(privacyButton->interactable());

  Run();
  EXPECT_FALSE(panel->activeSelf()) << "answered once, not asked again";
  // The recorder belongs to the fixture and counts across runs: one start after Agree, one more in
  // the second run.
  EXPECT_EQ(ads.starts(), 2) << "started again at the scene's start, without a form";
}

TEST_F(LocalConsentTest, ADeclineIsKeptAndAdvertisingNeverStarts) {
  Run();
  Answer("Decline");
  Run();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(store->GetInt(keys::kConsentAnswer, 0), keys::kConsentDeclined);
  EXPECT_FALSE(ads.started());
}

TEST_F(LocalConsentTest, ThePrivacyOptionsShowTheAnswerAndBackKeepsIt) {
  Run();
  Answer("Decline");
  ASSERT_TRUE(privacyButton->Click());
  ASSERT_TRUE(panel->activeSelf());
  EXPECT_EQ(Title(), form->texts.optionsTitle);
  EXPECT_NE(form->body->text().find(form->texts.declinedNow), std::string::npos);
  EXPECT_TRUE(form->backButton->activeSelf());
  Answer("Back");
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(store->GetInt(keys::kConsentAnswer, 0), keys::kConsentDeclined);
  EXPECT_TRUE(privacyButton->interactable()) << "usable again after the form closed";

  // Opens the options a second time, now to change the stored answer from declined to agreed; the
  // Run below then finds the new answer in the save.
  privacyButton->Click();
  Answer("Agree");
  EXPECT_EQ(store->GetInt(keys::kConsentAnswer, 0), keys::kConsentAgreed);
  Run();
  EXPECT_TRUE(ads.started());
}

TEST_F(LocalConsentTest, WhereNoConsentIsRequiredNoFormShowsAndAdvertisingMayStart) {
  rules.Set(false);
  Run();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(ads.started());
  // Nothing is stored when nobody was asked, so the save does not claim an answer the player never
  // gave.
  EXPECT_FALSE(store->HasKey(keys::kConsentAnswer));
  EXPECT_TRUE(privacyButton->interactable()) << "the options can still be reviewed";
}

TEST_F(LocalConsentTest, AStoredAnswerTheGameDoesNotKnowIsAskedAgain) {
  store->SetInt(keys::kConsentAnswer, 9);
  // Run drops this store and reads the file again, so the odd value has to be on disk first.
  store->Save();
  LogCapture log;
  Run();
  EXPECT_TRUE(Logged(log, "The stored consent answer is not one the game knows"));
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FALSE(ads.started());
}

TEST_F(LocalConsentTest, TheFormsErrorsAreReportedAndEndTheFlow) {
  // Two layers of optional: the outer one is empty until the callback has run, the inner one is
  // empty when it reported success. `code` gives 0 for both, so a non-zero code means that an
  // error was really reported.
  std::optional<ConsentResult> heard;
  auto record = [&heard](const ConsentResult& r) { heard = r; };
  auto code = [&heard] { return heard && *heard ? (*heard)->code : 0; };

  consent.LoadAndShowConsentFormIfRequired(record);
  EXPECT_EQ(code(), LocalConsentService::kNotUpdated) << "asked before the update";
  consent.ShowPrivacyOptionsForm(record);
  EXPECT_EQ(code(), LocalConsentService::kNotUpdated);

  Run();  // the flow shows the first-run form
  ASSERT_TRUE(panel->activeSelf());
  LogCapture log;
  // The first-run form is still open, so this second request is turned down with an error and the
  // open form stays usable, as the Agree below shows.
  ASSERT_TRUE(privacyButton->Click());
  EXPECT_TRUE(log.Contains(
      "Error showing privacy options form with error: a consent form is already showing"));
  Answer("Agree");

  // Read by the scene builder, so it takes effect at the next Run. The update still succeeds
  // there, which leaves the lack of a form as the error.
  withForm = false;
  heard.reset();
  Run();
  consent.ShowPrivacyOptionsForm(record);
  EXPECT_EQ(code(), LocalConsentService::kNoForm);

  engine.SetStore(nullptr);
  consent.RequestConsentInfoUpdate({}, record);
  EXPECT_EQ(code(), LocalConsentService::kNoStore);
}

TEST_F(LocalConsentTest, AFormWhoseSceneEndsUnansweredLeavesTheQuestionOpen) {
  Run();
  ASSERT_TRUE(panel->activeSelf());
  // The open form goes away with its scene. That counts neither as agreeing nor as declining, so
  // no key is written and the new scene asks again.
  Run();  // the scene is loaded again before any answer
  EXPECT_TRUE(panel->activeSelf()) << "asked again";
  EXPECT_FALSE(store->HasKey(keys::kConsentAnswer));
  EXPECT_FALSE(ads.started());
}

}  // namespace
}  // namespace pc
