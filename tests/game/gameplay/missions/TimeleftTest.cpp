// The countdown of checkpoint runs and of mode 3.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/ClipLibrary.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Keys.hpp"
#include "game/gameplay/missions/Timeleft.hpp"
#include "tests/game/gameplay/missions/MissionsTestSupport.hpp"

namespace pc {
namespace {

// Checks the countdown component through real engine frames: the limit a run starts with, how it
// runs down, and what happens at zero. Start() stores the mode, builds the label object and runs
// one frame, so every test begins with one frame already counted. The expiry tests call Build(),
// which adds a moving car, a checkpoint, a hidden failure panel and a sound, then run about 1000
// frames of 0.02 s to reach zero.
struct TimeleftTest : test::MissionFixture {
  SceneObject* own = nullptr;
  Timeleft* timer = nullptr;
  Text* seconds = nullptr;

  // The countdown on its label object, started in `mode`.
  void Start(int mode) {
    // The mode is stored before the component exists, and its fields are set before Step(), so the
    // first frame finds all of them.
    store.SetInt(keys::kStartGO, mode);
    own = &engine.CreateObject("Countdown");
    seconds = &own->Add<Text>("scene text");
    timer = &own->Add<Timeleft>();
    timer->own = own;
    timer->text = seconds;
    Step();
  }
};

// Mode, the level key's value, and the countdown it starts with.
struct LimitCase {
  int mode;
  int level;  // "Checkpoint" in mode 2, "SucluCar" in mode 3
  float limit;
};

class TimeLimitTest : public TimeleftTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(TimeLimitTest, StartsWithTheLimitOfTheLevel) {
  const LimitCase c = GetParam();
  // The other mode's key is set too, to show it is not the one read.
  store.SetInt(c.mode == 2 ? keys::kCheckpoint : keys::kSucluCar, c.level);
  // With 0 here a wrong read shows: in the case {2, 5, 50} the checkpoint limit for level 0 would
  // be 20, not 50.
  store.SetInt(c.mode == 2 ? keys::kSucluCar : keys::kCheckpoint, 0);
  Start(c.mode);
  // After the frame in Start() 19.98 s of a 20-second limit remain, yet the label reads 20;
  // cutting off the fraction would give 19.
  EXPECT_NEAR(timer->timeLeft(), c.limit - static_cast<float>(test::kDt), 1e-4f);
  EXPECT_EQ(seconds->text(), std::to_string(static_cast<int>(c.limit)));
  EXPECT_TRUE(own->activeSelf());
}

// Some neighbouring levels share a limit, so the cases take both ends of such a run: 11 and 13 for
// 80 s, 14 and 16 for 90 s. Limits do not simply grow: level 17 drops to 60.
INSTANTIATE_TEST_SUITE_P(
    Checkpoint, TimeLimitTest,
    ::testing::Values(LimitCase{2, 0, 20}, LimitCase{2, 1, 30}, LimitCase{2, 2, 35},
                      LimitCase{2, 3, 40}, LimitCase{2, 4, 40}, LimitCase{2, 5, 50},
                      LimitCase{2, 6, 50}, LimitCase{2, 7, 60}, LimitCase{2, 8, 60},
                      LimitCase{2, 9, 70}, LimitCase{2, 10, 70}, LimitCase{2, 11, 80},
                      LimitCase{2, 13, 80}, LimitCase{2, 14, 90}, LimitCase{2, 16, 90},
                      LimitCase{2, 17, 60}, LimitCase{2, 18, 100}, LimitCase{2, 19, 110},
                      LimitCase{2, 20, 110}, LimitCase{2, 21, 300}, LimitCase{2, 22, 300},
                      LimitCase{2, -1, 300}));
// The same level number has another limit here: level 0 gives 40 s, against 20 s in mode 2.
INSTANTIATE_TEST_SUITE_P(SucluCar, TimeLimitTest,
                         ::testing::Values(LimitCase{3, 0, 40}, LimitCase{3, 1, 60},
                                           LimitCase{3, 2, 70}, LimitCase{3, 3, 70},
                                           LimitCase{3, 4, 90}, LimitCase{3, 5, 100},
                                           LimitCase{3, 6, 120}, LimitCase{3, 7, 120},
                                           LimitCase{3, 8, 140}, LimitCase{3, 10, 140},
                                           LimitCase{3, 11, 160}, LimitCase{3, 13, 160},
                                           LimitCase{3, 14, 300}, LimitCase{3, 21, 300}));

class OtherModeTest : public TimeleftTest, public ::testing::WithParamInterface<int> {};

TEST_P(OtherModeTest, HidesItsObjectOutsideModesTwoAndThree) {
  store.SetInt(keys::kCheckpoint, 0);
  Start(GetParam());
  EXPECT_FALSE(own->activeSelf());
  EXPECT_EQ(seconds->text(), "scene text") << "the hidden countdown does not run";
}

INSTANTIATE_TEST_SUITE_P(Modes, OtherModeTest, ::testing::Values(0, 1, 4));

struct ExpiryTest : TimeleftTest {
  std::unique_ptr<AudioSystem> audio;
  SceneObject* car = nullptr;
  SceneObject* failed = nullptr;
  Text* failYazi = nullptr;
  AudioSource* ses = nullptr;

