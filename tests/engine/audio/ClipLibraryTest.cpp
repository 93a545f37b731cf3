/*
 * Measures the samples of the clips that ClipLibrary generates, without an engine or an output:
 * their level, loop seam, silent ending, repeatability and siren pitch. Most tests walk the list
 * of names, so a new clip is covered by them as soon as it is listed. Two helpers work out
 * loudness and frequency from the raw samples. The last two tests build AudioClip objects from
 * given samples to check repair, refusal and conversion.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/ClipLibrary.hpp"
#include "engine/core/Log.hpp"
#include "tests/engine/audio/AudioTestSupport.hpp"

namespace pc {
namespace {

// Needs at least one sample, since an empty clip would give 0 / 0. The caller asserts that before
// it calls this.
double Rms(const AudioClip& c) {
  double sum = 0.0;
  for (std::size_t i = 0; i < c.sampleCount(); ++i) sum += double(c.Sample(i)) * c.Sample(i);
  return std::sqrt(sum / static_cast<double>(c.sampleCount()));
}

// Frequency from zero crossings in [from, from + window) seconds.
double PitchAt(const AudioClip& c, double from, double window = 0.05) {
  // The start must lie inside the clip, because b is cut to the clip's end and b - a is unsigned.
  const auto a = static_cast<std::size_t>(from * c.sampleRate());
  const auto b = std::min(c.sampleCount(), a + static_cast<std::size_t>(window * c.sampleRate()));
  int crossings = 0;
  for (std::size_t i = a + 1; i < b; ++i)
    crossings += (c.Sample(i - 1) < 0.f) != (c.Sample(i) < 0.f);
  // A cycle crosses zero twice: 60 crossings in 0.05 s give 60 / 2 / 0.05 = 600 Hz. One crossing
  // more or less shifts the result by 10 Hz in that window and by 25 Hz in one of 0.02 s, so the
  // tolerances of the callers have to allow for it.
  return crossings / 2.0 / (static_cast<double>(b - a) / c.sampleRate());
}

TEST(ClipLibraryTest, EveryClipIsAudibleFiniteAndWithinFullScale) {
  // Adding or removing a clip means changing this number too.
  ASSERT_EQ(ClipLibrary::Names().size(), 24u);
  for (std::string_view name : ClipLibrary::Names()) {
    SCOPED_TRACE(std::string(name));
    const ClipPtr clip = ClipLibrary::Get(name);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), name);
    EXPECT_EQ(clip->sampleRate(), 44100);
    ASSERT_GT(clip->sampleCount(), 0u);
    float peak = 0.f;
    bool finite = true;
    for (float s : clip->floatSamples()) {
      // A NaN would not show in the peak, because std::max keeps its first argument when the
      // comparison with NaN is false. It therefore needs a flag of its own.
      finite = finite && std::isfinite(s);
      peak = std::max(peak, std::fabs(s));
    }
    EXPECT_TRUE(finite);
    EXPECT_LE(peak, 1.f);
    EXPECT_GT(peak, 0.3f) << "every clip is normalised to a clear level";
    EXPECT_GT(Rms(*clip), 0.01) << "not silent";
  }
}

TEST(ClipLibraryTest, LoopingClipsHaveTheirLengthsAndNoSeam) {
  // A new looping clip needs a row here to have its seam checked, as the test for one-shots skips
  // it.
  const struct {
    const char* name;
    double seconds;
  } loops[] = {
      {"siren1", 4.0}, {"siren2", 1.2}, {"siren3", 1.0}, {"indicator", 0.8},
      {"rain", 4.0},   {"radio", 6.0},  {"music", 8.0},  // four bars of 4/4 at 120 a minute
      {"engine", 1.0},
  };
  for (const auto& l : loops) {
    SCOPED_TRACE(l.name);
    const ClipPtr clip = ClipLibrary::Get(l.name);
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->loopable());
    // Rounds because a product such as 0.8 * 44100 may fall just below the whole number, and
    // truncation would then lose a sample.
    EXPECT_EQ(clip->sampleCount(), static_cast<std::size_t>(std::lround(l.seconds * 44100)));
    // The step from the last sample into the first is no bigger than the steps the clip
    // takes anyway: compare with the 99th percentile of its sample-to-sample steps.
    const std::size_t n = clip->sampleCount();
    std::vector<float> steps(n - 1);
    for (std::size_t i = 1; i < n; ++i)
      steps[i - 1] = std::fabs(clip->Sample(i) - clip->Sample(i - 1));
    // Puts only the element at this index in its sorted place, which is cheaper than a full sort.
    // For siren3, 44100 samples give 44099 steps and index 43658. With the largest step instead, a
    // single sharp jump inside the clip would excuse an equally large one at the seam.
    std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 99 / 100),
                     steps.end());
    const float p99 = steps[steps.size() * 99 / 100];
    EXPECT_LE(std::fabs(clip->Sample(0) - clip->Sample(n - 1)), p99 + 1e-3f);
  }
}

TEST(ClipLibraryTest, OneShotsDoNotLoopAndEndInSilence) {
  for (std::string_view name : ClipLibrary::Names()) {
    const ClipPtr clip = ClipLibrary::Get(name);
    if (clip->loopable()) continue;
    SCOPED_TRACE(std::string(name));
    EXPECT_LT(std::fabs(clip->Sample(clip->sampleCount() - 1)), 1e-3f) << "no click at the end";
  }
}

TEST(ClipLibraryTest, GenerationIsTheSameEveryTime) {
  for (std::string_view name : ClipLibrary::Names()) {
    SCOPED_TRACE(std::string(name));
    // Generate is called twice because Get hands out a shared clip, which would then be compared
    // with itself.
    const ClipPtr a = ClipLibrary::Generate(name);
    const ClipPtr b = ClipLibrary::Generate(name);
    ASSERT_TRUE(a && b);
    // Passing both end iterators makes clips of different lengths unequal. The samples must match
    // exactly, with no tolerance.
    EXPECT_TRUE(std::equal(a->floatSamples().begin(), a->floatSamples().end(),
                           b->floatSamples().begin(), b->floatSamples().end()));
  }
}

TEST(ClipLibraryTest, GetSharesOneClipAndUnknownNamesFail) {
  // Compares the pointers, not the samples, so both calls must return the same clip object.
  EXPECT_EQ(ClipLibrary::Get("checkpoint"), ClipLibrary::Get("checkpoint"));
  LogCapture logs;
  EXPECT_EQ(ClipLibrary::Get("siren9"), nullptr);
  EXPECT_FALSE(ClipLibrary::Has("siren9"));
  // The capture spans both Get and Has, so only one of them may log an error for an unknown name.
  EXPECT_EQ(test::CountContaining(logs, "siren9", LogLevel::Error), 1u);
}

TEST(ClipLibraryTest, SirensSweepAtTheirOwnRates) {
  // Wail: lowest at the start of its 4 s cycle, highest 60 % of the way through.
  const ClipPtr wail = ClipLibrary::Get("siren1");
  EXPECT_NEAR(PitchAt(*wail, 0.0), 600.0, 60.0);
  // The top is at 0.6 * 4 = 2.4 s, which falls inside the window from 2.38 to 2.43 s.
  EXPECT_NEAR(PitchAt(*wail, 2.38), 1400.0, 80.0);
  // Yelp: the same climb in 0.15 s, four times in its clip.
  const ClipPtr yelp = ClipLibrary::Get("siren2");
  // Cycles start 0.3 s apart, which fills the 1.2 s clip. The window is only 0.02 s because the
  // pitch moves fast, and the second one, starting at 0.14, spans the top at 0.15 s.
  for (double cycle : {0.0, 0.3, 0.6, 0.9}) {
    EXPECT_NEAR(PitchAt(*yelp, cycle, 0.02), 720.0, 90.0) << cycle;
    EXPECT_NEAR(PitchAt(*yelp, cycle + 0.14, 0.02), 1490.0, 90.0) << cycle;
  }
  // Hi-lo: half a second of each tone.
  const ClipPtr hilo = ClipLibrary::Get("siren3");
  // Both windows keep clear of the change of tone at 0.5 s, and their 0.3 s length allows a
  // tighter tolerance.
  EXPECT_NEAR(PitchAt(*hilo, 0.1, 0.3), 960.0, 15.0);
  EXPECT_NEAR(PitchAt(*hilo, 0.6, 0.3), 770.0, 15.0);
}

TEST(AudioClipTest, BadSamplesAreRepairedAndABadRateIsRefused) {
  LogCapture logs;
  const ClipPtr c = AudioClip::FromFloat("bad", 8000, {0.5f, NAN, 3.f, -2.f, INFINITY});
  ASSERT_TRUE(c);
  EXPECT_EQ(std::vector<float>(c->floatSamples().begin(), c->floatSamples().end()),
            (std::vector<float>{0.5f, 0.f, 1.f, -1.f, 0.f}));
  // Two samples are non-finite and two are out of range, yet each kind is reported once for the
  // clip, not once for each sample.
  EXPECT_EQ(test::CountContaining(logs, "non-finite", LogLevel::Error), 1u);
  EXPECT_EQ(test::CountContaining(logs, "clamped", LogLevel::Warning), 1u);
  EXPECT_EQ(AudioClip::FromFloat("rate", 0, {0.f}), nullptr);
  EXPECT_EQ(AudioClip::FromPcm16("rate", -1, {0}), nullptr);
}

TEST(AudioClipTest, Pcm16ReadsBackAsFloatsAndKnowsItsLength) {
  const ClipPtr c = AudioClip::FromPcm16("pcm", 4, {0, 32767, -32767, -32768});
  ASSERT_TRUE(c);
  EXPECT_EQ(c->format(), AudioClip::Format::Pcm16);
  EXPECT_DOUBLE_EQ(c->length(), 1.0);
  EXPECT_FLOAT_EQ(c->Sample(1), 1.f);
  EXPECT_FLOAT_EQ(c->Sample(2), -1.f);
  // With 32767 read as 1, -32768 would come to about -1.00003, which is too far from -1 for this
  // comparison to pass unless it is clamped.
  EXPECT_FLOAT_EQ(c->Sample(3), -1.f) << "the extra negative step stays in range";
}

}  // namespace
}  // namespace pc
