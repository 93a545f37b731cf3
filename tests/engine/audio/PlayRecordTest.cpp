/*
 * Checks the record of sound starts that an AudioSystem keeps and that readers poll with a
 * position of their own. Sources add to it when a clip or one-shot begins, and Since returns what
 * came after the reader's position and moves that position on. The fixture's tests share one
 * position per test, so each read sees just the starts since the one before. The last test fills a
 * PlayRecord directly to check what happens when it overflows.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/ClipLibrary.hpp"
#include "engine/audio/PlayRecord.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"

namespace pc {
namespace {

constexpr double kDt = 0.02;

// "clip@source" of each start, oldest first.
std::vector<std::string> Names(const std::vector<SoundStart>& starts) {
  // One-shots get " once" at the end, so the expected texts tell PlayOneShot from a normal start.
  std::vector<std::string> out;
  for (const SoundStart& s : starts)
    out.push_back(s.clip + "@" + s.source + (s.oneShot ? " once" : ""));
  return out;
}

// The record is the same whatever the output: a device (or its silent stand-in) and the
// capture alike.
struct PlayRecordTest : ::testing::TestWithParam<AudioBackend> {
  Engine engine;
  std::unique_ptr<AudioSystem> audio = AudioSystem::Install(engine, GetParam());
  SceneObject& camera = engine.CreateObject("Camera");
  AudioListener& ear = camera.Add<AudioListener>();
  // The reader's position, which begins at 0 so that the first read also returns sounds started
  // before any frame.
  uint64_t next = 0;

  // Uses up what it returns: a second call with no new start in between gives an empty list.
  std::vector<std::string> Take() { return Names(audio->plays().Since(next)); }
};

TEST_P(PlayRecordTest, RecordsEveryStartWithItsSourceAndGameTime) {
  SceneObject& ui = engine.CreateObject("UI");
  SceneObject& button = engine.CreateObject("Buy", &ui);
  AudioSource& click = button.Add<AudioSource>(ClipLibrary::Get("ui_click"));  // playOnAwake
  engine.RunFrames(10, kDt);
  engine.time().timeScale = 0.5f;
  engine.RunFrames(10, kDt);
  click.PlayOneShot(ClipLibrary::Get("coin_tick"));
  // Reads the record directly because Take keeps only the names, while the time and frame are
  // needed below. It still moves next, so the final Take finds nothing.
  const std::vector<SoundStart> starts = audio->plays().Since(next);
  ASSERT_EQ(Names(starts), (std::vector<std::string>{"ui_click@UI/Buy", "coin_tick@UI/Buy once"}));
  EXPECT_EQ(starts[0].time, 0.0) << "started when enabled, before the first frame";
  // Ten frames at full speed and ten at half give 0.2 + 0.1 = 0.3 s of game time. The frame number
  // ignores the scale and reads 20.
  EXPECT_NEAR(starts[1].time, 10 * kDt + 10 * kDt * 0.5, 1e-9) << "game time, scaled";
  EXPECT_EQ(starts[1].frame, 20u);
  EXPECT_TRUE(Take().empty()) << "a reader gets each start once";
}

TEST_P(PlayRecordTest, OnlyStartsAreRecorded) {
  SceneObject& car = engine.CreateObject("Car");
  AudioSource& siren = car.Add<AudioSource>(ClipLibrary::Get("siren1"));
  siren.loop = true;
  EXPECT_EQ(Take(), (std::vector<std::string>{"siren1@Car"}));
  // 200 frames of 0.02 s are 4.0 s, the full length of siren1.
  engine.RunFrames(200, kDt);  // the loop comes round
  siren.Pause();
  siren.UnPause();
  siren.Stop();
  EXPECT_TRUE(Take().empty()) << "loops, pauses, resumes and stops start nothing";
  // After Stop this counts as a new start, unlike the UnPause above.
  siren.Play();
  siren.SetClip(ClipLibrary::Get("ui_click"));  // swapped in while playing: a new sound
  EXPECT_EQ(Take(), (std::vector<std::string>{"siren1@Car", "ui_click@Car"}));
  car.SetActive(false);
  siren.Play();  // refused with a warning: the object is inactive
  EXPECT_TRUE(Take().empty());
}

INSTANTIATE_TEST_SUITE_P(Backends, PlayRecordTest,
                         ::testing::Values(AudioBackend::Silent, AudioBackend::Capture),
                         [](const auto& info) { return std::string(BackendName(info.param)); });

TEST(PlayRecord, KeepsTheLatestStartsAndTellsAReaderWhatItMissed) {
  PlayRecord record;
  uint64_t next = 0;
  record.Add("a", "A", 0.0, 0, false);
  EXPECT_EQ(record.Since(next).size(), 1u);
  // The first start has serial 0 and has been read. The loop adds serials 1 to kCapacity + 10, of
  // which the oldest ten are dropped, so the reader misses 10 and the first one it gets is serial
  // 11.
  const std::size_t extra = 10;
  for (std::size_t i = 0; i < PlayRecord::kCapacity + extra; ++i)
    record.Add("b", "B", 1.0, 1, true);
  uint64_t missed = 0;
  const std::vector<SoundStart> got = record.Since(next, &missed);
  EXPECT_EQ(got.size(), PlayRecord::kCapacity);
  EXPECT_EQ(missed, extra);
  EXPECT_EQ(got.front().serial, 1 + extra);
  EXPECT_EQ(next, record.total());
  EXPECT_TRUE(record.Since(next, &missed).empty());
  // missed still held 10 from the read before, so Since must write 0 even when it returns nothing.
  EXPECT_EQ(missed, 0u);
}

}  // namespace
}  // namespace pc
