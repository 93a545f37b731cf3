/*
 * Plays a siren in a small scene on the capture, silent and OpenAL backends and checks what is
 * left behind. With capture, calls on a source become events stamped with frame and time, and a
 * mix is rendered if the config asks for one. With a device or silent, a shared helper checks the
 * playback state that the game sees. The system belongs to whoever installed it, one to an engine,
 * and sources keep their state before it comes and after it is gone. Time moves by engine frames,
 * so an expected time is a frame count times kDt.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/ClipLibrary.hpp"
#include "engine/core/Assert.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "tests/engine/audio/AudioTestSupport.hpp"
#include "tests/support/TempRoot.hpp"

namespace pc {
namespace {

// 50 frames make a second, and one frame is 48000 x 0.02 = 960 stereo frames of mix, a whole
// number, so the sizes below come out exact.
constexpr double kDt = 0.02;
constexpr int kRate = 48000;

AudioConfig WithMix() {
  return AudioConfig{.captureSampleRate = kRate, .captureMix = true};
}

// A police car with its siren on a child object, heard from the camera 5 m behind it.
// Built inactive and then switched on, as a scene is.
struct Street {
  explicit Street(Engine& engine) {
    engine.CreateObject("Camera").Add<AudioListener>().object().SetPosition(Vec3(0.f, 0.f, -5.f));
    SceneObject& car = engine.CreateObject("PoliceCar");
    // The car must be inactive while the source is added and set up. Otherwise the source would
    // awake with its default settings, before playOnAwake is turned off.
    car.SetActive(false);
    SceneObject& siren = engine.CreateObject("Siren", &car);
    source = &siren.Add<AudioSource>(ClipLibrary::Get("siren1"));
    source->playOnAwake = false;
    source->loop = true;
    source->spatialBlend = 1.f;
    // The camera is 5 m away, exactly this distance, so the siren is heard at full gain.
    source->minDistance = 5.f;
    car.SetActive(true);
  }
  // Not owned: the object lives in the engine, and the pointer is of no use once that object is
  // destroyed.
  AudioSource* source = nullptr;
};

TEST(AudioCaptureTest, RecordsASirenStartAndRendersIt) {
  Engine engine;
  auto audio = AudioSystem::Install(engine, AudioBackend::Capture, WithMix());
  ASSERT_EQ(audio->backend(), AudioBackend::Capture);
  ASSERT_TRUE(audio->rendersWithOpenAl());
  Street street(engine);
  engine.RunFrames(10, kDt);
  // Switching the car on has started nothing, as playOnAwake was off by then.
  EXPECT_TRUE(audio->events().empty());

  street.source->Play();
  const auto plays = audio->Events(AudioEventKind::Play, "siren1");
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].source, "PoliceCar/Siren");
  // Play() is called between frames and is stamped with the ten frames already run: 10 x 0.02 s =
  // 0.2 s.
  EXPECT_EQ(plays[0].frame, 10u);
  EXPECT_NEAR(plays[0].time, 0.2, 1e-9);
  EXPECT_FLOAT_EQ(plays[0].volume, 1.f);
  EXPECT_FLOAT_EQ(plays[0].gain, 1.f) << "within the 5 m reference distance";

  engine.RunFrames(40, kDt);
  // Exactly one second of stereo frames: the loopback renders each frame's real time.
  ASSERT_EQ(audio->captureMix().size(), 2u * kRate);
  const auto& mix = audio->captureMix();
  EXPECT_LT(test::MixRms(mix, kRate, 0.0, 0.2), 1e-6) << "silence before the siren";
  // The window opens 0.05 s after the start at 0.2 s, which keeps the edge between silence and
  // sound out of both measurements.
  EXPECT_GT(test::MixRms(mix, kRate, 0.25, 1.0), 0.1) << "the siren after it";

  // The process id keeps test processes that run side by side from writing to the same file.
  const auto file =
      pc::test::TempRoot() / ("pc_audio_capture_" + std::to_string(::getpid()) + ".wav");
  ASSERT_TRUE(audio->WriteCaptureWav(file));
  std::ifstream in(file, std::ios::binary);
  // The extra brackets around the first iterator keep this line from being read as the declaration
  // of a function.
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(file);
  // A 44-byte header, then two channels of two bytes for each of the 48000 stereo frames: 192044
  // bytes.
  ASSERT_EQ(bytes.size(), 44u + 2u * 2u * kRate);
  EXPECT_EQ(std::string(bytes.data(), 4), "RIFF");
  EXPECT_EQ(std::string(bytes.data() + 8, 4), "WAVE");
  // A stereo frame takes 4 bytes, so frame 24000 starts at byte 44 + 96000, low byte first. The
  // casts to uint8_t stop a negative char from spreading its sign over the high byte. In the float
  // mix the same left sample is at index 2 x 24000.
  const std::size_t f = kRate / 2;  // half a second in, left channel
  const auto sample = static_cast<int16_t>(static_cast<uint8_t>(bytes[44 + 4 * f]) |
                                           (static_cast<uint8_t>(bytes[45 + 4 * f]) << 8));
  // Rounding to 16 bits may move the value by up to one step, hence the tolerance.
  EXPECT_NEAR(sample / 32767.0, mix[2 * f], 1.0 / 32767.0);
}

TEST(AudioCaptureTest, TheSameRunGivesTheSameMixAndEvents) {
  // Each run has an engine, a system and a scene of its own, so nothing carries over from the
  // first to the second.
  auto run = [] {
    Engine engine;
    auto audio = AudioSystem::Install(engine, AudioBackend::Capture, WithMix());
    Street street(engine);
    street.source->Play();
    for (int i = 0; i < 30; ++i) {
      // The parent is moved, not the siren, and it goes from 5 m to 19.5 m from the camera, so the
      // comparison covers a level that changes as it plays.
      street.source->object().parent()->SetPosition(Vec3(0.f, 0.f, 0.5f * i));
      if (i == 10) street.source->PlayOneShot(ClipLibrary::Get("horn2"));
      if (i == 20) street.source->Pause();
      engine.Frame(kDt);
    }
    std::vector<std::string> events;
    for (const AudioEvent& e : audio->events())
      events.push_back(std::string(EventKindName(e.kind)) + " " + e.clip + " " +
                       std::to_string(e.frame));
    return std::make_pair(audio->captureMix(), events);
  };
  const auto a = run(), b = run();
  // The calls come before Frame(), so each event carries the loop's i. Pausing the source also
  // pauses the one-shot it started, which gives two pause events at frame 20.
  EXPECT_EQ(a.second, (std::vector<std::string>{"play siren1 0", "oneshot horn2 10",
                                                "pause siren1 20", "pause horn2 20"}));
  EXPECT_EQ(a.second, b.second);
  ASSERT_EQ(a.first.size(), b.first.size());
  // Compared inside EXPECT_TRUE so that a failure does not print the samples of both mixes.
  EXPECT_TRUE(a.first == b.first) << "the loopback mix is bit for bit the same";
}

TEST(AudioCaptureTest, WithoutAMixOnlyEventsAreKept) {
  Engine engine;
  auto audio = AudioSystem::Install(engine, AudioBackend::Capture);
  Street street(engine);
  street.source->Play();
  engine.RunFrames(10, kDt);
  EXPECT_TRUE(audio->captureMix().empty());
  // The default config keeps no samples, but the Play() is still recorded.
  EXPECT_EQ(audio->events().size(), 1u);
  LogCapture logs;
  EXPECT_FALSE(audio->WriteCaptureWav(pc::test::TempRoot() / "pc_never.wav"));
  EXPECT_EQ(test::CountContaining(logs, "no mix", LogLevel::Error), 1u);
}

// Plays, pauses and stops a clip on whatever backend is running, checking the state the
// game sees. The same on a device and silent.
void ExpectPlaybackWorks(Engine& engine, AudioSystem& audio) {
  Street street(engine);
  street.source->Play();
  engine.RunFrames(10, kDt);
  EXPECT_TRUE(street.source->isPlaying());
  // 10 frames x 0.02 s. The pause below must hold this time through another ten frames.
  EXPECT_NEAR(street.source->time(), 0.2, 1e-9);
  EXPECT_EQ(audio.liveVoices(), 1u);
  street.source->Pause();
  engine.RunFrames(10, kDt);
  EXPECT_NEAR(street.source->time(), 0.2, 1e-9);
  street.source->Stop();
  // Stop() gives up the voice at once, with no frame in between.
  EXPECT_EQ(audio.liveVoices(), 0u);
}

TEST(AudioDeviceTest, FallsBackToSilentWhenNoDeviceCanBeOpened) {
  Engine engine;
  LogCapture logs;
  auto audio = AudioSystem::Install(engine, AudioBackend::OpenAl,
                                    AudioConfig{.deviceName = "Patrol City: no such device"});
  // The request is remembered as it was made, and backend() tells what is really running.
  EXPECT_EQ(audio->requestedBackend(), AudioBackend::OpenAl);
  EXPECT_EQ(audio->backend(), AudioBackend::Silent);
  EXPECT_FALSE(audio->rendersWithOpenAl());
  EXPECT_EQ(logs.lines().size(), 1u);
  EXPECT_EQ(test::CountContaining(logs, "running silent", LogLevel::Info), 1u);
  ExpectPlaybackWorks(engine, *audio);
}

TEST(AudioDeviceTest, TheDefaultDevicePlaysOrTheFallbackIsTaken) {
  // Machines with a sound card (or OpenAL Soft's null output) open the device; CI and
  // servers usually cannot. Both must give the game the same playback state.
  Engine engine;
  LogCapture logs;
  auto audio = AudioSystem::Install(engine, AudioBackend::OpenAl);
  // Whichever way it goes, the outcome is logged in a single line. The count is taken before the
  // scene is built.
  ASSERT_EQ(logs.lines().size(), 1u);
  ::testing::Test::RecordProperty("backend", BackendName(audio->backend()));
  if (audio->backend() == AudioBackend::OpenAl) {
    EXPECT_TRUE(audio->rendersWithOpenAl());
    EXPECT_FALSE(audio->deviceName().empty());
    EXPECT_EQ(test::CountContaining(logs, "playing on OpenAL device", LogLevel::Info), 1u);
  } else {
    EXPECT_EQ(audio->backend(), AudioBackend::Silent);
    EXPECT_EQ(test::CountContaining(logs, "running silent", LogLevel::Info), 1u);
  }
  ExpectPlaybackWorks(engine, *audio);
}

TEST(AudioSystemTest, InstallTakesInWhatIsAlreadyEnabled) {
  Engine engine;
  Street street(engine);
  street.source->Play();  // no audio system yet: the state is kept, nothing advances
  engine.RunFrames(5, kDt);
  EXPECT_EQ(street.source->time(), 0.0);
  auto audio = AudioSystem::Install(engine, AudioBackend::Silent);
  // The car's source and the camera's listener were enabled before the install, so the new system
  // has to find them itself.
  EXPECT_EQ(audio->sourceCount(), 1u);
  EXPECT_NE(audio->listener(), nullptr);
  engine.RunFrames(5, kDt);
  // Only the five frames after the install count: 5 x 0.02 s = 0.1 s.
  EXPECT_NEAR(street.source->time(), 0.1, 1e-9);
  EXPECT_EQ(audio->liveVoices(), 1u);
}

TEST(AudioSystemTest, SourcesOutliveTheAudioSystemSafely) {
  Engine engine;
  auto audio = AudioSystem::Install(engine, AudioBackend::Capture, WithMix());
  Street street(engine);
  street.source->Play();
  engine.RunFrames(5, kDt);
  // The system's life ends with this pointer, and the engine no longer offers it as a service. The
  // source stays and must take calls without it.
  audio.reset();
  EXPECT_EQ(engine.service<AudioSystem>(), nullptr);
  engine.RunFrames(5, kDt);
  street.source->Stop();
  street.source->Play();
  EXPECT_TRUE(street.source->isPlaying());
  engine.Destroy(&street.source->object());
  engine.RunFrames(1, kDt);
  // A new system can be installed on the same engine.
  auto again = AudioSystem::Install(engine, AudioBackend::Silent);
  // The siren was destroyed before this install, so there is no source left to take in.
  EXPECT_EQ(again->sourceCount(), 0u);
}

TEST(AudioSystemTest, OnlyOneAudioSystemPerEngine) {
  Engine engine;
  auto audio = AudioSystem::Install(engine, AudioBackend::Silent);
  // The handler turns a failed assertion into an exception that EXPECT_THROW can catch. The old
  // handler is put back below, so later tests do not inherit this one.
  auto previous = SetAssertHandler([](std::string_view, std::string_view msg, std::string_view,
                                      int) { throw std::logic_error(std::string(msg)); });
  EXPECT_THROW(AudioSystem::Install(engine, AudioBackend::Silent), std::logic_error);
  SetAssertHandler(previous);
}

}  // namespace
}  // namespace pc
