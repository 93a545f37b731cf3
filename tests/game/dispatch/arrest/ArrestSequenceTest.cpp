// The arrest shared by the suspects on foot and in vehicles, on a real engine at a fixed
// 0.02 s frame with a real SQLite save: its timeline with and without a stop step, the
// reward paid and saved once however often it is begun, and a suspect that is gone before
// or during its arrest.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animation.hpp"
#include "engine/anim/AnimationClip.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/store/SqliteStore.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Keys.hpp"
#include "game/dispatch/arrest/ArrestSequence.hpp"
#include "tests/support/TempRoot.hpp"

namespace pc {
namespace {

constexpr double kDt = 0.02;

// A suspect's component that owns its arrest, as KarakterHareket and AICarController do.
// The stop steps are counted in `stops`, which outlives the component.
class Caught final : public Component {
 public:
  PC_COMPONENT(Caught)
  explicit Caught(int& stops) : stops_(stops) {}
  ArrestSequence arrest;
  bool Begin(const ArrestSettings& settings, ArrestScene scene, bool withStop) {
    return arrest.Begin(*this, settings, std::move(scene),
                        withStop ? std::function<void()>([this] { ++stops_; }) : nullptr);
  }

 private:
  int& stops_;
};

// A suspect with every scene piece of an arrest, its save in a fresh SQLite file.
struct ArrestWorld {
  static inline int worlds = 0;  // one file each, also for several worlds in one test
  std::filesystem::path dir =
      pc::test::TempRoot() /
      ("pc-arrest-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
       "-" + std::to_string(++worlds));
  std::unique_ptr<SqliteStore> store;
  Engine engine{EngineConfig{3}};
  SceneObject* suspect = nullptr;
  int stops = 0;  // stop steps run
  Caught* caught = nullptr;
  Animation* notice = nullptr;
  AudioSource* sound = nullptr;
  Text* label = nullptr;

