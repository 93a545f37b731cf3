// The text writers and the first run's language over a real SQLite save and the real
// widgets: the device language picks the stored index once, the garage's and the gameplay
// scene's labels follow "Language" at once through the settings' drop-down, other indices
// leave the scene's own texts, and the older toggle and finish panel keep to "dilSec".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/device/SystemLanguage.hpp"
#include "engine/store/SqliteStore.hpp"
#include "engine/systems/InstallSystems.hpp"
#include "engine/ui/Dropdown.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Keys.hpp"
#include "game/menu/CatalogueLabels.hpp"
#include "game/menu/ChangeLanguage.hpp"
#include "game/menu/Language.hpp"
#include "game/menu/LanguageOyun.hpp"
#include "game/menu/LanguageZavo.hpp"
#include "game/menu/LanguageZavo2.hpp"
#include "game/menu/SettingsManager.hpp"
#include "game/menu/TextCatalogue.hpp"
#include "tests/support/TempRoot.hpp"

namespace pc {
namespace {

constexpr double kDt = 0.02;

// Gives the running test an empty directory named after it, wiping what an earlier run left. It
// asks GoogleTest for the current test, so it must be called while one runs; a fixture's member
// initialisers qualify, since the fixture is built for each test.
std::filesystem::path FreshDir() {
  const auto dir =
      test::TempRoot() /
      ("language-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// The region is ignored for most of these languages, but for Chinese the script or region decides:
// Hans, CN or nothing gives 14, while Hant, TW or HK gives 15. Case and the separator do not
// matter, as "zh-hant-tw" shows. A language without an index, an empty locale and "C" fall back to
// 0.
TEST(LanguageIndexTest, DeviceLanguagesMapToTheirIndices) {
  const struct {
    const char* locale;
    int index;
  } cases[] = {
      {"en", 0},          {"en_GB", 0},  {"tr_TR", 1},    {"tr", 1},
      {"fr_FR", 2},       {"it", 3},     {"de_CH", 4},    {"de", 4},
      {"es_419", 5},      {"ar_EG", 6},  {"nl_BE", 7},    {"ja_JP", 8},
      {"ko", 9},          {"pl", 10},    {"pt_BR", 11},   {"ru", 13},
      {"zh_Hans_CN", 14}, {"zh_CN", 14}, {"zh", 14},      {"zh_Hant_TW", 15},
      {"zh_TW", 15},      {"zh_HK", 15}, {"zh_Hant", 15}, {"zh-hant-tw", 15},
      {"uk_UA", 16},      {"sv_SE", 0},  {"", 0},         {"C", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(LanguageIndexOf(c.locale), c.index) << c.locale;
  // Index 12 lies in the middle of the range, yet none of these locales may lead to it.
  for (const auto& c : cases) EXPECT_NE(LanguageIndexOf(c.locale), 12) << c.locale;
}

// A garage and a gameplay scene as their builders make them: the first run's language, the
// text writer with a few of its fields and one catalogue label, and the settings.
struct LanguageScenes : ::testing::Test {
  // The order of these members matters: the store is opened inside the directory, and the engine
  // keeps the address of the store, so the store comes first and is destroyed later.
  std::filesystem::path dir = FreshDir();
  std::unique_ptr<SqliteStore> store = SqliteStore::Open(dir / "save.db");
  FakeSystemLanguage device;
  Engine engine;
  EngineSystemSet systems = InstallEngineSystems(engine, {.systems = kAudioSystem});
  Text* play = nullptr;      // m4 in the garage
  Text* settings = nullptr;  // m15 / m9
  Text* day14 = nullptr;     // m43
  Text* extra = nullptr;     // a catalogue label
  Dropdown* dropdown = nullptr;

  LanguageScenes() {
    engine.SetStore(store.get());
    engine.SetService<SystemLanguage>(&device);
    engine.RegisterScene("Garage", [this](Scene& s) {
      Common(s);
      s.CreateObject("First").Add<ChangeLanguage>();
      auto& w = s.CreateObject("Texts").Add<LanguageZavo>();
      // The numbers are slots in the writer's own table. The same label sits in slot 15 here and
      // in slot 9 of the gameplay writer, and the two tables may word it differently.
      w.m[4] = play;
      w.m[15] = settings;
      w.m[43] = day14;
      // A catalogue label carries its own pair of texts, English and then Turkish, instead of
      // taking them from a numbered slot.
      w.catalogueLabels = {{extra, "CREDITS", "YAPIMCILAR"}};
    });
    engine.RegisterScene("Oyun", [this](Scene& s) {
      Common(s);
      auto& w = s.CreateObject("Texts").Add<LanguageZavo2>();
      w.m[9] = settings;
      w.m[42] = day14;
      w.catalogueLabels = {{extra, "GARAGE", "GARAJ"}};
    });
  }
  // Both scenes share these widgets, and each load points the members at the newest ones. The
  // "scene ..." texts appear in no language table entry tested here, so a label that still reads
  // so was left alone.
  void Common(Scene& s) {
    play = &s.CreateObject("Play").Add<Text>("scene play");
    settings = &s.CreateObject("SettingsLabel").Add<Text>("scene settings");
    day14 = &s.CreateObject("Day14").Add<Text>("scene day");
    extra = &s.CreateObject("Extra").Add<Text>("scene extra");
    dropdown = &s.CreateObject("Language").Add<Dropdown>();
    // The position in the list is the stored index: 0 for English, 1 for Turkish.
    dropdown->SetOptions({"English", "Türkçe"});
    s.CreateObject("Settings").Add<SettingsManager>().languageDropdown = dropdown;
  }
  // The first frame switches the scene and the second starts its components, which is when the
  // labels get their texts.
  void Open(const char* scene = "Garage") {
    engine.LoadScene(scene);
    engine.RunFrames(2, kDt);
  }
  // Stands for quitting and starting the game again. The old store is closed before the same file
  // is opened, and the engine must be given the new address before another frame runs, because the
  // old one is no longer valid.
  void Restart() {
    store.reset();
    store = SqliteStore::Open(dir / "save.db");
    engine.SetStore(store.get());
  }
};

TEST_F(LanguageScenes, TheFirstRunOnAnEnglishOrTurkishDeviceStoresItsIndexAndWritesItsTexts) {
  const struct {
    const char* device;
    int index;
    const char* play;
    const char* day;
    const char* extra;
  } cases[] = {{"en_US", 0, "PLAY", "DAY 14", "CREDITS"},
               {"tr_TR", 1, "OYNA", "GÜN 14", "YAPIMCILAR"}};
  for (const auto& c : cases) {
    // Removing both keys makes each round a first run; otherwise the Turkish round would find the
    // index 0 left by the English one.
    store->DeleteKey(keys::kLanguage);
    store->DeleteKey(keys::kLanguageFirst);
    ASSERT_TRUE(device.Set(c.device));
    Open();
    EXPECT_EQ(store->GetInt(keys::kLanguage, -1), c.index) << c.device;
    EXPECT_EQ(store->GetInt(keys::kLanguageFirst, 0), 1) << c.device;
    EXPECT_EQ(play->text(), c.play) << c.device;
    EXPECT_EQ(day14->text(), c.day) << c.device;
    EXPECT_EQ(extra->text(), c.extra) << c.device;
    // Saved: the next run finds it.
    Restart();
    // Reads through a newly opened store, so the index has to come from the file and not from
    // memory.
    EXPECT_EQ(store->GetInt(keys::kLanguage, -1), c.index) << c.device;
  }
}

TEST_F(LanguageScenes, AGermanDeviceStoresFourAndEveryLabelKeepsTheScenesText) {
  ASSERT_TRUE(device.Set("de_DE"));
  // Must be in place before the scene opens, as the line looked for below is logged during the
  // opening.
  LogCapture log;
  Open();
  EXPECT_EQ(store->GetInt(keys::kLanguage, -1), 4);
  EXPECT_EQ(play->text(), "scene play");
  EXPECT_EQ(settings->text(), "scene settings");
  EXPECT_EQ(extra->text(), "scene extra");
  bool logged = false;
  for (const LogLine& l : log.lines()) logged |= l.text == "Dil Güncelleniyor: 4";
  EXPECT_TRUE(logged);
  // The gameplay scene's writer leaves them too, for every index above 1.
  for (int index : {2, 12, 16}) {
    // Written straight to the store, since no device language gives 12. The gameplay scene has no
    // first-run component here, so just the writer and the settings see the value, and neither may
    // replace it.
    store->SetInt(keys::kLanguage, index);
    Open("Oyun");
    EXPECT_EQ(settings->text(), "scene settings") << index;
    EXPECT_EQ(day14->text(), "scene day") << index;
    EXPECT_EQ(store->GetInt(keys::kLanguage, -1), index) << "kept as stored";
  }
}

TEST_F(LanguageScenes, ALaterRunKeepsTheStoredIndexWhenTheDeviceLanguageChanged) {
  ASSERT_TRUE(device.Set("tr"));
  Open();
  Restart();
  // The first run stored 1 for Turkish. The English device must not be consulted again, so the
  // label still reads "OYNA".
  ASSERT_TRUE(device.Set("en"));
  Open();
  EXPECT_EQ(store->GetInt(keys::kLanguage, -1), 1);
  EXPECT_EQ(play->text(), "OYNA");
}

TEST_F(LanguageScenes, TheDropDownSwitchesTheLabelsAtOnceInBothScenes) {
  Open();
  // Settles the starting language first: were the scene already Turkish, choosing 1 below would
  // prove nothing.
  ASSERT_EQ(play->text(), "PLAY");
  dropdown->SetValue(1);  // as a choice from its list
  // No frame runs after the choice, so the labels must change inside SetValue itself.
  EXPECT_EQ(play->text(), "OYNA");
  EXPECT_EQ(settings->text(), "AYARLAR");
  EXPECT_EQ(extra->text(), "YAPIMCILAR");
  dropdown->SetValue(0);
  EXPECT_EQ(settings->text(), "SETTINGS");
  EXPECT_EQ(extra->text(), "CREDITS");

  // The drop-down was left at 0, so this scene opens in English. Its own table writes "Settings"
  // where the garage has "SETTINGS".
  Open("Oyun");
  EXPECT_EQ(settings->text(), "Settings");
  dropdown->SetValue(1);
  EXPECT_EQ(settings->text(), "Ayarlar");
  // The label is named for its garage text, but here it hangs on slot 42 of the gameplay writer,
  // which holds other words.
  EXPECT_EQ(day14->text(), "TUTUKLANDI");
  EXPECT_EQ(extra->text(), "GARAJ");
}

// Goes through the tables of all four writers. Field numbers count from 1 up to and including
// kFields; an entry outside that range would name a field its writer does not have, and an empty
// text would blank a label in one language.
TEST(FieldTablesTest, EveryWrittenFieldHasBothTextsAndLiesInItsWriter) {
  const struct {
    const std::vector<FieldTexts>* table;
    int fields;
  } writers[] = {{&LanguageZavo::Table(), LanguageZavo::kFields},
                 {&LanguageZavo2::Table(), LanguageZavo2::kFields},
                 {&Language::Table(), Language::kFields},
                 {&LanguageOyun::Table(), LanguageOyun::kFields}};
  for (const auto& w : writers)
    for (const FieldTexts& f : *w.table) {
      EXPECT_GE(f.field, 1);
      EXPECT_LE(f.field, w.fields);
      EXPECT_FALSE(f.english.empty()) << f.field;
      EXPECT_FALSE(f.turkish.empty()) << f.field;
    }
}

// The older toggle and the finish panel over "dilSec".
struct ToggleTest : ::testing::Test {
  std::filesystem::path dir = FreshDir();
  std::unique_ptr<SqliteStore> store = SqliteStore::Open(dir / "save.db");
  Engine engine;
  Language* toggle = nullptr;
  Text* play = nullptr;
  Text* title = nullptr;
  SceneObject* en = nullptr;
  SceneObject* tr = nullptr;
  // Read by the builder when the scene loads, so a test has to change it before Open.
  float sceneLang = 1.f;

  ToggleTest() {
    engine.SetStore(store.get());
    engine.RegisterScene("Menu", [this](Scene& s) {
      play = &s.CreateObject("Play").Add<Text>("scene play");
      en = &s.CreateObject("EN");
      tr = &s.CreateObject("TR");
      toggle = &s.CreateObject("Toggle").Add<Language>();
      // Set after the component is added but before its start, which runs in the next frame and
      // may act on it.
      toggle->lang = sceneLang;
      toggle->text[1] = play;
      toggle->EN = en;
      toggle->TR = tr;
      title = &s.CreateObject("Title").Add<Text>("scene title");
      // The finish panel is a separate component with no link to the toggle; what they share is
      // the stored choice.
      s.CreateObject("Finish").Add<LanguageOyun>().text[1] = title;
    });
  }
  void Open() {
    engine.LoadScene("Menu");
    engine.RunFrames(2, kDt);
  }
};

// The lang field holds the language to apply next, not the one on show. Starting at 1, it applies
// Turkish, stores 1 and turns to 0; the first press then applies English and stores 2, and the
// second returns to Turkish and 1. These stored values differ from the "Language" key, where 0 is
// English and 1 is Turkish.
TEST_F(ToggleTest, EachPressAppliesTheOtherLanguageAndTwoPressesComeBack) {
  Open();  // "dilSec" absent: the scene's 1 applies Turkish
  EXPECT_EQ(play->text(), "OYNA");
  EXPECT_EQ(store->GetInt(keys::kDilSec, 0), 1);
  EXPECT_FALSE(en->activeSelf());
  EXPECT_TRUE(tr->activeSelf());
  EXPECT_EQ(toggle->lang, 0.f);
  toggle->languageChange();
  EXPECT_EQ(play->text(), "PLAY");
  EXPECT_EQ(store->GetInt(keys::kDilSec, 0), 2);
  EXPECT_TRUE(en->activeSelf());
  EXPECT_FALSE(tr->activeSelf());
  toggle->languageChange();
  EXPECT_EQ(play->text(), "OYNA");
  EXPECT_EQ(store->GetInt(keys::kDilSec, 0), 1);
  // The default of -1 can come back just when the key is absent.
  EXPECT_EQ(store->GetInt(keys::kLanguage, -1), -1) << "the other key is never touched";
}

TEST_F(ToggleTest, TheStoredChoiceOverridesTheScenesValueAndTheFinishPanelFollowsIt) {
  // The scene's own value is still 1, which would give Turkish, so "PLAY" shows that the stored 2
  // won.
  store->SetInt(keys::kDilSec, 2);
  Open();
  EXPECT_EQ(play->text(), "PLAY");
  EXPECT_EQ(title->text(), "SUCCESS");
  store->SetInt(keys::kDilSec, 1);
  Open();
  EXPECT_EQ(play->text(), "OYNA");
  EXPECT_EQ(title->text(), "BRAVO");
}

TEST_F(ToggleTest, WithoutAChoiceTheFinishPanelWritesNothingAndAnOddSceneValueNothingEither) {
  // Neither 0 nor 1, so the toggle has no language to apply and stores none, which in turn leaves
  // the finish panel without a choice to follow.
  sceneLang = 5.f;
  Open();
  EXPECT_EQ(play->text(), "scene play");
  EXPECT_EQ(title->text(), "scene title");
  EXPECT_FALSE(store->HasKey(keys::kDilSec));
}

// The result joins the keys of both catalogues. A has both texts, B lacks Turkish and shows "EXIT"
// in both languages, and C lacks English and shows "KAL" in both. Each gap adds one problem that
// names the file without the key.
TEST(TextCatalogueTest, AKeyMissingFromOneCatalogueIsNamedAndTheOtherTextStandsIn) {
  const nlohmann::json en = {{"Garage", {{"A", "PLAY"}, {"B", "EXIT"}}}};
  const nlohmann::json tr = {{"Garage", {{"A", "OYNA"}, {"C", "KAL"}}}};
  std::vector<std::string> problems;
  const auto entries = CatalogueEntries(en, tr, "Garage", problems);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].turkish, "OYNA");
  EXPECT_EQ(entries[1].path, "B");
  EXPECT_EQ(entries[1].turkish, "EXIT");
  EXPECT_EQ(entries[2].english, "KAL");
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("lang/tr.json: Garage: 'B' is missing"), std::string::npos)
      << problems[0];
  EXPECT_NE(problems[1].find("lang/en.json: Garage: 'C' is missing"), std::string::npos)
      << problems[1];
}

TEST(TextCatalogueTest, BadShapesAreProblemsNotCrashes) {
  std::vector<std::string> problems;
  EXPECT_TRUE(
      CatalogueEntries(nlohmann::json::array(), nlohmann::json::object(), "Garage", problems)
          .empty());
  EXPECT_TRUE(
      CatalogueEntries({{"Garage", 3}}, {{"Garage", {{"A", 7}}}}, "Garage", problems).empty());
  // Both calls add to the same list, two problems each, so the function must append and not clear
  // it first.
  EXPECT_EQ(problems.size(), 4u);  // not an object, no "Garage", 3, 7
}

// Works on the catalogues in the source tree, so a key added to one language alone fails here.
TEST(TextCatalogueTest, TheGamesCataloguesHoldTheSameKeysAndTurkishTexts) {
  const std::filesystem::path data = std::filesystem::path(PC_SOURCE_DIR) / "data";
  EXPECT_TRUE(CheckTextCatalogues(data).empty());
  // Kept outside the loop to gather the problems of both scenes for the check at the end.
  std::vector<std::string> problems;
  for (const char* scene : {"Garage", "Oyun"}) {
    const auto en = nlohmann::json::parse(std::ifstream(data / kEnglishCatalogue));
    const auto tr = nlohmann::json::parse(std::ifstream(data / kTurkishCatalogue));
    for (const CatalogueEntry& e : CatalogueEntries(en, tr, scene, problems))
      EXPECT_FALSE(e.turkish.empty()) << e.path;
  }
  EXPECT_TRUE(problems.empty());
}

TEST(TextCatalogueTest, AMissingCatalogueIsAProblemNamingTheFile) {
  const auto dir = FreshDir();
  const auto problems = CheckTextCatalogues(dir);
  // One problem for each of the two catalogues, the English one first; the empty directory holds
  // neither.
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("en.json is missing"), std::string::npos) << problems[0];
}

}  // namespace
}  // namespace pc
