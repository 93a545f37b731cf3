// The settings panel as the garage and the gameplay scene carry it: a real SQLite save, the
// real audio system (silent output) and the real widgets.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include "engine/audio/AudioListener.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/store/SqliteStore.hpp"
#include "engine/systems/InstallSystems.hpp"
#include "engine/ui/Dropdown.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Keys.hpp"
#include "game/menu/LanguageTexts.hpp"
#include "game/menu/SettingsManager.hpp"
#include "tests/support/TempRoot.hpp"

namespace pc {
namespace {

// Whether some line of the log holds `part`.
bool Logged(const LogCapture& log, std::string_view part) {
  // Matches a part of the line, so the name of the key or the bad value around the fixed words
  // does not matter.
  for (const LogLine& l : log.lines())
    if (l.text.find(part) != std::string::npos) return true;
  return false;
}

constexpr double kDt = 0.02;
// Has to match the logged warning letter for letter, Turkish letters included, for Count to find
// it.
constexpr const char* kMissingVolume = "GameVolume anahtarı bulunamadı, varsayılan 1.0 atanıyor.";

// A scene's label writer, as the garage's and the gameplay scene's are: one label, written
// for 0 and 1 only.
template <bool kGameplay>
class TestTexts final : public Component, public LanguageTexts {
 public:
  // Each instantiation is a component type of its own with its own name, so the two scenes carry
  // different writers.
  std::string_view TypeName() const override {
    return kGameplay ? "LanguageZavo2" : "LanguageZavo";
  }
  Ref<Text> label;
  int refreshes = 0;
  // Takes the language from the store and not from an argument, so a new choice must be stored
  // before this is called. Any index but 0 and 1 counts as a refresh and leaves the label as it
  // was.
  void LanguageGuncelle() override {
    ++refreshes;
    const int language = engine().store()->GetInt(keys::kLanguage, 0);
    if (language == 0) label->SetText("SETTINGS");
    if (language == 1) label->SetText("AYARLAR");
  }
};

std::filesystem::path FreshDir() {
  const auto dir =
      test::TempRoot() /
      ("settings-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  // A save left by an earlier run would already hold a volume, and the first-run test would then
  // see no warning.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// Both scenes carry the same widgets and differ in the type of their label writer. Build
// overwrites the pointers on each load, so after Open they belong to the scene just opened. The
// members are declared in order of need: the store before the engine that points to it, the engine
// before the audio system installed on it.
struct SettingsTest : ::testing::Test {
  std::filesystem::path dir = FreshDir();
  std::unique_ptr<SqliteStore> store = SqliteStore::Open(dir / "save.db");
  Engine engine;
  EngineSystemSet systems = InstallEngineSystems(engine, {.systems = kAudioSystem});
  SettingsManager* settings = nullptr;
  Slider* slider = nullptr;
  Dropdown* dropdown = nullptr;
  Text* label = nullptr;
  int* refreshes = nullptr;

  // Only registers the scenes; opening one is left to the test, which can put values into the
  // store first.
  SettingsTest() {
    engine.SetStore(store.get());
    engine.RegisterScene("Garage", [this](Scene& s) { Build<false>(s); });
    engine.RegisterScene("Oyun", [this](Scene& s) { Build<true>(s); });
  }
  template <bool kGameplay>
  void Build(Scene& s) {
    s.CreateObject("Camera").Add<AudioListener>();
    slider = &s.CreateObject("Volume").Add<Slider>();
    dropdown = &s.CreateObject("Language").Add<Dropdown>();
    dropdown->SetOptions({"English", "Türkçe"});
    auto& texts = s.CreateObject("Texts").Add<TestTexts<kGameplay>>();
    // The mixed-case text differs from both of the writer's words, so a test can tell a label that
    // was never written.
    label = &s.CreateObject("Title").Add<Text>("Settings");
    texts.label = label;
    refreshes = &texts.refreshes;
    settings = &s.CreateObject("Settings").Add<SettingsManager>();
    settings->volumeSlider = slider;
    settings->languageDropdown = dropdown;
  }
  void Open(const char* scene = "Garage") {
    engine.LoadScene(scene);
    // One frame makes the scene switch and the next runs the starts, where the panel reads the
    // save.
    engine.RunFrames(2, kDt);
  }
  // The save as the next run finds it.
  void Restart() {
    // Just the save is renewed. The engine and its audio system live on, which is why a test that
    // wants a new run's output level sets the master volume back by hand.
    store.reset();
    store = SqliteStore::Open(dir / "save.db");
    engine.SetStore(store.get());
  }
  float master() const { return systems.audio->masterVolume(); }
};

TEST_F(SettingsTest, TheFirstRunCreatesTheVolumeAtFullWithTheWarningLoggedOnce) {
  LogCapture log;
  Open();
  EXPECT_TRUE(store->HasKey(keys::kGameVolume));
  EXPECT_EQ(store->GetFloat(keys::kGameVolume, 0.f), 1.f);
  EXPECT_FALSE(store->HasUnsavedChanges()) << "saved at once";
  EXPECT_EQ(slider->value(), 1.f);
  EXPECT_EQ(master(), 1.f);
  // The other scene and then a reopened save both find the key the first start created, so the
  // warning count stays at 1.
  Open("Oyun");
  Restart();
  Open();
  EXPECT_EQ(log.Count(kMissingVolume), 1u);
}

TEST_F(SettingsTest, TheSliderStoresAndAppliesAtOnceAndEveryLaterSceneAndRunKeepsIt) {
  Open();
  // Setting the slider is enough: the panel hears the change, stores it and passes it to the audio
  // within the call, with no frame between.
  slider->SetValue(0.3f);
  EXPECT_FLOAT_EQ(store->GetFloat(keys::kGameVolume, 0.f), 0.3f);
  EXPECT_FALSE(store->HasUnsavedChanges());
  EXPECT_FLOAT_EQ(master(), 0.3f);

  Open("Oyun");
  EXPECT_FLOAT_EQ(slider->value(), 0.3f) << "one volume for both scenes";
  EXPECT_FLOAT_EQ(master(), 0.3f);
  systems.audio->SetMasterVolume(1.f);  // as a new run's audio output starts
  Restart();
  Open();
  EXPECT_FLOAT_EQ(slider->value(), 0.3f);
  EXPECT_FLOAT_EQ(master(), 0.3f);
}

TEST_F(SettingsTest, MinusAndPlusStepTheVolumeByTenthsWithinTheRange) {
  Open();
  slider->SetValue(0.35f);
  ASSERT_TRUE(settings->Invoke("VolumeDown"));
  // The nearest tenth to 0.35 counts as 0.4, and one step down from there is 0.3; taking 0.1
  // straight off would give 0.25.
  EXPECT_FLOAT_EQ(slider->value(), 0.3f) << "to the tenth below the nearest";
  // Seven presses lead from 0.3 to 1 and the other five must change nothing. On the way down ten
  // reach 0 and two are left over.
  for (int i = 0; i < 12; ++i) settings->Invoke("VolumeUp");
  EXPECT_FLOAT_EQ(slider->value(), 1.f);
  EXPECT_FLOAT_EQ(store->GetFloat(keys::kGameVolume, 0.f), 1.f);
  for (int i = 0; i < 12; ++i) settings->Invoke("VolumeDown");
  EXPECT_FLOAT_EQ(master(), 0.f);
}

// A save edited by hand or written by a damaged build: the volume is brought into 0..1 (a
// value that is not a number is the default) and stored back.
TEST_F(SettingsTest, AStoredVolumeThatIsNoNumberFromZeroToOneIsBroughtIntoRangeOnLoad) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing; each writes its
    // value with the setter of its own type.
    void (*write)(PersistentStore&);
    float expected;
  };
  // A finite number goes to the nearer end, 7.5 to 1 and -0.5 to 0. NaN, infinity and a string all
  // end at 1.
  const Case cases[] = {
      {"NaN",
       [](PersistentStore& s) {
         s.SetFloat(keys::kGameVolume, std::numeric_limits<float>::quiet_NaN());
       },
       1.f},
      {"above one", [](PersistentStore& s) { s.SetFloat(keys::kGameVolume, 7.5f); }, 1.f},
      {"below zero", [](PersistentStore& s) { s.SetFloat(keys::kGameVolume, -0.5f); }, 0.f},
      {"infinite",
       [](PersistentStore& s) {
         s.SetFloat(keys::kGameVolume, std::numeric_limits<float>::infinity());
       },
       1.f},
      {"text", [](PersistentStore& s) { s.SetString(keys::kGameVolume, "loud"); }, 1.f},
  };
  for (const Case& c : cases) {
    c.write(*store);
    ASSERT_TRUE(store->Save()) << c.name;
    // The bad value is read back from the file, as a new run would meet it, and not from the store
    // that wrote it.
    Restart();
    LogCapture log;
    Open();
    EXPECT_EQ(slider->value(), c.expected) << c.name;
    EXPECT_EQ(master(), c.expected) << c.name;
    EXPECT_EQ(log.Count(kMissingVolume), 0u) << c.name << ": the key was there";
    EXPECT_TRUE(Logged(log, "is not a number from 0 to 1")) << c.name;
    Restart();
    // -1 is none of the expected volumes, so a repair that never reached the file fails here.
    EXPECT_EQ(store->GetFloat(keys::kGameVolume, -1.f), c.expected)
        << c.name << ": the repaired volume is on disk";
  }
}

TEST_F(SettingsTest, ChoosingTurkishStoresOneAndTheLabelsSwitchAtOnce) {
  Open();
  EXPECT_EQ(label->text(), "SETTINGS");
  dropdown->SetValue(1);
  EXPECT_EQ(store->GetInt(keys::kLanguage, -1), 1);
  EXPECT_FALSE(store->HasUnsavedChanges());
  EXPECT_EQ(label->text(), "AYARLAR");
  // With two options, the step from index 1 wraps round to 0.
  settings->NextLanguage();
  EXPECT_EQ(dropdown->value(), 0) << "after the last option, the first";
  EXPECT_EQ(label->text(), "SETTINGS");
}

TEST_F(SettingsTest, TheStartWritesTheLabelsOfItsOwnScenesWriter) {
  store->SetInt(keys::kLanguage, 1);
  for (const char* scene : {"Garage", "Oyun"}) {
    LogCapture log;
    Open(scene);
    EXPECT_EQ(label->text(), "AYARLAR") << scene;
    EXPECT_EQ(dropdown->value(), 1) << scene;
    const bool garage = std::string_view(scene) == "Garage";
    // Neither message contains the other, because the 2 stands before the space, so a search for
    // one cannot match the other scene's line.
    EXPECT_EQ(log.Contains("LanguageZavo çağrıldı."), garage) << scene;
    EXPECT_EQ(log.Contains("LanguageZavo2 çağrıldı."), !garage) << scene;
  }
}

TEST_F(SettingsTest, AStoredIndexBeyondTheOptionsIsKeptAndNoLabelIsWritten) {
  // The dropdown has two options, so 5 names none of them. Unlike a bad volume it is not repaired:
  // the writer is still called, finds no words for 5, and the label keeps its text.
  store->SetInt(keys::kLanguage, 5);
  Open();
  EXPECT_EQ(store->GetInt(keys::kLanguage, -1), 5);
  EXPECT_EQ(label->text(), "Settings") << "the scene's own text";
  EXPECT_GE(*refreshes, 1);
}

TEST_F(SettingsTest, ANullListenerIsRefusedAndTheCurrentOneStaysHeard) {
  Open();
  AudioListener& first = *engine.Find("Camera")->Get<AudioListener>();
  AudioListener& second = engine.CreateObject("Seat").Add<AudioListener>();
  // Switched off so that the camera's listener is the one in use when the null arrives.
  second.SetEnabled(false);
  settings->selectedAudioListener = &first;
  LogCapture log;
  // The null has to be refused before the old listener is disabled, or no enabled listener would
  // be left in the scene.
  settings->ChangeAudioListener(nullptr);
  EXPECT_TRUE(Logged(log, "the new listener is null"));
  EXPECT_TRUE(first.enabled());
  settings->ChangeAudioListener(&second);
  EXPECT_FALSE(first.enabled());
  EXPECT_TRUE(second.isCurrent());
}

}  // namespace
}  // namespace pc
