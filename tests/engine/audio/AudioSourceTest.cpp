/*
 * Steps an Engine by hand in frames of 0.02 s and checks how AudioSource components play, pause,
 * switch clips, overlap one-shots and stop. The fixture installs an AudioSystem on the engine
 * first, then adds a camera with a listener, and tests add their sources on top. Each test
 * compares what the source reports (position, flags, one-shot count), and in many cases the number
 * of voices the system holds, with values worked out from the frames run. Checks on the event log
 * are made with the capture backend only, while the rest hold for both.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/ClipLibrary.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "tests/engine/audio/AudioTestSupport.hpp"

namespace pc {
namespace {

constexpr double kDt = 0.02;  // 50 frames a second
// Frames in one second, so it has to change together with kDt: 50 * 0.02 = 1.0 s.
constexpr int kSecond = 50;

// The playback state must run the same with every backend, so each test runs on both
// the silent output and the capture (OpenAL loopback) output.
struct AudioSourceTest : ::testing::TestWithParam<AudioBackend> {
  // Members are built in this order and destroyed in reverse. The engine must exist before Install
  // receives it, and the audio system is destroyed before the engine it is installed on.
  Engine engine;
  std::unique_ptr<AudioSystem> audio = AudioSystem::Install(engine, GetParam());
  SceneObject& camera = engine.CreateObject("Camera");
  AudioListener& ear = camera.Add<AudioListener>();

  // The source starts playing inside Add, before loop is set, so the tests rely on loop taking
  // effect on a sound that has already started. The object name passed here is what the event log
  // later gives as the source.
  AudioSource& Source(const char* object, const char* clip, bool loop = false) {
    SceneObject& o = engine.CreateObject(object);
    auto& s = o.Add<AudioSource>(ClipLibrary::Get(clip));
    s.loop = loop;
    return s;
  }
  bool Capturing() const { return GetParam() == AudioBackend::Capture; }
};

// The first check comes before any frame has run, so enabling alone must start the clip. Then 25
// frames of 0.02 s put the position at 0.5 s.
TEST_P(AudioSourceTest, PlayOnAwakePlaysWhenEnabledAndTimeFollowsFrames) {
  AudioSource& siren = Source("Car", "siren1", true);
  EXPECT_TRUE(siren.isPlaying());
  engine.RunFrames(kSecond / 2, kDt);
  EXPECT_NEAR(siren.time(), 0.5, 1e-9);
}

TEST_P(AudioSourceTest, PauseThenResumeKeepsThePosition) {
  AudioSource& music = Source("Radio", "music", true);
  engine.RunFrames(25, kDt);
  music.Pause();
  EXPECT_FALSE(music.isPlaying());
  EXPECT_TRUE(music.isPaused());
  // Two seconds pass while paused. If the position were derived from the start time alone, it
  // would read 2.5 here instead of 0.5.
  engine.RunFrames(2 * kSecond, kDt);
  EXPECT_NEAR(music.time(), 0.5, 1e-9) << "a paused source holds its place";
  music.UnPause();
  EXPECT_TRUE(music.isPlaying());
  EXPECT_NEAR(music.time(), 0.5, 1e-9);
  engine.RunFrames(25, kDt);
  EXPECT_NEAR(music.time(), 1.0, 1e-9);
  // Play goes back to the start.
  music.Play();
  EXPECT_EQ(music.time(), 0.0);
}

TEST_P(AudioSourceTest, PlaybackRunsOnRealTimeWhileTheGameIsPaused) {
  AudioSource& rain = Source("Sky", "rain", true);
  // A scale of 0 stops game time, yet 50 frames must still move the clip by 50 * 0.02 = 1.0 s.
  engine.time().timeScale = 0.f;
  engine.RunFrames(kSecond, kDt);
  EXPECT_NEAR(rain.time(), 1.0, 1e-9);
}

TEST_P(AudioSourceTest, ALoopingClipKeepsPlayingAndAnotherEnds) {
  AudioSource& looping = Source("A", "siren3", true);  // 1.0 s
  AudioSource& once = Source("B", "siren3", false);
  engine.RunFrames(kSecond / 2, kDt);
  EXPECT_TRUE(once.isPlaying());
  // This makes 175 frames in all, or 3.5 s. The looping source has wrapped three times and stands
  // at 0.5, while the other ended at 1.0 s and went back to 0.
  engine.RunFrames(3 * kSecond, kDt);
  EXPECT_TRUE(looping.isPlaying());
  EXPECT_NEAR(looping.time(), 0.5, 1e-6) << "3.5 s into a 1 s loop";
  EXPECT_FALSE(once.isPlaying());
  EXPECT_EQ(once.time(), 0.0);
  EXPECT_EQ(audio->liveVoices(), 1u) << "the finished voice went back to the output";
  if (Capturing()) {
    const auto ends = audio->Events(AudioEventKind::End);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].source, "B");
    // The end is noticed only when a frame is processed, so its time may differ from the exact
    // length by up to one frame.
    EXPECT_NEAR(ends[0].time, 1.0, kDt + 1e-9) << "retired in the frame that reached its length";
  }
}

TEST_P(AudioSourceTest, PitchSetsThePlaybackRate) {
  AudioSource& engineHum = Source("Car", "engine", true);
  // Ten frames are 0.2 s of real time, and the expected 0.4 s means that this pitch works out at
  // twice the normal rate.
  engineHum.pitch = 2400.f / ClipLibrary::kEngineIdleRpm;
  engine.RunFrames(10, kDt);
  EXPECT_NEAR(engineHum.time(), 0.4, 1e-6);
  engineHum.pitch = 100.f;  // clamped to 4
  engine.RunFrames(1, kDt);
  // One frame at the limit adds 0.02 * 4 = 0.08 s to the 0.4 already played. Without the limit it
  // would add 2 s.
  EXPECT_NEAR(engineHum.time(), 0.48, 1e-6);
}

TEST_P(AudioSourceTest, OneShotsOverlapAndLeaveTheMainClipAlone) {
  AudioSource& car = Source("Car", "engine", true);
  engine.RunFrames(5, kDt);
  car.PlayOneShot(ClipLibrary::Get("door_close"));  // 0.5 s
  engine.RunFrames(5, kDt);
  car.PlayOneShot(ClipLibrary::Get("horn1"), 0.5f);  // 0.5 s
  EXPECT_EQ(car.oneShotCount(), 2u);
  engine.RunFrames(1, kDt);
  EXPECT_EQ(audio->liveVoices(), 3u);
  // The door starts at 0.1 s and the horn at 0.2 s, each 0.5 s long, so both are over by 0.7 s.
  // This run reaches 1.22 s, which leaves only the looping hum.
  engine.RunFrames(kSecond, kDt);
  EXPECT_EQ(car.oneShotCount(), 0u);
  EXPECT_TRUE(car.isPlaying());
  EXPECT_NEAR(car.time(), 0.22, 1e-6) << "1.22 s into the 1 s hum";
  if (Capturing()) {
    const auto shots = audio->Events(AudioEventKind::OneShot);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].clip, "door_close");
    EXPECT_EQ(shots[1].clip, "horn1");
    EXPECT_FLOAT_EQ(shots[1].volume, 0.5f);
    const auto doorEnd = audio->Events(AudioEventKind::End, "door_close");
    ASSERT_EQ(doorEnd.size(), 1u);
    // The first shot must end in a later frame than the one where the second began. A source that
    // cut off the old shot to play the new one would fail here.
    EXPECT_GT(doorEnd[0].frame, shots[1].frame) << "both sounded together";
  }
}

TEST_P(AudioSourceTest, ABurstOfOneShotsIsCapped) {
  AudioSource& counter = Source("Score", "coin_tick");
  // Source has already started the clip by now, so clearing the flag does not take that play back.
  // This is why one voice beyond the cap is expected below.
  counter.playOnAwake = false;
  for (int i = 0; i < 20; ++i) counter.PlayOneShot(counter.clip());
  EXPECT_EQ(counter.oneShotCount(), AudioSource::kMaxOneShots);
  engine.RunFrames(1, kDt);
  EXPECT_EQ(audio->liveVoices(), AudioSource::kMaxOneShots + 1) << "plus its play-on-awake";
  if (Capturing()) {
    // Twenty requests with four stops leave 16 shots, so a request over the cap ends a shot
    // instead of being refused. The 4 must change if kMaxOneShots or the loop count does.
    EXPECT_EQ(audio->Events(AudioEventKind::Stop).size(), 4u);
  }
}

TEST_P(AudioSourceTest, DisablingStopsTheSource) {
  // Each row switches the source off and on at a different level. All the lambdas take the same
  // three arguments and capture nothing, so they convert to plain function pointers that one loop
  // can call.
  const struct {
    const char* how;
    void (*off)(SceneObject& parent, SceneObject& o, AudioSource& s);
    void (*on)(SceneObject& parent, SceneObject& o, AudioSource& s);
  } cases[] = {
      {"component", [](SceneObject&, SceneObject&, AudioSource& s) { s.SetEnabled(false); },
       [](SceneObject&, SceneObject&, AudioSource& s) { s.SetEnabled(true); }},
      {"object", [](SceneObject&, SceneObject& o, AudioSource&) { o.SetActive(false); },
       [](SceneObject&, SceneObject& o, AudioSource&) { o.SetActive(true); }},
      {"parent", [](SceneObject& p, SceneObject&, AudioSource&) { p.SetActive(false); },
       [](SceneObject& p, SceneObject&, AudioSource&) { p.SetActive(true); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    // Objects from earlier passes stay in the engine, so each pass builds its own parent and
    // child.
    SceneObject& parent = engine.CreateObject(std::string("Car_") + c.how);
    SceneObject& o = engine.CreateObject("Siren", &parent);
    auto& s = o.Add<AudioSource>(ClipLibrary::Get("siren2"));
    s.loop = true;
    engine.RunFrames(10, kDt);
    ASSERT_TRUE(s.isPlaying());
    s.PlayOneShot(ClipLibrary::Get("airhorn"));
    engine.RunFrames(1, kDt);
    ASSERT_EQ(audio->liveVoices(), 2u);
    // Clearing the log here makes the two stops counted below belong to this switch-off alone: the
    // main clip and the airhorn.
    audio->ClearEvents();
    c.off(parent, o, s);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0);
    EXPECT_EQ(s.oneShotCount(), 0u);
    EXPECT_EQ(audio->liveVoices(), 0u);
    if (Capturing()) {
      EXPECT_EQ(audio->Events(AudioEventKind::Stop).size(), 2u);
    }
    engine.RunFrames(10, kDt);
    EXPECT_EQ(s.time(), 0.0) << "a stopped source does not advance";
    c.on(parent, o, s);
    EXPECT_TRUE(s.isPlaying()) << "play-on-awake starts it again";
    // Leaves no voice running, as the next pass expects exactly two live voices of its own.
    s.SetEnabled(false);
  }
}

TEST_P(AudioSourceTest, DestroyingFreesTheVoice) {
  AudioSource& a = Source("A", "rain", true);
  AudioSource& b = Source("B", "radio", true);
  engine.RunFrames(1, kDt);
  EXPECT_EQ(audio->liveVoices(), 2u);
  EXPECT_EQ(audio->sourceCount(), 2u);
  // One call destroys a whole object and the other just a component, and both must release the
  // voice and the registration. The counts are read after a frame, so the test does not demand
  // that this happens at once.
  engine.Destroy(&a.object());
  engine.Destroy(&b);
  engine.RunFrames(1, kDt);
  EXPECT_EQ(audio->liveVoices(), 0u);
  EXPECT_EQ(audio->sourceCount(), 0u);
}

TEST_P(AudioSourceTest, AssigningAClipWhilePlayingSwitchesToIt) {
  AudioSource& siren = Source("Car", "siren1", true);
  engine.RunFrames(25, kDt);
  // The old position of 0.5 s must not carry over. The new clip starts from 0 without a call to
  // Play, and it replaces the old voice instead of adding a second.
  siren.SetClip(ClipLibrary::Get("siren2"));
  EXPECT_TRUE(siren.isPlaying());
  EXPECT_EQ(siren.time(), 0.0);
  engine.RunFrames(5, kDt);
  EXPECT_NEAR(siren.time(), 0.1, 1e-9);
  EXPECT_EQ(audio->liveVoices(), 1u);
  if (Capturing()) {
    EXPECT_EQ(audio->Events(AudioEventKind::Play, "siren2").size(), 1u);
  }
  // While paused it stays paused, at the start of the new clip.
  siren.Pause();
  siren.SetClip(ClipLibrary::Get("siren3"));
  engine.RunFrames(5, kDt);
  EXPECT_TRUE(siren.isPaused());
  EXPECT_EQ(siren.time(), 0.0);
  siren.UnPause();
  engine.RunFrames(5, kDt);
  EXPECT_NEAR(siren.time(), 0.1, 1e-9);
  // No clip: nothing to play.
  siren.SetClip(nullptr);
  EXPECT_FALSE(siren.isPlaying());
  // No frame runs between SetClip and this check, so the release cannot wait for the next update.
  EXPECT_EQ(audio->liveVoices(), 0u) << "its voice is released at once";
}

TEST_P(AudioSourceTest, PlayingWithoutAClipOrWhileDisabledIsRefused) {
  LogCapture logs;
  SceneObject& o = engine.CreateObject("Empty");
  auto& s = o.Add<AudioSource>();
  s.Play();
  s.PlayOneShot(nullptr);
  // One warning comes from Play and one from PlayOneShot. The capture was already open when the
  // source was added, so play-on-awake without a clip must not log a third.
  EXPECT_EQ(test::CountContaining(logs, "no clip", LogLevel::Warning), 2u);
  s.SetClip(ClipLibrary::Get("ui_click"));
  s.SetEnabled(false);
  s.Play();
  EXPECT_EQ(test::CountContaining(logs, "disabled", LogLevel::Warning), 1u);
  EXPECT_FALSE(s.isPlaying());
}

TEST_P(AudioSourceTest, InspectShowsThePlaybackState) {
  AudioSource& s = Source("Car", "horn3");
  s.volume = 0.25f;
  engine.RunFrames(5, kDt);
  Inspection in;
  s.Inspect(in);
  // Find gives a pointer that is dereferenced below, so a missing key has to end the test here. A
  // value of another type would make std::get throw.
  ASSERT_TRUE(in.Find("clip") && in.Find("isPlaying") && in.Find("time") && in.Find("volume") &&
              in.Find("loop"));
  EXPECT_EQ(std::get<std::string>(*in.Find("clip")), "horn3");
  EXPECT_TRUE(std::get<bool>(*in.Find("isPlaying")));
  EXPECT_NEAR(std::get<double>(*in.Find("time")), 0.1, 1e-9);
  EXPECT_DOUBLE_EQ(std::get<double>(*in.Find("volume")), 0.25);
  EXPECT_FALSE(std::get<bool>(*in.Find("loop")));
}

// The last argument turns the backend into part of the test name, so BackendName must give
// distinct texts made of characters that GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Backends, AudioSourceTest,
                         ::testing::Values(AudioBackend::Silent, AudioBackend::Capture),
                         [](const auto& info) { return std::string(BackendName(info.param)); });

}  // namespace
}  // namespace pc
