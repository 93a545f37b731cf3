#include <gtest/gtest.h>

#include "engine/anim/AnimationClip.hpp"
#include "engine/core/Math.hpp"

namespace pc {
namespace {

// Position keys: (0,0,0) at 0 s, (2,0,0) at 1 s, (2,4,0) at 2 s.
AnimationClip Path(WrapMode wrap) {
  AnimationClip c("Path", wrap);
  c.Position("", {{0.f, {0, 0, 0}}, {1.f, {2, 0, 0}}, {2.f, {2, 4, 0}}});
  return c;
}

struct SampleCase {
  WrapMode wrap;
  float playTime;
  Vec3 expected;
};

TEST(AnimationClip, SamplesPositionsUnderEachWrapMode) {
  const SampleCase cases[] = {
      {WrapMode::Once, -1.0f, {0, 0, 0}},  // before the start: the first key
      {WrapMode::Once, 0.0f, {0, 0, 0}},
      {WrapMode::Once, 0.5f, {1, 0, 0}},
      {WrapMode::Once, 1.0f, {2, 0, 0}},  // exactly on a key
      {WrapMode::Once, 1.5f, {2, 2, 0}},
      {WrapMode::Once, 2.0f, {2, 4, 0}},
      {WrapMode::Once, 7.0f, {2, 4, 0}},  // held at the end
      {WrapMode::Loop, 2.5f, {1, 0, 0}},
      {WrapMode::Loop, 4.0f, {0, 0, 0}},  // a whole number of loops is the start again
      {WrapMode::Loop, 5.5f, {2, 2, 0}},
      {WrapMode::PingPong, 1.5f, {2, 2, 0}},
      {WrapMode::PingPong, 2.5f, {2, 2, 0}},  // on the way back
      {WrapMode::PingPong, 3.5f, {1, 0, 0}},
      {WrapMode::PingPong, 4.5f, {1, 0, 0}},  // forwards again
  };
  for (const SampleCase& c : cases) {
    const AnimationClip clip = Path(c.wrap);
    const Vec4 v = clip.tracks()[0].Evaluate(clip.WrapTime(c.playTime));
    EXPECT_NEAR(v.x, c.expected.x, 1e-5f) << "wrap " << int(c.wrap) << " t " << c.playTime;
    EXPECT_NEAR(v.y, c.expected.y, 1e-5f) << "wrap " << int(c.wrap) << " t " << c.playTime;
  }
}

TEST(AnimationClip, ActiveTrackStepsWithoutInterpolating) {
  AnimationClip clip("Blink", WrapMode::Loop);
  clip.Active("", {{0.f, true}, {0.5f, false}, {1.f, true}});
  const AnimationTrack& t = clip.tracks()[0];
  const std::pair<float, float> cases[] = {
      {0.f, 1.f}, {0.49f, 1.f}, {0.5f, 0.f}, {0.99f, 0.f}, {1.f, 1.f}};
  for (auto [time, expected] : cases) EXPECT_EQ(t.Evaluate(time).x, expected) << time;
}

TEST(AnimationClip, EulerTracksTurnThroughEveryAngleWhileQuaternionsTakeTheShortArc) {
  AnimationClip clip("Spin");
  clip.Euler("", {{0.f, {0, 0, 0}}, {1.f, {0, 270, 0}}});
  clip.Rotation("", {{0.f, QuatIdentity()}, {1.f, AngleAxis(270.f, Up())}});
  const Quat viaEuler = pc::Euler(Vec3(clip.tracks()[0].Evaluate(0.5f)));
  const Quat viaQuat = KeyToQuat(clip.tracks()[1].Evaluate(0.5f));
  EXPECT_NEAR(Yaw(viaEuler * Forward()), 135.f, 1e-3f);
  EXPECT_NEAR(Yaw(viaQuat * Forward()), 315.f, 1e-3f);  // -45: the short way round
}

TEST(AnimationClip, ColourKeysInterpolatePerChannel) {
  AnimationClip clip("Fade");
  clip.Tint("", {{0.f, Color{1, 0, 0, 0}}, {2.f, Color{0, 0, 1, 1}}});
  const Color c = KeyToColor(clip.tracks()[0].Evaluate(0.5f));
  EXPECT_FLOAT_EQ(c.r, 0.75f);
  EXPECT_FLOAT_EQ(c.b, 0.25f);
  EXPECT_FLOAT_EQ(c.a, 0.25f);
}

TEST(AnimationClip, LengthIsTheLatestKeyUnlessSet) {
  AnimationClip clip = Path(WrapMode::Loop);
  clip.Scale("Child", {{3.f, Vec3(1.f)}});
  EXPECT_FLOAT_EQ(clip.length(), 3.f);
  clip.SetLength(4.f);
  EXPECT_FLOAT_EQ(clip.length(), 4.f);
  // Past the last key of a track and before the length: held at its last key.
  EXPECT_NEAR(clip.tracks()[0].Evaluate(clip.WrapTime(3.5f)).y, 4.f, 1e-6f);
  EXPECT_NEAR(clip.WrapTime(4.5f), 0.5f, 1e-6f);
  clip.SetLength(0.f);
  EXPECT_FLOAT_EQ(clip.length(), 3.f);
}

TEST(AnimationClip, KeysGivenOutOfOrderAreSortedAndTwoKeysAtOneTimeJump) {
  AnimationClip clip("Jump");
  clip.Position("", {{1.f, {0, 5, 0}}, {0.f, {0, 0, 0}}, {1.f, {0, 9, 0}}, {2.f, {0, 9, 0}}});
  const AnimationTrack& t = clip.tracks()[0];
  EXPECT_NEAR(t.Evaluate(0.5f).y, 2.5f, 1e-6f);  // towards the first key at 1 s
  EXPECT_NEAR(t.Evaluate(1.0f).y, 9.f, 1e-6f);   // the later key at 1 s wins from 1 s on
  EXPECT_NEAR(t.Evaluate(0.999f).y, 4.995f, 1e-4f);
}

TEST(AnimationClip, EmptyClipWrapsToZero) {
  AnimationClip clip("Nothing", WrapMode::Loop);
  EXPECT_FLOAT_EQ(clip.length(), 0.f);
  EXPECT_FLOAT_EQ(clip.WrapTime(3.f), 0.f);
}

}  // namespace
}  // namespace pc
