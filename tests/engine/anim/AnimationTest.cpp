/*
 * Plays keyframe clips on scene objects frame by frame and checks the resulting poses, play state
 * and log lines. The tests mostly share one pattern: a clip is added to a player, started, and the
 * engine run for a fixed number of 0.02 s frames before the object is read. The first frame after
 * a start shows the clip at time 0, so N frames show (N - 1) × 0.02 s, which is why the counts are
 * odd-looking ones such as 26 for half a second. The last test builds its own engine, because it
 * needs a player that exists before the animation system does.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animation.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "tests/engine/anim/AnimTestSupport.hpp"

namespace pc {
namespace {

using test::AnimFixture;
using test::ExpectVecNear;
using test::LinesWith;
using test::Swatch;

// A door that slides 10 m along +Z over one second.
AnimationClip Slide(WrapMode wrap = WrapMode::Once) {
  // The empty path targets the object that carries the player. Motion is linear at 10 m/s, so z /
  // 10 is the clip time: z = 5.2 means 0.52 s.
  AnimationClip c("Open", wrap);
  c.Position("", {{0.f, {0, 0, 0}}, {1.f, {0, 0, 10}}});
  return c;
}

// The base fixture's engine and animation system exist before these members, and door must stay
// declared ahead of anim, whose initialiser uses it.
struct AnimationTest : AnimFixture {
  SceneObject& door = engine.CreateObject("Door");
  Animation& anim = AddPlayer(door);
  static Animation& AddPlayer(SceneObject& o) {
    auto& a = o.Add<Animation>();
    // Keeps clips from starting by themselves, so each test decides which frame is the first one.
    a.playAutomatically = false;
    return a;
  }
};

TEST_F(AnimationTest, ClipStartsOnItsFirstFrameThenMovesByFrameTime) {
  anim.AddClip(Slide());
  // A place off the clip's path, so reading z = 0 after one frame proves the clip wrote the pose.
  door.SetLocalPosition({5, 5, 5});
  ASSERT_TRUE(anim.Play("Open"));
  // Frame n (from 1) shows the clip at (n - 1) × 0.02 s.
  const std::pair<int, float> table[] = {{1, 0.f}, {1, 0.2f}, {25, 5.2f}, {26, 10.f}};
  // The runs add up to frames 1, 2, 27 and 53. Frame 27 is at 0.52 s, giving 5.2; frame 53 would
  // be at 1.04 s, past the end, so the last key's 10 holds.
  for (auto [frames, z] : table) {
    Run(frames);
    ExpectVecNear(door.localPosition(), {0, 0, z});
  }
  EXPECT_FALSE(anim.IsPlaying("Open")) << "a once clip stops at its end";
  EXPECT_FLOAT_EQ(anim.time("Open"), 0.f);
  Run(5);
  ExpectVecNear(door.localPosition(), {0, 0, 10});  // the object rests on the last frame
}

TEST_F(AnimationTest, LoopAndPingPongKeepPlaying) {
  AnimationClip ping = Slide(WrapMode::PingPong);
  // Clips are addressed by name, so the second copy needs one of its own.
  ping.SetName("Ping");
  anim.AddClip(Slide(WrapMode::Loop));
  anim.AddClip(ping);
  anim.Play("Open");
  Run(1 + 65);  // 1.3 s
  EXPECT_TRUE(anim.IsPlaying("Open"));
  // 1.3 s wraps to 0.3 s in a loop, hence z = 3; ping-pong runs back from the end to 0.7 s, hence
  // 7 below.
  ExpectVecNear(door.localPosition(), {0, 0, 3}, 1e-3f);
  anim.Play("Ping");
  Run(1 + 65);
  EXPECT_FALSE(anim.IsPlaying("Open")) << "playing one clip stops the other";
  EXPECT_TRUE(anim.IsPlaying("Ping"));
  ExpectVecNear(door.localPosition(), {0, 0, 7}, 1e-3f);
}

TEST_F(AnimationTest, RewindLeavesTheObjectExactlyOnTheFirstFramePose) {
  SceneObject& lamp = engine.CreateObject("Lamp", &door);
  auto& swatch = lamp.Add<Swatch>();
  AnimationClip clip("CarLamp", WrapMode::Loop);
  clip.Position("", {{0.f, {1, 2, 3}}, {1.f, {4, 5, 6}}})
      .Euler("", {{0.f, {10, 20, 30}}, {1.f, {40, 50, 60}}})
      .Scale("", {{0.f, {2, 2, 2}}, {1.f, {3, 3, 3}}})
      .Tint("Lamp", {{0.f, Color{1, 0, 0, 1}}, {1.f, Color{0, 1, 0, 1}}})
      .Active("Lamp", {{0.f, false}, {0.5f, true}});
  anim.AddClip(clip);

  anim.Play("CarLamp");
  // 37 × 0.02 = 0.74 s, past the 0.5 s key that switches the lamp on, so the rewind has every
  // track to undo.
  Run(38);  // mid clip
  ASSERT_TRUE(lamp.activeSelf());
  ASSERT_NE(door.localPosition(), Vec3(1, 2, 3));

  anim.Rewind("CarLamp");
  auto expectFirstFrame = [&] {
    // Compared exactly, with no tolerance: the rewind has to give the key values themselves, not
    // something close to them.
    EXPECT_EQ(door.localPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(door.localRotation(), pc::Euler(10, 20, 30));
    EXPECT_EQ(door.localScale(), Vec3(2, 2, 2));
    EXPECT_EQ(swatch.colour, (Color{1, 0, 0, 1}));
    EXPECT_FALSE(lamp.activeSelf());
    EXPECT_FALSE(anim.IsPlaying("CarLamp"));
    EXPECT_FLOAT_EQ(anim.time("CarLamp"), 0.f);
  };
  expectFirstFrame();  // at once, without a frame in between
  Run(10);
  expectFirstFrame();  // and it stays there

  anim.Play("CarLamp");  // plays again from the start
  // 0.6 s from a fresh start, again beyond the lamp's 0.5 s key.
  Run(31);
  EXPECT_TRUE(lamp.activeSelf());
}

TEST_F(AnimationTest, StopKeepsThePoseAndStartsOverOnTheNextPlay) {
  anim.AddClip(Slide());
  anim.Play("Open");
  Run(26);
  anim.Stop("Open");
  Run(3);
  ExpectVecNear(door.localPosition(), {0, 0, 5});
  anim.Play("Open");
  Run(1);
  ExpectVecNear(door.localPosition(), {0, 0, 0});
}

TEST_F(AnimationTest, PlayingAPlayingClipGoesOnWithoutRestarting) {
  anim.AddClip(Slide());
  anim.Play("Open");
  Run(26);
  anim.Play("Open");
  // The 27th frame in all, at 0.52 s; a restart would have shown z = 0.
  Run(1);
  ExpectVecNear(door.localPosition(), {0, 0, 5.2f});
}

TEST_F(AnimationTest, SpeedScalesPlayAndANegativeSpeedPlaysBackwards) {
  anim.AddClip(Slide());
  anim.SetSpeed("Open", 2.f);
  anim.Play("Open");
  Run(11);  // 0.2 s of frames at double speed
  ExpectVecNear(door.localPosition(), {0, 0, 4});

  anim.Stop();
  anim.SetSpeed("Open", -1.f);
  // Has to follow Stop, after which a clip starts over from 0. Running backwards from 1 s, 26
  // frames reach 0.5 s, and the next 30 pass the start, where the clip ends.
  anim.SetTime("Open", 1.f);
  anim.Play("Open");
  Run(26);
  ExpectVecNear(door.localPosition(), {0, 0, 5});
  Run(30);
  EXPECT_FALSE(anim.IsPlaying("Open"));
  ExpectVecNear(door.localPosition(), {0, 0, 0});
}

TEST_F(AnimationTest, UnscaledPlayerGoesOnWhileTheGameIsPausedAndAScaledOneWaits) {
  SceneObject& screen = engine.CreateObject("PauseScreen");
  Animation& fade = AddPlayer(screen);
  fade.useUnscaledTime = true;
  fade.AddClip(Slide(WrapMode::Loop));
  anim.AddClip(Slide(WrapMode::Loop));
  fade.Play("Open");
  anim.Play("Open");
  engine.time().timeScale = 0.f;
  Run(26);
  ExpectVecNear(screen.localPosition(), {0, 0, 5});
  ExpectVecNear(door.localPosition(), {0, 0, 0});
}

TEST_F(AnimationTest, PlayAutomaticallyStartsTheDefaultClipOnEnable) {
  SceneObject& sign = engine.CreateObject("Sign");
  // Inactive while the clips go in, so that activation finds them there. The first clip added
  // becomes the default.
  sign.SetActive(false);
  auto& a = sign.Add<Animation>();
  a.AddClip(Slide());
  AnimationClip other = Slide();
  other.SetName("Other");
  a.AddClip(other);
  EXPECT_EQ(a.defaultClip(), "Open");
  sign.SetActive(true);
  EXPECT_TRUE(a.IsPlaying("Open"));
  Run(26);
  ExpectVecNear(sign.localPosition(), {0, 0, 5});
}

TEST_F(AnimationTest, UnknownClipsAreReportedAndChangeNothing) {
  LogCapture logs;
  anim.AddClip(Slide());
  EXPECT_FALSE(anim.Play("Close"));
  anim.Rewind("Close");
  anim.Stop("Close");
  // One line each from Play, Rewind and Stop.
  EXPECT_EQ(LinesWith(logs, "unknown clip 'Close'"), 3u);
  EXPECT_FALSE(anim.isPlaying());
  Animation& empty = AddPlayer(engine.CreateObject("Empty"));
  EXPECT_FALSE(empty.Play());
}

TEST_F(AnimationTest, TrackOnAMissingChildIsSkippedAndTheRestPlays) {
  LogCapture logs;
  AnimationClip clip = Slide();
  clip.Position("Lamps/Left", {{0.f, {1, 1, 1}}});
  anim.AddClip(clip);
  anim.Play("Open");
  Run(26);
  EXPECT_EQ(LinesWith(logs, "no object at 'Lamps/Left'"), 1u)
      << "reported once, when the clip is bound";
  ExpectVecNear(door.localPosition(), {0, 0, 5});
}

TEST_F(AnimationTest, ChildDestroyedWhilePlayingIsSkipped) {
  SceneObject& lamps = engine.CreateObject("Lamps", &door);
  SceneObject& left = engine.CreateObject("Left", &lamps);
  AnimationClip clip = Slide(WrapMode::Loop);
  clip.Scale("Lamps/Left", {{0.f, {1, 1, 1}}, {1.f, {2, 2, 2}}});
  anim.AddClip(clip);
  anim.Play("Open");
  Run(10);
  EXPECT_GT(left.localScale().x, 1.f);
  engine.Destroy(&left);
  Run(10);
  // 20 frames in all, so 0.38 s: the door's track goes on without a jump after its sibling track
  // loses its target.
  ExpectVecNear(door.localPosition(), {0, 0, 3.8f});
}

TEST_F(AnimationTest, PlayerOnADestroyedObjectLeavesTheSystem) {
  anim.AddClip(Slide(WrapMode::Loop));
  anim.Play("Open");
  Run(2);
  EXPECT_EQ(animation->animationCount(), 1u);
  engine.Destroy(&door);
  Run(2);
  EXPECT_EQ(animation->animationCount(), 0u);
}

TEST_F(AnimationTest, SampleAppliesTheCurrentTimeAtOnce) {
  anim.AddClip(Slide());
  anim.Play("Open");
  anim.SetTime("Open", 0.25f);
  // No frame is run here, so the pose can only come from this call: 0.25 s × 10 m/s = 2.5.
  anim.Sample();
  ExpectVecNear(door.localPosition(), {0, 0, 2.5f});
}

TEST_F(AnimationTest, InspectShowsThePlayingClip) {
  anim.AddClip(Slide());
  anim.Play("Open");
  Run(6);
  Inspection in;
  anim.Inspect(in);
  ASSERT_NE(in.Find("playing"), nullptr);
  EXPECT_EQ(std::get<std::string>(*in.Find("playing")), "Open");
  // Six frames put the clip at 5 × 0.02 = 0.1 s.
  EXPECT_NEAR(std::get<double>(*in.Find("time")), 0.1, 1e-5);
}

TEST(AnimationSystemInstall, TakesInPlayersEnabledBeforeIt) {
  Engine engine;
  SceneObject& o = engine.CreateObject("Early");
  auto& a = o.Add<Animation>();
  a.AddClip(Slide());
  a.Play("Open");
  // The clip is already playing at this point, and the system has to pick it up: 26 frames then
  // give 0.5 s as usual.
  auto sys = AnimationSystem::Install(engine);
  EXPECT_EQ(engine.service<AnimationSystem>(), sys.get());
  engine.RunFrames(26, test::kFrame);
  ExpectVecNear(o.localPosition(), {0, 0, 5});
  // Destroying the system also withdraws it as the engine's service, and the door-like object
  // keeps its last pose.
  sys.reset();
  EXPECT_EQ(engine.service<AnimationSystem>(), nullptr);
  engine.RunFrames(5, test::kFrame);  // nothing advances, nothing breaks
  ExpectVecNear(o.localPosition(), {0, 0, 5});
}

}  // namespace
}  // namespace pc
