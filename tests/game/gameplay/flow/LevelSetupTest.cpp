// Level set-up: the numbered missions' level objects, the level label of modes 2 and 3,
// the kill-count level set and its menu counter.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/store/PersistentStore.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Keys.hpp"
#include "game/gameplay/flow/Fps.hpp"
#include "game/gameplay/flow/LevelText.hpp"
#include "game/gameplay/flow/LevelsGenel.hpp"
#include "game/gameplay/flow/LevelsOyun.hpp"
#include "tests/support/Recorder.hpp"

namespace pc {
namespace {

// Builds small scenes in code, puts keys into an in-memory store and checks what the level
// components make of them. Scene builders are registered with the engine and write the objects
// they create back into fixture fields or test locals, so those pointers mean something only once
// the scene has loaded. Keys read by a start step must therefore be stored before Load. Handlers
// such as NextLevel and LevelBasarili are called after it and judged by the active scene, the
// store and the state of the objects.
constexpr double kDt = 0.02;

struct SceneFixture : ::testing::Test {
  MemoryStore store;
  test::Journal journal;  // outlives the engine, whose recorders write to it to the end
  Engine engine;
  // The engine is handed the address of the store, so the store is declared first: members are
  // destroyed in reverse order, and it outlives the engine.
  SceneFixture() { engine.SetStore(&store); }
  // Loads the scene and runs its start steps.
  void Load(const std::string& name) {
    engine.LoadScene(name);
    // One frame is not enough: the requested scene comes in at the end of the first, and its
    // components start in the second.
    engine.RunFrames(2, kDt);
  }
  // Runs frames until no scene switch is pending any more.
  void Settle() { engine.RunFrames(10, kDt); }
};

// --- LevelsGenel -----------------------------------------------------------------------

struct LevelsGenelFixture : SceneFixture {
  std::array<SceneObject*, 28> level{};
  LevelsGenel* levels = nullptr;
  LevelsGenelFixture() {
    engine.RegisterScene("Oyun", [this](Scene& s) {
      // A component outside the levels, created before them: its start still follows the
      // creation of the level's components.
      s.CreateObject("Watcher").Add<test::Recorder>(journal, "watcher", 0);
      SceneObject& root = s.CreateObject("Levels");
      levels = &root.Add<LevelsGenel>();
      for (int i = 0; i < 28; ++i) {
        SceneObject& l = s.CreateObject("Level" + std::to_string(i), &root);
        // Switched off before the recorder is added, so that a level that is not chosen never
        // journals its creation. The check on "level4.create" relies on this.
        l.SetActive(false);
        l.Add<test::Recorder>(journal, "level" + std::to_string(i), 0);
        level[static_cast<std::size_t>(i)] = &l;
        levels->Level[static_cast<std::size_t>(i)] = &l;
      }
    });
    engine.RegisterScene("Garage", [](Scene& s) { s.CreateObject("GarageRoot"); });
  }
  int EnabledLevel() const {
    // -1 stands for no enabled level. The scan goes on after a hit so that a second enabled level
    // fails the test instead of going unseen.
    int found = -1;
    for (int i = 0; i < 28; ++i)
      if (level[static_cast<std::size_t>(i)]->activeSelf()) {
        EXPECT_EQ(found, -1) << "more than one level enabled";
        found = i;
      }
    return found;
  }
};

struct LevelCase {
  // Empty means the key is absent from the store, which is a different case from a stored 0.
  std::optional<int> stored;
  int enabled;
};

class LevelsGenelTest : public LevelsGenelFixture,
                        public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelsGenelTest, EnablesTheLevelObjectOfTheStoredMission) {
  // Nothing is written for the empty case, so the HasKey check below also shows that the start
  // does not store a default of its own.
  if (GetParam().stored) store.SetInt(keys::kLevels, *GetParam().stored);
  Load("Oyun");
  EXPECT_EQ(EnabledLevel(), GetParam().enabled);
  EXPECT_EQ(store.HasKey(keys::kLevels), GetParam().stored.has_value()) << "never deleted";
}

// 24 is the last number that enables anything. 25 and 27 still have an object in the array of 28
// but leave it off, 30 lies beyond the array and -1 before it.
INSTANTIATE_TEST_SUITE_P(Levels, LevelsGenelTest,
                         ::testing::Values(LevelCase{std::nullopt, 0}, LevelCase{0, 0},
                                           LevelCase{1, 1}, LevelCase{23, 23}, LevelCase{24, 24},
                                           LevelCase{25, -1}, LevelCase{27, -1}, LevelCase{30, -1},
                                           LevelCase{-1, -1}));

TEST_F(LevelsGenelFixture, LevelComponentsAreCreatedBeforeAnyComponentStarts) {
  store.SetInt(keys::kLevels, 5);
  Load("Oyun");
  const int created = journal.IndexOf("level5.create");
  // A negative index would pass the less-than check below, so the entry has to be found first.
  ASSERT_GE(created, 0);
  EXPECT_LT(created, journal.IndexOf("watcher.start"));
  // Together the two checks pin the order watcher.create, level5.create, watcher.start: enabling a
  // level creates its components before an earlier object gets its start.
  EXPECT_LT(journal.IndexOf("watcher.create"), created);
  EXPECT_EQ(journal.Count("level4.create"), 0);
}

struct NextLevelCase {
  const char* name;
  int levels;
  int sucluCar;
  const char* scene;
};

class NextLevelTest : public LevelsGenelFixture,
                      public ::testing::WithParamInterface<NextLevelCase> {};

TEST_P(NextLevelTest, LoadsTheNextMissionOrTheGarageWhenTheRunIsOver) {
  store.SetInt(keys::kLevels, 3);
  Load("Oyun");
  // The first load ran with mission 3. The keys of the case are changed only now and are in place
  // when "Oyun" is built again.
  store.SetInt(keys::kLevels, GetParam().levels);
  store.SetInt(keys::kSucluCar, GetParam().sucluCar);
  Load("Garage");  // any other scene first, so that "Oyun" staying is a real load
  // The builder runs a second time and points levels at the component of the new scene, the one
  // invoked below.
  engine.LoadScene("Oyun");
  engine.RunFrames(2, kDt);
  ASSERT_EQ(engine.activeSceneName(), "Oyun");
  EXPECT_TRUE(levels->Invoke("NextLevel"));
  Settle();
  EXPECT_EQ(engine.activeSceneName(), GetParam().scene);
}

// Either key alone ends the run: 25 with a car count of 0 and mission 5 with a count of 21 both
// lead to the garage, while 5 with 0 stays in "Oyun".
INSTANTIATE_TEST_SUITE_P(Cases, NextLevelTest,
                         ::testing::Values(NextLevelCase{"NextMission", 5, 0, "Oyun"},
                                           NextLevelCase{"SeriesOver", 25, 0, "Garage"},
                                           NextLevelCase{"ModeThreeOver", 5, 21, "Garage"},
                                           NextLevelCase{"Both", 25, 21, "Garage"}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- LevelText -------------------------------------------------------------------------

struct LevelTextCase {
  const char* name;
  int mode;
  // Null stores nothing besides the mode, so the component meets a missing key.
  const char* key;
  int value;
  const char* label;  // null: the label is hidden
};

class LevelTextTest : public SceneFixture, public ::testing::WithParamInterface<LevelTextCase> {};

TEST_P(LevelTextTest, LabelOfTheCheckpointRunOrModeThree) {
  const LevelTextCase& c = GetParam();
  store.SetInt(keys::kStartGO, c.mode);
  if (c.key) store.SetInt(c.key, c.value);
  SceneObject* own = nullptr;
  Text* yazi = nullptr;
  // The builder captures the locals by reference, so this scene may be loaded only while the test
  // body is running.
  engine.RegisterScene("Oyun", [&](Scene& s) {
    // The label is a separate object from the one carrying LevelText, so hiding it does not switch
    // the component off.
    own = &s.CreateObject("LevelLabel");
    yazi = &own->Add<Text>("scene text");
    LevelText& lt = s.CreateObject("LevelText").Add<LevelText>();
    lt.own = own;
    lt.yazi = yazi;
  });
  Load("Oyun");
  EXPECT_EQ(own->activeSelf(), c.label != nullptr);
  if (c.label) {
    EXPECT_EQ(yazi->text(), c.label);
  }
}

// The label shows the stored number plus one: checkpoint 21 gives "Level 22", and 22 leaves the
// scene's text alone. Mode 3 counts by its own key, so a checkpoint of 5 still reads "Level 1",
// and its last label is "Level 14" for 13.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelTextTest,
    ::testing::Values(
        LevelTextCase{"CheckpointFirst", 2, nullptr, 0, "Level 1"},
        LevelTextCase{"CheckpointLast", 2, keys::kCheckpoint, 21, "Level 22"},
        LevelTextCase{"CheckpointPastTheTable", 2, keys::kCheckpoint, 22, "scene text"},
        LevelTextCase{"CheckpointNegative", 2, keys::kCheckpoint, -1, "scene text"},
        LevelTextCase{"ModeThreeIgnoresCheckpoint", 3, keys::kCheckpoint, 5, "Level 1"},
        LevelTextCase{"ModeThreeLast", 3, keys::kSucluCar, 13, "Level 14"},
        LevelTextCase{"ModeThreePastTheTable", 3, keys::kSucluCar, 14, "scene text"},
        LevelTextCase{"OpenWorldHides", 1, keys::kCheckpoint, 3, nullptr},
        LevelTextCase{"NoModeHides", 0, nullptr, 0, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// --- LevelsOyun ------------------------------------------------------------------------

struct KillSetFixture : SceneFixture {
  LevelsOyun* set = nullptr;
  SceneObject* player = nullptr;
  SceneObject* loading = nullptr;
  // Levels are numbered from 1, so entry n holds level n and entry 0 stays null. Loops over the
  // array must start at 1.
  std::array<SceneObject*, 21> level{};
  Text* reward = nullptr;
  Text* mission = nullptr;
  Text* kills = nullptr;
  // Counts the runs of the "Kills" builder. The scene name is the same after a reload, so this is
  // what tells a reload from a scene that stayed.
  int builds = 0;
  static constexpr Vec3 kScenePlace{1.f, 2.f, 3.f};

  KillSetFixture() {
    engine.RegisterScene("Kills", [this](Scene& s) {
      ++builds;
      set = &s.CreateObject("LevelSet").Add<LevelsOyun>();
      player = &s.CreateObject("Player");
      player->SetPosition(kScenePlace);
      // A heading other than zero, so that a start step that reset the rotation would be noticed.
      player->SetRotation(Euler(0.f, 90.f, 0.f));
      loading = &s.CreateObject("Loading");
      loading->SetActive(false);
      // The placeholder text shows whether a label was written at all, since no level produces it.
      reward = &s.CreateObject("Reward").Add<Text>("scene text");
      mission = &s.CreateObject("Mission").Add<Text>("scene text");
      kills = &s.CreateObject("Kills").Add<Text>("scene text");
      set->player = player;
      set->loading = loading;
      set->coin = reward;
      set->levelBelirt = mission;
      set->killedEnemy = kills;
      for (int n = 1; n <= 20; ++n) {
        SceneObject& l = s.CreateObject("Level" + std::to_string(n));
        l.SetActive(false);
        level[static_cast<std::size_t>(n)] = &l;
        set->Level[static_cast<std::size_t>(n)] = &l;
      }
    });
    engine.RegisterScene("Menu", [](Scene& s) { s.CreateObject("MenuRoot"); });
  }
  // The lowest enabled level number, or 0 when none is on.
  int EnabledLevel() const {
    for (int n = 1; n <= 20; ++n)
      if (level[static_cast<std::size_t>(n)]->activeSelf()) return n;
    return 0;
  }
};

struct KillCase {
  const char* name;
  int levelsNew;
  int levelSec;
  int level;        // set up, 0 for none
  int storedAfter;  // "LevelsNew" after the start
  // Both texts may be null only when level is 0, because they are not compared then.
  const char* reward;
  const char* kills;
  std::optional<Vec3> start;  // none: left where the scene put it
};

class LevelsOyunTest : public KillSetFixture, public ::testing::WithParamInterface<KillCase> {};

TEST_P(LevelsOyunTest, SetsUpTheFirstRowEitherKeyMatches) {
  const KillCase& c = GetParam();
  store.SetInt(keys::kLevelsNew, c.levelsNew);
  store.SetInt(keys::kLevelSec, c.levelSec);
  Load("Kills");
  EXPECT_EQ(EnabledLevel(), c.level);
  EXPECT_EQ(store.GetInt(keys::kLevelsNew), c.storedAfter);
  if (c.level > 0) {
    EXPECT_EQ(reward->text(), c.reward);
    EXPECT_EQ(mission->text(), "Mission " + std::to_string(c.level));
    EXPECT_EQ(kills->text(), c.kills);
    // A row without a start position must leave the player exactly where the builder placed it.
    const Vec3 expected = c.start.value_or(kScenePlace);
    EXPECT_NEAR(player->position().x, expected.x, 1e-3f);
    EXPECT_NEAR(player->position().y, expected.y, 1e-3f);
    EXPECT_NEAR(player->position().z, expected.z, 1e-3f);
    EXPECT_NEAR(EulerAngles(player->rotation()).y, 90.f, 1e-3f) << "only the position moves";
  } else {
    EXPECT_EQ(mission->text(), "scene text");
  }
}

// Rows are tried in level order and either key may match: with 5 and 2 stored, row 2 is reached
// before row 5, so level 2 is set up while "LevelsNew" stays 5. A stored 0 is replaced by 1, but
// -3 is kept and sets up nothing.
INSTANTIATE_TEST_SUITE_P(
    Rows, LevelsOyunTest,
    ::testing::Values(
        KillCase{"ZeroBecomesOne", 0, 0, 1, 1, "400", "1 Kill", Vec3(14.66f, 95.173f, 2277.05f)},
        KillCase{"EarlierRowOfTheSecondKeyWins", 5, 2, 2, 5, "400", "1 Kill",
                 Vec3(14.66f, 95.173f, 2277.05f)},
        KillCase{"LevelThreeLeavesThePlayer", 3, 0, 3, 3, "400", "0 Kill", std::nullopt},
        KillCase{"Level19ShowsThreeHundred", 19, 0, 19, 19, "300", "4 Kill",
                 Vec3(2035.93f, 95.29f, 929.9f)},
        KillCase{"Level20", 20, 0, 20, 20, "400", "7 Kill", Vec3(2035.93f, 95.29f, 929.9f)},
        KillCase{"Level14", 14, 0, 14, 14, "400", "3 Kill", Vec3(2083.942f, 105.204f, 927.202f)},
        KillCase{"NegativeMatchesNothing", -3, 0, 0, -3, nullptr, nullptr, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KillSetFixture, PastTheLastLevelTheMenuLoadsAtOnce) {
  store.SetInt(keys::kLevelsNew, 25);
  // Time is stopped beforehand, so the later 1 must come from the start step, which also has to
  // run while time stands still.
  engine.time().timeScale = 0.f;
  LogCapture logs;
  engine.LoadScene("Kills");
  engine.Frame(kDt);
  engine.Frame(kDt);  // its start asks for "Menu", which replaces the scene at this frame's end
  EXPECT_TRUE(logs.Contains("25")) << "the stored number is logged as read";
  // 25 is brought down to 21, one past the last of the 20 levels.
  EXPECT_EQ(store.GetInt(keys::kLevelsNew), 21);
  EXPECT_EQ(engine.time().timeScale, 1.f);
  EXPECT_EQ(engine.activeSceneName(), "Menu");
}

TEST_F(KillSetFixture, LevelWonCountsFourHundredAndReloadsWithoutSaving) {
  store.SetInt(keys::kLevelsNew, 19);
  store.SetInt(keys::kLevelSec, 19);
  store.SetInt(keys::kCoins, 800);
  // Saves the set-up values, so that the unsaved changes found further down come from the run and
  // not from the lines above.
  store.Save();
  Load("Kills");
  ASSERT_EQ(reward->text(), "300");
  engine.time().timeScale = 0.f;
  const int before = builds;
  EXPECT_TRUE(set->Invoke("LevelBasarili"));
  EXPECT_EQ(engine.time().timeScale, 1.f);
  EXPECT_TRUE(loading->activeSelf());
  EXPECT_EQ(store.GetInt(keys::kLevelsNew), 20);
  EXPECT_EQ(store.GetInt(keys::kLevelSec), 20);
  EXPECT_EQ(store.GetInt(keys::kCoins), 1200) << "400 whatever the label said";
  EXPECT_EQ(store.GetInt(keys::kCoin), 0) << "not the coin balance";
  EXPECT_TRUE(store.HasUnsavedChanges());
  // The first frame ends with the reload and the second runs the new start, which reads the raised
  // number and enables level 20.
  engine.RunFrames(2, kDt);
  EXPECT_EQ(builds, before + 1);
  EXPECT_EQ(EnabledLevel(), 20);
}

TEST_F(KillSetFixture, LevelWonFromZeroSkipsToTwo) {
  Load("Kills");
  // The start step writes 1 over a 0, so the 0 has to be put back after the load for the handler
  // to meet it. The result is 2, as if level 1 had been won.
  store.SetInt(keys::kLevelsNew, 0);
  set->LevelBasarili();
  EXPECT_EQ(store.GetInt(keys::kLevelsNew), 2);
}

TEST_F(KillSetFixture, MainMenuResumesTimeAndLoadsTheMenu) {
  Load("Kills");
  engine.time().timeScale = 0.f;
  EXPECT_TRUE(set->Invoke("MainMenu"));
  EXPECT_EQ(engine.time().timeScale, 1.f);
  EXPECT_TRUE(loading->activeSelf());
  // A single frame will do here, because the switch happens at its end and nothing in "Menu" has
  // to start.
  engine.Frame(kDt);
  EXPECT_EQ(engine.activeSceneName(), "Menu");
}

// --- Fps -------------------------------------------------------------------------------

class FpsTest : public SceneFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(FpsTest, ShowsTheLevelSetsCounterOnlyInTheMenu) {
  // The amount goes under kCoins, the counter that LevelBasarili raises, and not under kCoin.
  store.SetInt(keys::kCoins, 12400);
  Text* a = nullptr;
  Text* b = nullptr;
  Fps* fps = nullptr;
  engine.RegisterScene(GetParam(), [&](Scene& s) {
    a = &s.CreateObject("CoinA").Add<Text>("scene text");
    b = &s.CreateObject("CoinB").Add<Text>("scene text");
    fps = &s.CreateObject("Fps").Add<Fps>();
    fps->coin = a;
    fps->coin2 = b;
  });
  Load(GetParam());
  // The builder never sets sceneName, so the component must have filled it in itself.
  EXPECT_EQ(fps->sceneName, GetParam());
  const bool menu = std::string(GetParam()) == "Menu";
  EXPECT_EQ(a->text(), menu ? "12400" : "scene text") << "plain decimal, no grouping";
  EXPECT_EQ(b->text(), menu ? "12400" : "scene text");
}

INSTANTIATE_TEST_SUITE_P(Scenes, FpsTest, ::testing::Values("Menu", "Oyun"));

}  // namespace
}  // namespace pc