  // A 20-second checkpoint run with the chosen car driving and the failure panel hidden.
  void Build(int dilSec) {
    audio = AudioSystem::Install(engine, AudioBackend::Capture);
    store.SetInt(keys::kCheckpoint, 0);
    store.SetInt(keys::kWhichCar, 0);
    store.SetInt(keys::kDilSec, dilSec);
    car = &Car("PoliceCar1", {0.f, 1.f, 0.f});
    car->Get<Rigidbody>()->SetVelocity({0.f, 0.f, 5.f});
    auto& checkpoint = engine.CreateObject("Finish").Add<Checkpoint>();
    checkpoint.carRig1 = car->Get<Rigidbody>();
    failed = &Hidden("Failed");
    failYazi = &engine.CreateObject("FailText").Add<Text>("scene text");
    ses = &engine.CreateObject("TimeUp").Add<AudioSource>();
    ses->playOnAwake = false;
    ses->SetClip(ClipLibrary::Get("time_up"));
    Start(2);
    // The timer is given no car of its own; the checkpoint holds the car's rigidbody. These fields
    // are set after the first frame, with nearly 20 s still to go before expiry.
    timer->script = &checkpoint;
    timer->failed = failed;
    timer->failYazi = failYazi;
    timer->ses = ses;
  }
  // Runs before the fixture's members are destroyed, so the audio system goes while the engine
  // still exists.
  void TearDown() override { audio.reset(); }
};

TEST_F(ExpiryTest, CountsDownInWholeSecondsStandsStillWhilePausedAndFailsAtZero) {
  Build(0);
  // The frame run by Start() makes it 250, and 250 × 0.02 s = 5 s.
  engine.RunFrames(249, test::kDt);  // 5 s in
  EXPECT_EQ(seconds->text(), "15");
  engine.time().timeScale = 0.f;
  engine.RunFrames(100, test::kDt);
  EXPECT_NEAR(timer->timeLeft(), 15.f, 1e-3f) << "the countdown is game time";
  engine.time().timeScale = 1.f;
  EXPECT_TRUE(car->Get<Rigidbody>()->velocity().z > 4.f);
  EXPECT_FALSE(failed->activeSelf());

  engine.RunFrames(750, test::kDt);  // 15 s more: the time runs out on the way
  EXPECT_TRUE(timer->expired());
  EXPECT_TRUE(failed->activeSelf());
  EXPECT_EQ(failYazi->text(), "Time's Up");
  EXPECT_EQ(seconds->text(), "0") << "never a negative count";
  EXPECT_EQ(timer->timeLeft(), 0.f);
  EXPECT_FLOAT_EQ(car->Get<Rigidbody>()->velocity().z, 0.f);

  // The car stays stopped for as long as the scene lasts.
  car->Get<Rigidbody>()->SetVelocity({0.f, 0.f, 5.f});
  // The velocity given just before must be gone after a single frame, so stopping the car once at
  // expiry would not be enough.
  Step();
  EXPECT_FLOAT_EQ(car->Get<Rigidbody>()->velocity().z, 0.f);
}

TEST_F(ExpiryTest, TheTimeUpSoundPlaysOnceAndRunsToItsEnd) {
  Build(0);
  engine.RunFrames(1000, test::kDt);
  ASSERT_TRUE(timer->expired());
  engine.RunFrames(25, test::kDt);  // half a second after
  EXPECT_EQ(audio->Events(AudioEventKind::Play, "time_up").size(), 1u);
  EXPECT_TRUE(ses->isPlaying());
  // A sound started anew in each frame would stand near 0.02 s here.
  EXPECT_GT(ses->time(), 0.4) << "not restarted every frame";
}

class FailTextTest : public ExpiryTest,
                     public ::testing::WithParamInterface<std::pair<int, const char*>> {};

TEST_P(FailTextTest, TheFailureMessageFollowsTheOlderLanguageKey) {
  Build(GetParam().first);
  engine.RunFrames(1001, test::kDt);
  EXPECT_EQ(failYazi->text(), GetParam().second);
}

// Of these values only 1 selects the Turkish message; 0 and 2 both give the English one.
INSTANTIATE_TEST_SUITE_P(DilSec, FailTextTest,
                         ::testing::Values(std::pair{0, "Time's Up"}, std::pair{1, "Süre Doldu"},
                                           std::pair{2, "Time's Up"}));

}  // namespace
}  // namespace pc
