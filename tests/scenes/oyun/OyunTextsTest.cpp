// The gameplay scene and the garage in Turkish: every label the catalogues name is found in
// the built scene, and the settings' drop-down switches the labels at once, without a scene
// change.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/Dropdown.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Keys.hpp"
#include "scenes/garage/GarageScene.hpp"
#include "scenes/oyun/OyunScene.hpp"
#include "tests/scenes/oyun/OyunSystems.hpp"

namespace pc {
namespace {

constexpr double kDt = 0.02;

struct SceneTextsTest : ::testing::Test, test::OyunSystems {
  SceneTextsTest() {
    engine.RegisterScene("Oyun", BuildOyunScene);
    engine.RegisterScene("Garage", BuildGarageScene);
  }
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
    for (const LogLine& l : log.lines())
      EXPECT_EQ(l.text.find("no label at"), std::string::npos) << l.text;
  }
};

TEST_F(SceneTextsTest, TheGaragesLabelsSwitchAtOnceWhenTheDropDownChanges) {
  LogCapture log;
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
  EXPECT_EQ(store.GetInt(keys::kLanguage, -1), 4);
}

}  // namespace
}  // namespace pc
