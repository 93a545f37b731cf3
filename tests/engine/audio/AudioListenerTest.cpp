/*
 * Measures how loud the rendered mix is on each side and compares it with the gains recorded for
 * each Play, to check volume, choice of listener, panning and fading with distance. Helpers place
 * a listener or a looping tone, frames are run to render some mix, and Rms() reads a stretch of it
 * in seconds. Most comparisons are ratios of two stretches. For these the tone is started again
 * first, so that both hold the same part of the siren, and the first 0.1 s after a start is left
 * out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/ClipLibrary.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "tests/engine/audio/AudioTestSupport.hpp"

namespace pc {
namespace {

// 25 frames are half a second, and each adds 48000 x 0.02 = 960 stereo frames to the mix.
constexpr double kDt = 0.02;
constexpr int kRate = 48000;

// Levels are read from the rendered mix of the capture backend.
struct AudioListenerTest : ::testing::Test {
  Engine engine;
  std::unique_ptr<AudioSystem> audio = AudioSystem::Install(
      engine, AudioBackend::Capture, AudioConfig{.captureSampleRate = kRate, .captureMix = true});

  // At yaw 0 a listener faces +Z and has +X on its right.
  AudioListener& Listener(const char* name, Vec3 at, float yawDeg = 0.f) {
    SceneObject& o = engine.CreateObject(name);
    o.SetPositionAndRotation(at, Euler(0.f, yawDeg, 0.f));
    return o.Add<AudioListener>();
  }
  // A steady looping tone: the hi-lo siren's first half. Set up before its object is
  // active, as a scene builds it, so it plays on awake with these settings.
  AudioSource& Tone(const char* name, Vec3 at, float spatialBlend) {
    SceneObject& o = engine.CreateObject(name);
    o.SetActive(false);
    o.SetPosition(at);
    auto& s = o.Add<AudioSource>(ClipLibrary::Get("siren3"));
    s.loop = true;
    s.spatialBlend = spatialBlend;
    // With full blend the gain is 1 m over the distance, from 1 m outwards: 0.5 at 2 m, 0.05 at 20
    // m.
    s.minDistance = 1.f;
    s.maxDistance = 100.f;
    // This starts the tone and records a Play event, so each call to Tone() adds one event before
    // a test calls Play() itself.
    o.SetActive(true);
    return s;
  }
  // Channel 0 is the left and 1 the right.
  double Rms(double from, double to, int channel = -1) const {
    return test::MixRms(audio->captureMix(), kRate, from, to, channel);
  }
  // The mix grows with each frame's real time, so the unscaled clock gives the place in the mix
  // where the next frame will be written.
  double Now() const { return engine.time().unscaledTime; }
};

TEST_F(AudioListenerTest, MasterVolumeAppliesToEverything) {
  ASSERT_TRUE(audio->rendersWithOpenAl()) << "the capture mixes through OpenAL's loopback";
  Listener("Camera", Vec3(0.f));
  AudioSource& flat = Tone("Music", Vec3(0.f), 0.f);
  AudioSource& spatial = Tone("Car", Vec3(0.f, 0.f, 2.f), 1.f);
  engine.RunFrames(25, kDt);  // 0.5 s: the first tone of the siren
  const double full = Rms(0.1, 0.45);
  ASSERT_GT(full, 0.05);

  AudioListener::SetMasterVolume(engine, 0.25f);
  EXPECT_FLOAT_EQ(AudioListener::volume(engine), 0.25f);
  // Starting both again at 0.5 s lines up the windows: 0.6 to 0.95 s holds the same part of the
  // tone as 0.1 to 0.45 s did.
  flat.Play();
  spatial.Play();
  engine.RunFrames(25, kDt);
  EXPECT_NEAR(Rms(0.6, 0.95) / full, 0.25, 0.01);
  const auto plays = audio->Events(AudioEventKind::Play);
  // Two from the tones being switched on and two from the calls above, so indexes 2 and 3 are flat
  // and spatial at the new volume.
  ASSERT_EQ(plays.size(), 4u);
  EXPECT_FLOAT_EQ(plays[2].volume, 1.f) << "the source's own volume is unchanged";
  EXPECT_FLOAT_EQ(plays[2].gain, 0.25f);
  EXPECT_FLOAT_EQ(plays[3].gain, 0.25f * 0.5f) << "2 m away with a 1 m reference distance";

  LogCapture logs;
  AudioListener::SetMasterVolume(engine, 3.f);
  EXPECT_FLOAT_EQ(AudioListener::volume(engine), 1.f) << "clamped";
  // Out of range is brought to the nearest limit, but NaN has none: the volume stays as it was and
  // an error is logged.
  AudioListener::SetMasterVolume(engine, NAN);
  EXPECT_FLOAT_EQ(AudioListener::volume(engine), 1.f) << "refused";
  EXPECT_EQ(test::CountContaining(logs, "not a number", LogLevel::Error), 1u);
}

TEST_F(AudioListenerTest, OnlyTheEnabledListenerIsHeard) {
  AudioListener& near = Listener("Near", Vec3(0.f, 0.f, 1.f));
  // Disabled before the tone starts, so the first stretch is heard from 20 m although a listener
  // stands 1 m away.
  near.SetEnabled(false);
  AudioListener& far = Listener("Far", Vec3(0.f, 0.f, 20.f));
  AudioSource& car = Tone("Car", Vec3(0.f), 1.f);
  EXPECT_EQ(audio->listener(), &far);
  EXPECT_TRUE(far.isCurrent());
  EXPECT_FALSE(near.isCurrent());
  engine.RunFrames(20, kDt);
  const double fromFar = Rms(0.1, 0.4);
  EXPECT_FLOAT_EQ(audio->Events(AudioEventKind::Play)[0].gain, 1.f / 20.f);

  // Enabling a second listener makes it the one heard, with a warning.
  LogCapture logs;
  near.SetEnabled(true);
  EXPECT_EQ(test::CountContaining(logs, "2 audio listeners are enabled", LogLevel::Warning), 1u);
  EXPECT_EQ(audio->listener(), &near);
  car.Play();
  const double t = Now();
  engine.RunFrames(20, kDt);
  // The gain goes from 1/20 to 1/1, so the level is 20 times that of the first stretch.
  EXPECT_NEAR(Rms(t + 0.1, t + 0.4) / fromFar, 20.0, 1.0);

  // Disabling it goes back to the other one.
  near.SetEnabled(false);
  EXPECT_EQ(audio->listener(), &far);
  car.Play();
  const double t2 = Now();
  engine.RunFrames(20, kDt);
  EXPECT_NEAR(Rms(t2 + 0.1, t2 + 0.4) / fromFar, 1.0, 0.05);
}

TEST_F(AudioListenerTest, WithNoListenerSoundsAreHeardFromTheOriginWithOneWarning) {
  // The capture starts before the tone, so a warning given at any point from its start is counted.
  // Ten frames must not repeat it.
  LogCapture logs;
  Tone("Car", Vec3(0.f, 0.f, 4.f), 1.f);
  engine.RunFrames(10, kDt);
  EXPECT_EQ(test::CountContaining(logs, "No audio listener", LogLevel::Warning), 1u);
  EXPECT_EQ(audio->listener(), nullptr);
  // The car is 4 m from the origin, and 1 / 4 = 0.25.
  EXPECT_FLOAT_EQ(audio->Events(AudioEventKind::Play)[0].gain, 0.25f);
}

TEST_F(AudioListenerTest, ASourceFollowsItsObjectAndIsPannedByTheListenersFacing) {
  const struct {
    const char* what;
    float listenerYaw;
    Vec3 source;
    bool louderRight;
  } cases[] = {
      {"to the right (+X)", 0.f, Vec3(3.f, 0.f, 0.f), true},
      {"to the left (-X)", 0.f, Vec3(-3.f, 0.f, 0.f), false},
      {"+X with the listener turned round", 180.f, Vec3(3.f, 0.f, 0.f), false},
      {"+Z with the listener facing +X", 90.f, Vec3(0.f, 0.f, 3.f), false},
  };
  AudioListener& ear = Listener("Camera", Vec3(0.f));
  AudioSource& car = Tone("Car", Vec3(0.f), 1.f);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ear.object().SetRotation(Euler(0.f, c.listenerYaw, 0.f));
    car.object().SetPosition(c.source);
    car.Play();
    const double t = Now();
    engine.RunFrames(15, kDt);
    const double left = Rms(t + 0.1, t + 0.3, 0), right = Rms(t + 0.1, t + 0.3, 1);
    // One side must lead by more than half again, and the two checks together rule out both a near
    // tie and the wrong side.
    EXPECT_EQ(right > 1.5 * left, c.louderRight) << left << " / " << right;
    EXPECT_EQ(left > 1.5 * right, !c.louderRight) << left << " / " << right;
  }
  // Moving the object away fades it: 10 times as far is a tenth of the level.
  ear.object().SetRotation(QuatIdentity());
  // The last row left the listener turned to +X. With the turn undone, both places lie straight
  // ahead and only distance differs: gains of 1/2 and 1/20.
  car.object().SetPosition(Vec3(0.f, 0.f, 2.f));
  car.Play();
  double t = Now();
  engine.RunFrames(15, kDt);
  const double at2 = Rms(t + 0.1, t + 0.3);
  car.object().SetPosition(Vec3(0.f, 0.f, 20.f));
  car.Play();
  t = Now();
  engine.RunFrames(15, kDt);
  EXPECT_NEAR(Rms(t + 0.1, t + 0.3) / at2, 0.1, 0.01);
}

// The blend is OpenAL's rolloff factor: 1 m / (1 m + blend x (10 m - 1 m)).
TEST_F(AudioListenerTest, SpatialBlendFadesDistanceInGradually) {
  Listener("Camera", Vec3(0.f));
  const struct {
    float blend;
    float gain;
  } cases[] = {{0.f, 1.f}, {0.5f, 1.f / 5.5f}, {1.f, 0.1f}};
  for (const auto& c : cases) {
    // Old events are dropped so that index 0 is this row's Play. The gain is in the event already,
    // so no frame has to run.
    audio->ClearEvents();
    // At blend 0.5 the sum is 1 + 0.5 x 9 = 5.5, which gives 1 / 5.5. Blend 0 leaves distance out
    // and blend 1 gives 1 / 10.
    AudioSource& s = Tone("Car", Vec3(10.f, 0.f, 0.f), c.blend);
    EXPECT_FLOAT_EQ(audio->Events(AudioEventKind::Play).at(0).gain, c.gain) << c.blend;
    // Each row adds a tone of its own, so this one is switched off before the next.
    s.SetEnabled(false);
  }
}

}  // namespace
}  // namespace pc
