// OpenAL's distance model and Doppler shift, as a player hears them: a car passing the
// listener is heard higher while it comes and lower once it has gone by, in the captured
// mix that OpenAL renders; the gains and pitch the audio system works out itself (for the
// silent backend, the event log and the playback clock) are the ones OpenAL renders.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/DistanceModel.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "tests/engine/audio/AudioTestSupport.hpp"

namespace pc {
namespace {

constexpr double kDt = 0.02;
constexpr int kRate = 48000;
constexpr double kToneHz = 1000.0;

// One second of a steady 1 kHz tone, a whole number of cycles, so it loops seamlessly.
ClipPtr Tone(double seconds = 1.0) {
  std::vector<float> s(static_cast<std::size_t>(seconds * kRate));
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] =
        0.5f * static_cast<float>(std::sin(2.0 * M_PI * kToneHz * static_cast<double>(i) / kRate));
  return AudioClip::FromFloat("tone", kRate, std::move(s), true);
}

// The pitch of the captured mix between two times, from its zero crossings (both channels
// summed: the tone is the same in each, only louder on one side).
double HeardHz(const std::vector<float>& mix, double from, double to) {
  const auto a = static_cast<std::size_t>(from * kRate), b = static_cast<std::size_t>(to * kRate);
  int crossings = 0;
  float last = mix[2 * a] + mix[2 * a + 1];
  std::size_t first = 0, lastCrossing = 0;
  for (std::size_t f = a + 1; f < b && 2 * f + 1 < mix.size(); ++f) {
    const float v = mix[2 * f] + mix[2 * f + 1];
    if ((last < 0.f) != (v < 0.f)) {
      if (crossings == 0) first = f;
      lastCrossing = f;
      ++crossings;
    }
    last = v;
  }
  if (crossings < 3) return 0.0;
  return (crossings - 1) / 2.0 / (static_cast<double>(lastCrossing - first) / kRate);
}

struct DopplerTest : ::testing::Test {
  Engine engine;
  std::unique_ptr<AudioSystem> audio = AudioSystem::Install(
      engine, AudioBackend::Capture, AudioConfig{.captureSampleRate = kRate, .captureMix = true});
  AudioListener& ear = engine.CreateObject("Camera").Add<AudioListener>();

  AudioSource& Car(Vec3 at, ClipPtr clip, bool loop) {
    SceneObject& o = engine.CreateObject("Car");
    o.SetActive(false);
    o.SetPosition(at);
    AudioSource& s = o.Add<AudioSource>(std::move(clip));
    s.loop = loop;
    s.spatialBlend = 1.f;
    s.minDistance = 5.f;
    o.SetActive(true);
    return s;
  }
};

TEST_F(DopplerTest, ACarPassingTheListenerIsHeardHigherComingAndLowerGoing) {
  // 30 m/s (108 km/h) along X, 10 m in front of the listener, from 60 m left to 60 m right.
  constexpr float kSpeed = 30.f;
  AudioSource& car = Car(Vec3(-60.f, 0.f, 10.f), Tone(), true);
  struct Heard {
    double from, to;
    float pitch;
  };
  std::vector<Heard> windows;
  const int frames = static_cast<int>(120.f / kSpeed / kDt);
  for (int i = 0; i < frames; ++i) {
    car.object().SetPosition(
        Vec3(-60.f + kSpeed * static_cast<float>(kDt) * static_cast<float>(i), 0.f, 10.f));
    const double t = engine.time().unscaledTime;
    engine.Frame(kDt);
    if (i == 10 || i == frames - 15) windows.push_back({t, t + 0.2, car.heardPitch()});
  }
  ASSERT_EQ(windows.size(), 2u);
  const Heard coming = windows[0], going = windows[1];
  // Along the line to the listener the car comes at nearly its full speed, then goes.
  EXPECT_NEAR(coming.pitch, 343.3 / (343.3 - 29.5), 0.005);
  EXPECT_NEAR(going.pitch, 343.3 / (343.3 + 29.5), 0.005);
  const auto& mix = audio->captureMix();
  const double hzComing = HeardHz(mix, coming.from, coming.to),
               hzGoing = HeardHz(mix, going.from, going.to);
  EXPECT_NEAR(hzComing / kToneHz, coming.pitch, 0.01)
      << "OpenAL renders the shift the audio system works out";
  EXPECT_NEAR(hzGoing / kToneHz, going.pitch, 0.01);
  EXPECT_GT(hzComing, 1.08 * kToneHz);
  EXPECT_LT(hzGoing, 0.93 * kToneHz);

  // Standing still, the tone is its own pitch again.
  engine.RunFrames(5, kDt);
  const double t = engine.time().unscaledTime;
  engine.RunFrames(10, kDt);
  EXPECT_NEAR(HeardHz(mix, t, t + 0.2) / kToneHz, 1.0, 0.005);
  EXPECT_FLOAT_EQ(car.heardPitch(), 1.f);
}

TEST_F(DopplerTest, TheRenderedLevelFollowsTheInverseDistanceClampedModel) {
  AudioSource& car = Car(Vec3(0.f, 0.f, 5.f), Tone(), true);
  car.maxDistance = 40.f;
  engine.RunFrames(10, kDt);
  const double atReference = test::MixRms(audio->captureMix(), kRate, 0.05, 0.2);
  ASSERT_GT(atReference, 0.05);
  const struct {
    float distance, rolloff;
  } cases[] = {
      {2.f, 1.f}, {10.f, 1.f}, {20.f, 1.f}, {20.f, 0.5f}, {80.f, 1.f} /* past the max distance */};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.distance << " m, rolloff " << c.rolloff);
    car.spatialBlend = c.rolloff;
    car.object().SetPosition(Vec3(0.f, 0.f, c.distance));  // a jump: no Doppler shift
    engine.RunFrames(2, kDt);
    const double t = engine.time().unscaledTime;
    engine.RunFrames(8, kDt);
    const float model = al::InverseDistanceClampedGain(c.distance, 5.f, 40.f, c.rolloff);
    EXPECT_FLOAT_EQ(car.heardGain(), model);
    EXPECT_NEAR(test::MixRms(audio->captureMix(), kRate, t + 0.02, t + 0.15) / atReference, model,
                0.01 + 0.02 * model);
  }
}

