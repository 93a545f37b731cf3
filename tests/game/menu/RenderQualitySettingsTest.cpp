// The render quality on the settings panel: what a start gets from the save (the stored
// choice over the automatic pick, bad values repaired), and the panel's choices reaching a
// real renderer off-screen and the next run. A real SQLite save throughout.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Window.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/store/SqliteStore.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Keys.hpp"
#include "game/menu/SettingsManager.hpp"
#include "tests/support/TempRoot.hpp"

namespace pc {
namespace {

// Follows the render quality between the SQLite save, the settings panel and the renderer.
// StoredQualityTest asks the static StoredRenderQuality about a store alone, with one renderer
// string that picks no multisampling and one that picks four samples. PanelQualityTest adds an
// engine, an off-screen window and a renderer, and takes a choice from the press to the renderer,
// the label and the store, then through a reopened store into a fresh renderer.
constexpr const char* kSoftware = "llvmpipe (LLVM 15.0.6, 256 bits)";
constexpr const char* kGpu = "NVIDIA GeForce RTX 3060/PCIe/SSE2";

// Looks for a piece of a line, so a test can name the fixed part of a message and ignore the
// values around it.
bool Logged(const LogCapture& log, std::string_view part) {
  for (const LogLine& l : log.lines())
    if (l.text.find(part) != std::string::npos) return true;
  return false;
}

// Call it while a test is running, as the fixture's member initialiser does: gtest's
// current_test_info() is null at other times.
std::filesystem::path FreshDir() {
  const auto dir = test::TempRoot() /
                   ("render-quality-" +
                    std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

struct StoredQualityTest : ::testing::Test {
  std::filesystem::path dir = FreshDir();
  std::unique_ptr<SqliteStore> store = SqliteStore::Open(dir / "save.db");
  // The old store is closed before the file is opened again, so later reads come from disk.
  // Pointers taken from `store` earlier are dead afterwards; an engine has to be given the new one
  // through SetStore.
  void Reopen() {
    store.reset();
    store = SqliteStore::Open(dir / "save.db");
  }
};

// Since the pick is not stored, the same save gives 0 samples with one string and 4 with the
// other. A null store is allowed and leaves the pick alone to decide.
TEST_F(StoredQualityTest, WithNothingStoredTheRendererStringPicksAndNothingIsWritten) {
  EXPECT_EQ(SettingsManager::StoredRenderQuality(store.get(), kSoftware), (RenderQuality{0, 100}));
  EXPECT_EQ(SettingsManager::StoredRenderQuality(store.get(), kGpu), (RenderQuality{4, 100}));
  EXPECT_EQ(SettingsManager::StoredRenderQuality(nullptr, kSoftware), (RenderQuality{0, 100}));
  EXPECT_FALSE(store->HasKey(keys::kRenderSamples));
  EXPECT_FALSE(store->HasKey(keys::kRenderScale));
  EXPECT_FALSE(store->HasUnsavedChanges());
}

TEST_F(StoredQualityTest, AStoredChoiceWinsOverTheAutomaticPick) {
  store->SetInt(keys::kRenderSamples, 2);
  store->SetInt(keys::kRenderScale, 70);
  store->Save();
  EXPECT_EQ(SettingsManager::StoredRenderQuality(store.get(), kSoftware), (RenderQuality{2, 70}));
  EXPECT_EQ(SettingsManager::StoredRenderQuality(store.get(), kGpu), (RenderQuality{2, 70}));
  // One key alone: the other from the pick.
  store->DeleteKey(keys::kRenderSamples);
  // The string picks 4 samples at 100 percent; the deleted samples key falls back to that 4 while
  // the stored 70 stays.
  EXPECT_EQ(SettingsManager::StoredRenderQuality(store.get(), kGpu), (RenderQuality{4, 70}));
}

TEST_F(StoredQualityTest, BadStoredValuesAreBroughtIntoRangeAndStoredBackWithAWarning) {
  struct Case {
    const char* name;
    // An empty optional means the key is not written for that case.
    std::optional<int> samples, scale;
    std::optional<float> floatScale;  // a value of the wrong type
    RenderQuality expected;
  };
  // Values beyond the range go to its nearer end: -4 to 0, 16 to 4, 20 to 50 and 400 to 100. Three
  // samples lies within the range but is no setting, and becomes 2. The float 0.75 is not read as
  // 75 percent; it gives 100.
  const Case cases[] = {
      {"three samples", 3, 100, {}, {2, 100}},   {"negative samples", -4, 80, {}, {0, 80}},
      {"sixteen samples", 16, 80, {}, {4, 80}},  {"scale too small", 0, 20, {}, {0, 50}},
      {"scale too large", 2, 400, {}, {2, 100}}, {"scale as a float", 4, {}, 0.75f, {4, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one store, so the last case's keys have to go first, or a case that leaves a
    // key out would find an old value.
    store->DeleteKey(keys::kRenderSamples);
    store->DeleteKey(keys::kRenderScale);
    if (c.samples) store->SetInt(keys::kRenderSamples, *c.samples);
    if (c.scale) store->SetInt(keys::kRenderScale, *c.scale);
    if (c.floatScale) store->SetFloat(keys::kRenderScale, *c.floatScale);
    store->Save();
    LogCapture log;
    EXPECT_EQ(SettingsManager::StoredRenderQuality(store.get(), kGpu), c.expected);
    EXPECT_TRUE(Logged(log, "is not one of the settings' values"));
    EXPECT_FALSE(store->HasUnsavedChanges()) << "the repair is saved at once";
    Reopen();
    // The fallback of -1 matches no expected value, so a key missing from the reopened file fails
    // here.
    EXPECT_EQ(store->GetInt(keys::kRenderSamples, -1), c.expected.msaaSamples);
    EXPECT_EQ(store->GetInt(keys::kRenderScale, -1), c.expected.scalePercent);
    LogCapture again;
    EXPECT_EQ(SettingsManager::StoredRenderQuality(store.get(), kGpu), c.expected);
    EXPECT_FALSE(Logged(again, "is not one of the settings' values")) << "repaired once";
  }
}

// The panel as the scenes build it, over a real renderer drawing off-screen.
struct PanelQualityTest : StoredQualityTest {
  // Both are even, so half scale gives whole pixels: 100 by 50.
  static constexpr int kWidth = 200, kHeight = 100;
  // Holds a plain pointer to the base fixture's store, which outlives it because derived members
  // are destroyed first.
  Engine engine;
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
  SettingsManager* settings = nullptr;
  Text* samplesLabel = nullptr;
  Text* scaleLabel = nullptr;

  void SetUp() override {
    WindowConfig cfg;
    cfg.offscreen = true;
    cfg.width = kWidth;
    cfg.height = kHeight;
    auto opened = Window::Open(cfg);
    // The skip returns from SetUp and the test body does not run. TearDown still does, with a null
    // renderer, which reset() accepts.
    if (!opened) GTEST_SKIP() << "no OpenGL context can be made here: " << opened.error;
    window = std::move(opened.window);
    window->Install(engine);
    engine.SetStore(store.get());
    engine.RegisterScene("Garage", [this](Scene& s) {
      samplesLabel = &s.CreateObject("Samples").Add<Text>("");
      scaleLabel = &s.CreateObject("Scale").Add<Text>("");
      settings = &s.CreateObject("Settings").Add<SettingsManager>();
      settings->samplesLabel = samplesLabel;
      settings->scaleLabel = scaleLabel;
    });
    StartRenderer();
  }
  void TearDown() override { renderer.reset(); }
  // As the game starts drawing: a renderer at its built-in quality, then the stored one.
  void StartRenderer() {
    renderer = std::make_unique<Renderer>(*window, RendererConfig{});
    renderer->Install(engine);
    // This call gets the engine alone, so the renderer has to be installed on it beforehand.
    SettingsManager::ApplyStoredRenderQuality(engine);
  }
  // Works out the expected pick from the real renderer's string, as the result differs between
  // machines.
  RenderQuality automatic() const { return RenderQuality::AutomaticFor(renderer->glRenderer()); }
};

TEST_F(PanelQualityTest, ThePanelsChoicesReachTheRendererTheSaveAndTheNextRun) {
  EXPECT_EQ(renderer->quality(), automatic()) << renderer->glRenderer();
  engine.LoadScene("Garage");
  engine.RunFrames(2, 0.02);
  const RenderQuality first = automatic();
  EXPECT_EQ(scaleLabel->text(), "100 %");
  EXPECT_EQ(samplesLabel->text(),
            first.msaaSamples ? std::to_string(first.msaaSamples) + "x" : "Off");

  // Multisampling: off, 2x, 4x, off again, one press each.
  const char* kWords[] = {"Off", "2x", "4x"};
  int samples = first.msaaSamples;
  // Three presses go once round the cycle from whichever pick the machine gave: from 0 they give
  // 2, 4, 0 and from 4 they give 0, 2, 4. Half the sample count is the index of its word.
  for (int press = 0; press < 3; ++press) {
    settings->NextMultisampling();
    samples = RenderQuality::NextSamples(samples);
    EXPECT_EQ(renderer->quality().msaaSamples, samples);
    EXPECT_EQ(samplesLabel->text(), kWords[samples / 2]);
    EXPECT_EQ(store->GetInt(keys::kRenderSamples, -1), samples);
    EXPECT_FALSE(store->HasUnsavedChanges());
  }
  // Fixes the samples at 2, so the next run's expected {2, 60} does not depend on the machine's
  // pick.
  settings->SetMultisampling(2);

  // The scale: down by tens to its floor, where more presses change nothing.
  for (int percent = 90; percent >= 40; percent -= 10) {
    settings->StepRenderScale(-1);
    // The sixth press would lead to 40, and the floor holds it at 50.
    const int expected = std::max(percent, 50);
    EXPECT_EQ(renderer->quality().scalePercent, expected);
    EXPECT_EQ(scaleLabel->text(), std::to_string(expected) + " %");
  }
  engine.RunFrames(1, 0.02);
  EXPECT_EQ(renderer->sceneSize(), glm::ivec2(kWidth / 2, kHeight / 2));
  EXPECT_EQ(renderer->ReadFrame().width, kWidth) << "the frame keeps the window's size";
  settings->StepRenderScale(1);
  EXPECT_EQ(renderer->quality().scalePercent, 60);
  EXPECT_EQ(store->GetInt(keys::kRenderScale, -1), 60);

  // The next run: a fresh renderer gets the stored choice, whatever the pick would be.
  renderer.reset();
  Reopen();
  // Reopen destroyed the store the engine knew, so the new one must be set before StartRenderer
  // reads the quality from it.
  engine.SetStore(store.get());
  StartRenderer();
  EXPECT_EQ(renderer->quality(), (RenderQuality{2, 60}));
  engine.LoadScene("Garage");
  engine.RunFrames(2, 0.02);
  EXPECT_EQ(samplesLabel->text(), "2x");
  EXPECT_EQ(scaleLabel->text(), "60 %");
  Inspection info;
  settings->Inspect(info);
  // std::get throws unless the value is held as an int64_t, so this checks the type as well as the
  // number.
  EXPECT_EQ(std::get<int64_t>(*info.Find("msaaSamples")), 2);
  EXPECT_EQ(std::get<int64_t>(*info.Find("renderScale")), 60);

  // Another language's words, as the language switch gives them.
  settings->SetRenderQualityTexts("Kapalı", "{}x", "%{}");
  // The label is rewritten within the call, with the number put where the braces stand.
  EXPECT_EQ(scaleLabel->text(), "%60");
  settings->SetMultisampling(0);
  EXPECT_EQ(samplesLabel->text(), "Kapalı");
}

TEST_F(PanelQualityTest, AChoiceMadeBeforeDrawingStartsIsTheOneTheRendererGets) {
  // A headless run's panel works before its first screenshot starts the renderer.
  renderer.reset();
  engine.LoadScene("Garage");
  engine.RunFrames(2, 0.02);
  // With no renderer the choice can reach just the store and the label; StartRenderer below picks
  // it up from the store.
  settings->SetRenderScale(70);
  settings->SetMultisampling(0);
  EXPECT_EQ(scaleLabel->text(), "70 %");
  StartRenderer();
  EXPECT_EQ(renderer->quality(), (RenderQuality{0, 70}));
  EXPECT_EQ(scaleLabel->text(), "70 %");
  EXPECT_EQ(samplesLabel->text(), "Off");
}

}  // namespace
}  // namespace pc