  ArrestWorld() {
    std::filesystem::remove_all(dir);
    store = SqliteStore::Open(dir / "save.db");
    store->SetInt(keys::kCoin, 250);
    store->Save();
    engine.SetStore(store.get());
    suspect = &engine.CreateObject("Suspect");
    caught = &suspect->Add<Caught>(stops);
    SceneObject& n = engine.CreateObject("Tutuklandi");
    notice = &n.Add<Animation>();
    notice->playAutomatically = false;
    notice->AddClip(AnimationClip("tutuklandi").Scale("", {{0.f, Vec3(0.f)}, {0.5f, Vec3(1.f)}}));
    notice->AddClip(
        AnimationClip("tutuklandiTers").Scale("", {{0.f, Vec3(1.f)}, {0.5f, Vec3(0.f)}}));
    sound = &engine.CreateObject("Siren").Add<AudioSource>(
        AudioClip::FromFloat("arrest", 8000, std::vector<float>(8000, 0.f)));
    sound->playOnAwake = false;
    SceneObject& l = engine.CreateObject("KazanilanPara");
    label = &l.Add<Text>("");
    l.SetActive(false);
    engine.Frame(kDt);  // everything started
  }
  ~ArrestWorld() {
    engine.SetStore(nullptr);
    store.reset();
    std::filesystem::remove_all(dir);
  }
  ArrestScene Scene() { return {notice, sound, label, suspect}; }
  int32_t coin() const { return store->GetInt(keys::kCoin); }
  int32_t savedCoin() const { return SqliteStore::Open(dir / "save.db")->GetInt(keys::kCoin); }
};

// When each step of the arrest was first seen, in seconds after Begin (-1: never).
struct Timeline {
  double stop = -1, paid = -1, reversed = -1, labelHidden = -1, removed = -1;
};

TEST(ArrestSequenceTest, StepsComeOnTheGameClockWithAndWithoutAStopStep) {
  struct Case {
    const char* name;
    ArrestSettings settings;
    bool withStop;
    double stop, paid, reversed, removed;
  };
  const Case cases[] = {
      {"a vehicle: stopped, then paid",
       {.stopDelay = 1.f,
        .payDelay = 2.f,
        .noticeHold = 3.f,
        .removeDelay = 2.f,
        .minReward = 600,
        .rewardEnd = 1401},
       true,
       1.0,
       3.0,
       6.0,
       8.0},
      {"on foot: no stop step",
       {.payDelay = 3.f, .minReward = 500, .rewardEnd = 1301},
       false,
       -1,
       3.0,
       6.0,
       8.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ArrestWorld w;
    Ref<SceneObject> alive = w.suspect;
    ASSERT_TRUE(w.caught->Begin(c.settings, w.Scene(), c.withStop));
    const double begun = w.engine.time().time;
    Timeline t;
    int32_t reward = 0;
    std::vector<int> shown;
    for (int i = 0; i < 500 && t.removed < 0; ++i) {
      w.engine.Frame(kDt);
      const double now = w.engine.time().time - begun;
      if (!alive) {
        t.removed = now;
        break;
      }
      if (t.stop < 0 && w.stops > 0) t.stop = now;
      if (t.paid < 0 && w.coin() != 250) {
        t.paid = now;
        reward = w.caught->arrest.reward();
        EXPECT_TRUE(w.sound->isPlaying());
        EXPECT_TRUE(w.notice->IsPlaying("tutuklandi"));
        EXPECT_EQ(w.savedCoin(), 250 + reward) << "saved at once, before the count-up";
      }
      if (t.paid >= 0 && t.labelHidden < 0) {
        if (!w.label->object().activeSelf())
          t.labelHidden = now;
        else
          shown.push_back(std::stoi(w.label->text()));
      }
      if (t.reversed < 0 && w.notice->IsPlaying("tutuklandiTers")) t.reversed = now;
    }
    // Each wait resumes on the first frame at or after its time: up to a frame late.
    const double late = 2 * kDt + 1e-6;
    if (c.stop < 0) {
      EXPECT_EQ(w.stops, 0);
    } else {
      EXPECT_EQ(w.stops, 1);
      EXPECT_GE(t.stop, c.stop - 1e-6);
      EXPECT_LE(t.stop, c.stop + late);
    }
    EXPECT_GE(t.paid, c.paid - 1e-6);
    EXPECT_LE(t.paid, c.paid + late);
    EXPECT_GE(t.reversed, c.reversed - 1e-6);
    EXPECT_LE(t.reversed, c.reversed + 2 * late);
    EXPECT_NEAR(t.labelHidden, c.paid + 4.0, 0.1) << "2 s of counting and 2 s of holding";
    EXPECT_GE(t.removed, c.removed - 1e-6) << "removed only after the hold";
    EXPECT_LE(t.removed, c.removed + 0.1);
    EXPECT_GE(reward, c.settings.minReward);
    EXPECT_LT(reward, c.settings.rewardEnd);
    EXPECT_EQ(w.coin(), 250 + reward);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), reward);
    EXPECT_EQ(w.engine.sequences().running(), 0u);
  }
}

TEST(ArrestSequenceTest, BegunTwiceItIsPaidAndSavedOnce) {
  ArrestWorld w;
  const ArrestSettings s{.payDelay = 0.5f,
                         .noticeHold = 0.5f,
                         .removeDelay = 0.5f,
                         .minReward = 500,
                         .rewardEnd = 1301};
  EXPECT_TRUE(w.caught->Begin(s, w.Scene(), true));
  for (int i = 0; i < 10; ++i) {
    EXPECT_FALSE(w.caught->Begin(s, w.Scene(), true)) << "a second hit starts nothing";
    w.engine.Frame(kDt);
  }
  Ref<Caught> caught = w.caught;
  int32_t reward = 0;
  for (int i = 0; i < 200 && caught; ++i) {
    if (caught->arrest.reward() != 0) reward = caught->arrest.reward();
    EXPECT_FALSE(caught->Begin(s, w.Scene(), true)) << "nor does a hit while it pays";
    w.engine.Frame(kDt);
  }
  EXPECT_FALSE(caught) << "removed at the end";
  EXPECT_GE(reward, 500);
  EXPECT_LE(reward, 1300);
  EXPECT_EQ(w.coin(), 250 + reward);
  EXPECT_EQ(w.savedCoin(), 250 + reward);
  EXPECT_EQ(w.stops, 1);
}

TEST(ArrestSequenceTest, ASuspectRemovedDuringItsArrestIsPaidAtMostOnceAndNothingBreaks) {
  const ArrestSettings s{.stopDelay = 1.f, .payDelay = 2.f, .minReward = 600, .rewardEnd = 1401};
  struct Case {
    const char* name;
    double removedAfter;  // s after Begin that the suspect's object is destroyed
    bool paid;
  };
  for (const Case c :
       {Case{"between stop and pay", 2.0, false}, Case{"during the count-up", 4.0, true}}) {
    SCOPED_TRACE(c.name);
    ArrestWorld w;
    Ref<Caught> caught = w.caught;
    ASSERT_TRUE(caught->Begin(s, w.Scene(), true));
    w.engine.RunFrames(static_cast<int>(c.removedAfter / kDt), kDt);
    EXPECT_EQ(w.stops, 1);
    const int32_t reward = caught->arrest.reward();
    EXPECT_EQ(reward != 0, c.paid);
    w.engine.Destroy(w.suspect);
    w.engine.RunFrames(500, kDt);
    EXPECT_FALSE(caught) << "the component went with its object";
    EXPECT_EQ(w.coin(), 250 + reward) << "the arrest ended with its suspect";
    EXPECT_EQ(w.savedCoin(), 250 + reward);
    EXPECT_EQ(w.engine.sequences().running(), 0u) << "the count-up ended too";
  }
}

TEST(ArrestSequenceTest, ASuspectQueuedForRemovalGetsNoSequenceButCountsAsBegun) {
  ArrestWorld w;
  LogCapture logs;
  w.engine.Destroy(w.suspect);  // queued: applied at the end of the next frame
  const ArrestSettings s{.payDelay = 0.1f, .minReward = 500, .rewardEnd = 1301};
  EXPECT_TRUE(w.caught->Begin(s, w.Scene(), false));
  EXPECT_TRUE(w.caught->arrest.begun());
  EXPECT_FALSE(w.caught->Begin(s, w.Scene(), false));
  w.engine.RunFrames(50, kDt);
  EXPECT_EQ(w.coin(), 250);
  EXPECT_EQ(w.engine.sequences().running(), 0u);
}

TEST(ArrestSequenceTest, WithoutSceneObjectsOrAStoreItStillRunsToTheEnd) {
  ArrestWorld w;
  // Nothing to show and nowhere to credit: the steps are skipped, the sequence ends, and
  // no reward is claimed that was not credited.
  w.engine.SetStore(nullptr);
  ArrestScene none;
  none.remove = w.suspect;
  Ref<SceneObject> alive = w.suspect;
  const ArrestSettings s{.payDelay = 0.5f,
                         .noticeHold = 0.5f,
                         .removeDelay = 0.5f,
                         .minReward = 500,
                         .rewardEnd = 1301};
  ASSERT_TRUE(w.caught->Begin(s, none, false));
  w.engine.RunFrames(200, kDt);
  EXPECT_FALSE(alive) << "removed all the same";
  EXPECT_EQ(w.store->GetInt(keys::kCoin), 250);
  EXPECT_EQ(w.engine.sequences().running(), 0u);
  EXPECT_FALSE(w.notice->isPlaying());
  EXPECT_FALSE(w.label->object().activeSelf());
}

TEST(ArrestSequenceTest, ARemovalTargetGoneBeforeTheEndIsSkipped) {
  ArrestWorld w;
  // A vehicle's root removed by other means while the controller lives elsewhere.
  SceneObject& root = w.engine.CreateObject("Root");
  ArrestScene scene = w.Scene();
  scene.remove = &root;
  const ArrestSettings s{.payDelay = 0.2f,
                         .noticeHold = 0.2f,
                         .removeDelay = 0.2f,
                         .minReward = 600,
                         .rewardEnd = 1401};
  ASSERT_TRUE(w.caught->Begin(s, scene, false));
  w.engine.Destroy(&root);
  w.engine.RunFrames(300, kDt);  // past the count-up and its hold
  EXPECT_TRUE(w.suspect->activeSelf()) << "only the named object is ever removed";
  EXPECT_EQ(w.coin(), 250 + w.caught->arrest.reward());
  EXPECT_EQ(w.engine.sequences().running(), 0u);
}

}  // namespace
}  // namespace pc