// The playback clock runs at the shifted rate on every backend, so a one-shot coming
// towards the listener ends when the device has played it, silent or not.
TEST(DopplerClockTest, AShiftedOneShotEndsWhenTheDevicePlaysItOut) {
  for (AudioBackend backend : {AudioBackend::Silent, AudioBackend::Capture}) {
    SCOPED_TRACE(BackendName(backend));
    Engine engine;
    auto audio = AudioSystem::Install(engine, backend,
                                      AudioConfig{.captureSampleRate = kRate, .captureMix = true});
    engine.CreateObject("Camera").Add<AudioListener>();
    SceneObject& o = engine.CreateObject("Car");
    o.SetPosition(Vec3(0.f, 0.f, 200.f));
    AudioSource& car = o.Add<AudioSource>();
    car.spatialBlend = 1.f;
    car.playOnAwake = false;
    const ClipPtr second = Tone(1.0);
    // Coming straight at the listener at 40 m/s: the clip plays 343.3 / 303.3 as fast.
    const float shift = 343.3f / (343.3f - 40.f);
    int frame = 0;
    auto step = [&] {
      o.SetPosition(
          Vec3(0.f, 0.f, 200.f - 40.f * static_cast<float>(kDt) * static_cast<float>(frame++)));
      engine.Frame(kDt);
    };
    for (int i = 0; i < 5; ++i) step();  // up to speed
    car.SetClip(second);
    car.Play();
    const double started = engine.time().unscaledTime;
    while (car.isPlaying() && frame < 200) step();
    const double lasted = engine.time().unscaledTime - started;
    EXPECT_NEAR(lasted, 1.0 / shift, kDt + 1e-9);
    if (backend == AudioBackend::Capture) {
      // The tone is in the mix up to that time and not a frame after.
      const auto& mix = audio->captureMix();
      EXPECT_GT(
          test::MixRms(mix, kRate, started + 1.0 / shift - 0.05, started + 1.0 / shift - 0.01),
          0.001);
      EXPECT_LT(
          test::MixRms(mix, kRate, started + 1.0 / shift + 0.01, started + 1.0 / shift + 0.05),
          1e-6);
    }
  }
}

TEST(DistanceModelTest, TheFormulasOpenAlDocuments) {
  EXPECT_FLOAT_EQ(al::InverseDistanceClampedGain(0.5f, 1.f, 100.f, 1.f), 1.f)
      << "inside the reference";
  EXPECT_FLOAT_EQ(al::InverseDistanceClampedGain(4.f, 1.f, 100.f, 1.f), 0.25f);
  EXPECT_FLOAT_EQ(al::InverseDistanceClampedGain(4.f, 1.f, 100.f, 0.f), 1.f) << "no rolloff";
  EXPECT_FLOAT_EQ(al::InverseDistanceClampedGain(500.f, 1.f, 100.f, 1.f), 0.01f)
      << "clamped at the max";
  EXPECT_FLOAT_EQ(al::InverseDistanceClampedGain(4.f, 0.f, 100.f, 1.f), 1.f)
      << "no reference: no fade";
  const Vec3 o(0.f);
  EXPECT_FLOAT_EQ(al::DopplerShift(o, o, Vec3(0.f, 0.f, 10.f), o), 1.f);
  EXPECT_FLOAT_EQ(al::DopplerShift(o, o, Vec3(0.f, 0.f, 10.f), Vec3(0.f, 0.f, -20.f)),
                  343.3f / 323.3f);
  EXPECT_FLOAT_EQ(al::DopplerShift(o, Vec3(0.f, 0.f, 20.f), Vec3(0.f, 0.f, 10.f), o),
                  363.3f / 343.3f)
      << "the listener driving towards it";
  EXPECT_FLOAT_EQ(al::DopplerShift(o, Vec3(0.f, 0.f, -400.f), Vec3(0.f, 0.f, 10.f), o), 0.f)
      << "outrunning the sound";
  EXPECT_FLOAT_EQ(al::DopplerShift(o, o, Vec3(0.f, 0.f, 10.f), Vec3(0.f, 0.f, -400.f)),
                  al::kMaxShift);
  EXPECT_FLOAT_EQ(al::DopplerShift(o, Vec3(5.f), o, Vec3(5.f)), 1.f) << "at one place";
}

}  // namespace
}  // namespace pc
