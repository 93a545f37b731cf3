// The gameplay scene and the garage in Turkish: every label the catalogues name is found in
// the built scene, and the settings' drop-down switches the labels at once, without a scene
// change; so do the texts the components write while playing (a unit, an effect line, the
// consent form, the daily reward's message). The intro and the level set, which have no
// settings, write theirs in the stored language.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/device/UtcClock.hpp"
#include "engine/ui/Dropdown.hpp"
#include "engine/ui/Text.hpp"
#include "game/consent/ConsentForm.hpp"
#include "game/core/Keys.hpp"
#include "game/menu/LevelSetMenu.hpp"
#include "scenes/garage/GarageScene.hpp"
#include "scenes/intro/IntroScene.hpp"
#include "scenes/menu/MenuLevelScene.hpp"
#include "scenes/menu/MenuScene.hpp"
#include "scenes/oyun/OyunScene.hpp"
#include "tests/scenes/oyun/OyunSystems.hpp"

namespace pc {
namespace {

// Each test writes language keys to the memory store, loads a scene, runs a few frames so its
// components have written their texts, and then compares what the labels show. Labels are read by
// object path through the fixture's TextAt. In the scenes with settings, the test then sets the
// language drop-down and reads again with no frame in between, so a text that waited for the next
// update would fail. The store must be filled before LoadScene, and a log capture must be alive by
// then for its lines to be checked afterwards.
constexpr double kDt = 0.02;

// GoogleTest builds a new fixture for each test, so stored keys and loaded scenes do not carry
// over from one test to the next. The constructor body runs after the OyunSystems base and the
// clock are built, so both can be used there.
struct SceneTextsTest : ::testing::Test, test::OyunSystems {
  SceneTextsTest() {
    engine.RegisterScene("Oyun", BuildOyunScene);
    engine.RegisterScene("Garage", BuildGarageScene);
    engine.RegisterScene("Intro", BuildIntroScene);
    engine.RegisterScene("Menu", BuildMenuScene);
    engine.RegisterScene(kMenuLevelScene, BuildMenuLevelScene);
    engine.SetService<UtcClock>(&clock);
  }
  FakeUtcClock clock;
  // The path may name the label itself or a parent whose child "Text" holds it; the object's own
  // Text wins. Inactive objects are found too, so closed panels can be read. A bad path gives a
  // bracketed marker, which shows up in the failed comparison.
  std::string TextAt(const std::string& path) {
    SceneObject* o = engine.FindByPathIncludingInactive(path);
    if (!o) return "(no object)";
    if (const Text* t = o->Get<Text>()) return t->text();
    if (SceneObject* c = o->FindChild("Text"))
      if (const Text* t = c->Get<Text>()) return t->text();
    return "(no text)";
  }
  Dropdown& LanguageDropdown(const std::string& canvas) {
    SceneObject* o =
        engine.FindByPathIncludingInactive(canvas + "/SettingsPanel/Window/Language/Dropdown");
    EXPECT_NE(o, nullptr);
    return *o->Get<Dropdown>();
  }
  // No label of the catalogues or of the fixed tables was missing from the scene.
  static void ExpectEveryLabelFound(const LogCapture& log) {
    // A missing label is only logged, so the check searches the captured lines for that wording;
    // changing the message in the scene code would make this pass without checking anything.
    for (const LogLine& l : log.lines())
      EXPECT_EQ(l.text.find("no label at"), std::string::npos) << l.text;
  }
};

TEST_F(SceneTextsTest, TheGaragesLabelsSwitchAtOnceWhenTheDropDownChanges) {
  LogCapture log;
  // kLanguage is left unset here, so the English expected before the switch is also the result
  // without a stored choice.
  store.SetInt(keys::kLanguageFirst, 1);
  engine.LoadScene("Garage");
  engine.RunFrames(3, kDt);
  ExpectEveryLabelFound(log);
  EXPECT_EQ(TextAt("GarageCanvas/FreeDrive"), "FREE DRIVE");
  EXPECT_EQ(TextAt("GarageCanvas/SettingsButton"), "SETTINGS");
  LanguageDropdown("GarageCanvas").SetValue(1);
  EXPECT_EQ(TextAt("GarageCanvas/FreeDrive"), "SERBEST SÜRÜŞ");
  EXPECT_EQ(TextAt("GarageCanvas/SettingsButton"), "AYARLAR");
  EXPECT_EQ(TextAt("GarageCanvas/DailyReward/Panel/Window/Day3/Day"), "GÜN 3");
  EXPECT_EQ(TextAt("GarageSideButtons/FreeCoinsButton"), "BEDAVA ALTIN");
  // Going back to 0 shows that the English texts can be restored after being overwritten,
  // including the numbered "DAY 3".
  LanguageDropdown("GarageCanvas").SetValue(0);
  EXPECT_EQ(TextAt("GarageCanvas/FreeDrive"), "FREE DRIVE");
  EXPECT_EQ(TextAt("GarageCanvas/DailyReward/Panel/Window/Day3/Day"), "DAY 3");
}

TEST_F(SceneTextsTest, TheGameplayScenesLabelsSwitchAtOnceToo) {
  LogCapture log;
  store.SetInt(keys::kLanguageFirst, 1);
  store.SetInt(keys::kStartGO, 0);
  engine.LoadScene("Oyun");
  engine.RunFrames(3, kDt);
  ExpectEveryLabelFound(log);
  EXPECT_EQ(TextAt("DispatchCanvas/CallPrompt/Accept"), "ACCEPT");
  // The drop-down sits under Screens, while the labels checked next are spread over other canvases
  // as well, so the switch has to reach the whole scene.
  LanguageDropdown("Screens").SetValue(1);
  EXPECT_EQ(TextAt("DispatchCanvas/CallPrompt/Accept"), "KABUL ET");
  EXPECT_EQ(TextAt("Screens/PauseScreen/Box/Title"), "DURDU");
  EXPECT_EQ(TextAt("Screens/FinishScreen/Box/Garage"), "GARAJ");
  EXPECT_EQ(TextAt("Canvas1/Driving/Equipment/Help/Title"), "DONANIM TUŞLARI");
  EXPECT_EQ(TextAt("MinimapCanvas/MapButton"), "HARİTA");
}

TEST_F(SceneTextsTest, AStoredIndexAboveOneLeavesTheScenesOwnTexts) {
  store.SetInt(keys::kLanguageFirst, 1);
  store.SetInt(keys::kLanguage, 4);
  engine.LoadScene("Garage");
  engine.RunFrames(3, kDt);
  EXPECT_EQ(TextAt("GarageCanvas/FreeDrive"), "FREE DRIVE");
  EXPECT_EQ(TextAt("GarageCanvas/SettingsPanel/Window/Sound/Caption"), "Sound:");
  // The default of -1 tells a lost key from a kept one: the unsupported index 4 must stay stored
  // as it is, not be reset to 0.
  EXPECT_EQ(store.GetInt(keys::kLanguage, -1), 4);
}

TEST_F(SceneTextsTest, TheGaragesComponentsWriteTurkishForIndexOneAtOnce) {
  LogCapture log;
  store.SetInt(keys::kLanguageFirst, 1);
  engine.LoadScene("Garage");
  engine.RunFrames(3, kDt);
  const std::string effect = "GarageCanvas/StatsPanel/Window/Motor/Effect";
  const std::string ready = "GarageCanvas/DailyReward/Panel/Window/Countdown";
  EXPECT_EQ(TextAt(effect), "+0% acceleration   next level: +5% acceleration");
  EXPECT_EQ(TextAt(ready), "Rewards Ready!");
  ConsentForm* form =
      engine.FindByPathIncludingInactive("GarageCanvas/Consent")->Get<ConsentForm>();
  ASSERT_NE(form, nullptr);
  // The form is opened before the switch so that a showing form has to rewrite itself. The
  // callback is empty because the test never answers.
  form->Show(ConsentForm::Mode::PrivacyOptions, keys::kConsentAgreed, [](ConsentForm::Answer) {});
  EXPECT_EQ(TextAt("GarageCanvas/ConsentPanel/Window/Title"), "PRIVACY OPTIONS");

  LanguageDropdown("GarageCanvas").SetValue(1);
  // The percent sign moves in front of the number, "+5%" becoming "+%5", so the line has to be
  // composed again from its values; swapping words would not do.
  EXPECT_EQ(TextAt(effect), "+%0 hızlanma   sonraki seviye: +%5 hızlanma");
  EXPECT_EQ(TextAt("GarageCanvas/StatsPanel/Window/MaxSpeed/Effect"),
            "+0 km/sa en yüksek hız   sonraki seviye: +5 km/sa en yüksek hız");
  EXPECT_EQ(TextAt(ready), "Ödülün Hazır!");
  EXPECT_EQ(TextAt("GarageCanvas/ConsentPanel/Window/Title"), "GİZLİLİK SEÇENEKLERİ");
  const std::string body = TextAt("GarageCanvas/ConsentPanel/Window/Body");
  // rfind with position 0 can match only at the start, so a result of 0 means the body begins with
  // this text.
  EXPECT_EQ(body.rfind("Patrol City ağ üzerinden", 0), 0u) << body;
  // This line reflects the kConsentAgreed passed to Show, so the switch must keep the form's
  // current answer.
  EXPECT_NE(body.find("\nŞu anki cevabın: kabul ediyorsun."), std::string::npos) << body;
  EXPECT_EQ(TextAt("OfficerCanvas/NamePanel/Close"), "KAPAT");

  LanguageDropdown("GarageCanvas").SetValue(0);  // and back, the form still showing
  EXPECT_EQ(TextAt(effect), "+0% acceleration   next level: +5% acceleration");
  EXPECT_EQ(TextAt("GarageCanvas/ConsentPanel/Window/Title"), "PRIVACY OPTIONS");
  // Checked last, so the captured lines cover the load and both switches.
  ExpectEveryLabelFound(log);
  for (const LogLine& l : log.lines()) EXPECT_EQ(l.text.find("no message"), std::string::npos);
}

TEST_F(SceneTextsTest, TheSpeedReadoutsTakeTheTurkishUnitAtOnce) {
  store.SetInt(keys::kLanguageFirst, 1);
  store.SetInt(keys::kStartGO, 0);
  engine.LoadScene("Oyun");
  engine.RunFrames(3, kDt);
  EXPECT_EQ(TextAt("Canvas1/Driving/Speed"), "0 km/h");
  LanguageDropdown("Screens").SetValue(1);
  // The speed is still 0, so the readout must be rewritten for the unit alone, even though its
  // number has not changed.
  EXPECT_EQ(TextAt("Canvas1/Driving/Speed"), "0 km/sa");
  EXPECT_EQ(TextAt("Canvas1/Riding/Speed"), "0 km/sa");
  EXPECT_EQ(TextAt("NewsCanvas/BreakingNew/Text"), "SON DAKİKA  -  POLİS ŞEHİRDE DEVRİYEDE");
}

// The scenes without settings write their labels and their components' texts once, in the
// stored language: Turkish for 1, their own English for 0 and for the other indices.
TEST_F(SceneTextsTest, TheIntroAndTheLevelSetWriteTheStoredLanguage) {
  struct Case {
    int language;
    const char* subtitle;
    const char* play;
    const char* mission;
    const char* kills;
    const char* speed;
  };
  // All rows run on one engine and store. Turkish comes first, so the English rows also show that
  // nothing Turkish is left over; 4 expects the same texts as 0.
  const Case cases[] = {
      {1, "POLİS  ·  İHBAR  ·  TAKİP", "GÖREV 1 OYNA", "Görev 1", "1 Tutuklama", "0 km/sa"},
      {0, "POLICE  ·  DISPATCH  ·  PURSUIT", "PLAY MISSION 1", "Mission 1", "1 Kill", "0 km/h"},
      {4, "POLICE  ·  DISPATCH  ·  PURSUIT", "PLAY MISSION 1", "Mission 1", "1 Kill", "0 km/h"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    LogCapture log;
    store.SetInt(keys::kLanguageFirst, 1);
    // These scenes have no drop-down, so the index must be stored before the first load.
    store.SetInt(keys::kLanguage, c.language);
    engine.LoadScene("Intro");
    engine.RunFrames(2, kDt);
    EXPECT_EQ(TextAt("IntroCanvas/Intro/Subtitle"), c.subtitle);
    engine.LoadScene("Menu");
    engine.RunFrames(2, kDt);
    EXPECT_EQ(TextAt("MenuCanvas/PlayButton"), c.play);
    // Set before the level scene loads, which is expected to show mission 1. In the first pass the
    // menu's button has already shown 1 without this key.
    store.SetInt(keys::kLevelSec, 1);
    engine.LoadScene(kMenuLevelScene);
    engine.RunFrames(3, kDt);
    EXPECT_EQ(TextAt("LevelCanvas/levelBelirt"), c.mission);
    EXPECT_EQ(TextAt("LevelCanvas/KillPlate/killedEnemy"), c.kills);
    EXPECT_EQ(TextAt("LevelCanvas/Driving/Speed"), c.speed);
    ExpectEveryLabelFound(log);
  }
}

}  // namespace
}  // namespace pc
