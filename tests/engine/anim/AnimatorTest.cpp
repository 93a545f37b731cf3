/*
 * Drives small state machines frame by frame and checks which state they are in, how far its clip
 * has played and where it has put the object. Runner() builds the two-state controller that the
 * tests start from, and some tests add states, parameters or transitions before an Animator is
 * made from it. A test sets parameters, calls Run() to let frames pass and then reads the state. A
 * frame is 0.02 s, and the frame that enters a state shows it at time 0, so n frames from entry
 * play n - 1 steps.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.hpp"
#include "engine/core/Log.hpp"
#include "tests/engine/anim/AnimTestSupport.hpp"

namespace pc {
namespace {

using test::AnimFixture;
using test::LinesWith;

// Idle stands at x = -1; Run moves along +Z, 10 m a second, looping each second.
std::shared_ptr<AnimatorController> Runner() {
  // Both keys hold the same place, so Idle has a length but no motion. Its x = -1 lies off Run's
  // path, which tells a position written by Idle from Run's first key at the origin.
  AnimationClip idle("Idle", WrapMode::Loop);
  idle.Position("", {{0.f, {-1, 0, 0}}, {1.f, {-1, 0, 0}}});
  AnimationClip run("Run", WrapMode::Loop);
  run.Position("", {{0.f, {0, 0, 0}}, {1.f, {0, 0, 10}}});
  // Each call makes a fresh controller, so a test that extends its own leaves the fixture's
  // animator as it was.
  auto c = std::make_shared<AnimatorController>();
  c->Bool("IsRunning")
      .State("Idle", idle)
      .State("Run", run)
      .Transition("Idle", "Run", {{"IsRunning", ConditionMode::If}})
      .Transition("Run", "Idle", {{"IsRunning", ConditionMode::IfNot}});
  return c;
}

// The members are built in order: man needs the engine of the base class, and animator needs man.
struct AnimatorTest : AnimFixture {
  SceneObject& man = engine.CreateObject("Man");
  Animator& animator = man.Add<Animator>(Runner());
};

TEST_F(AnimatorTest, IsRunningSwitchesBetweenIdleAndRun) {
  Run(1);
  EXPECT_EQ(animator.currentState(), "Idle");
  EXPECT_EQ(man.localPosition(), Vec3(-1, 0, 0));

  animator.SetBool("IsRunning", true);
  EXPECT_TRUE(animator.GetBool("IsRunning"));
  Run(1);
  EXPECT_EQ(animator.currentState(), "Run");
  EXPECT_EQ(man.localPosition(), Vec3(0, 0, 0)) << "a state is shown at time 0 when entered";
  // 25 x 0.02 s = 0.5 s, half of the one-second clip, so z is 10 x 0.5 = 5.
  Run(25);
  test::ExpectVecNear(man.localPosition(), {0, 0, 5});
  EXPECT_NEAR(animator.normalizedTime(), 0.5f, 1e-4f);

  animator.SetBool("IsRunning", false);
  // The transition back has no exit time, so it cuts Run off halfway through its clip.
  Run(1);
  EXPECT_EQ(animator.currentState(), "Idle");
  EXPECT_EQ(man.localPosition(), Vec3(-1, 0, 0));
}

TEST_F(AnimatorTest, UnscaledAnimatorAdvancesWhilePausedAndANormalOneStandsStill) {
  SceneObject& banner = engine.CreateObject("PauseBanner");
  Animator& unscaled = banner.Add<Animator>(Runner());
  unscaled.updateMode = AnimatorUpdateMode::UnscaledTime;
  // Play() alone would not keep them in Run: while IsRunning is false, the IfNot transition leads
  // back to Idle.
  animator.Play("Run");
  unscaled.Play("Run");
  animator.SetBool("IsRunning", true);
  unscaled.SetBool("IsRunning", true);
  engine.time().timeScale = 0.f;
  // One frame to show time 0, then 25 x 0.02 s = 0.5 s of unscaled time. The paused animator still
  // enters Run and writes its first key, which is why man ends at the origin and not at x = -1.
  Run(26);
  EXPECT_NEAR(unscaled.stateTime(), 0.5f, 1e-4f);
  test::ExpectVecNear(banner.localPosition(), {0, 0, 5});
  EXPECT_FLOAT_EQ(animator.stateTime(), 0.f);
  EXPECT_EQ(man.localPosition(), Vec3(0, 0, 0));

  engine.time().timeScale = 1.f;
  // The entry frame was spent during the pause, so all ten frames count: 10 x 0.02 s = 0.2 s.
  Run(10);
  EXPECT_NEAR(animator.stateTime(), 0.2f, 1e-4f);
}

TEST_F(AnimatorTest, SpeedMultipliesAndADisabledAnimatorIsFrozen) {
  animator.SetBool("IsRunning", true);
  animator.Play("Run");
  animator.speed = 2.f;
  Run(13);  // 0.24 s at double speed
  EXPECT_NEAR(animator.stateTime(), 0.48f, 1e-4f);
  animator.SetEnabled(false);
  Run(10);
  EXPECT_NEAR(animator.stateTime(), 0.48f, 1e-4f);
  animator.SetEnabled(true);
  // There is no entry frame this time: one step of 0.02 s x 2 takes 0.48 s to 0.52 s, and the ten
  // disabled frames are not made up for.
  Run(1);
  EXPECT_NEAR(animator.stateTime(), 0.52f, 1e-4f) << "enabling again goes on from there";
}

TEST_F(AnimatorTest, TriggerFiresOnceAndExitTimeReturns) {
  AnimationClip jump("Jump");
  jump.Position("", {{0.f, {0, 1, 0}}, {0.5f, {0, 2, 0}}});
  auto c = Runner();
  // The empty source name lets the jump start from whichever state is current. The way back has no
  // condition but an exit time of 1, which is a fraction of the clip: it is due once the half
  // second has played through.
  c->Trigger("Jump")
      .State("Jump", jump)
      .Transition("", "Jump", {{"Jump", ConditionMode::If}})
      .Transition("Jump", "Run", {}, 1.f);
  Animator& a = engine.CreateObject("Jumper").Add<Animator>(c);
  a.SetBool("IsRunning", true);
  Run(2);
  ASSERT_EQ(a.currentState(), "Run");
  a.SetTrigger("Jump");
  Run(1);
  EXPECT_EQ(a.currentState(), "Jump");
  Run(20);  // 0.4 s: not yet at the end of the half-second clip
  EXPECT_EQ(a.currentState(), "Jump") << "the trigger was used up by the transition";
  // 20 + 6 steps make 0.52 s, just past the end of the clip. IsRunning is still true, so Run is
  // not left for Idle afterwards.
  Run(6);
  EXPECT_EQ(a.currentState(), "Run");
  Run(30);
  EXPECT_EQ(a.currentState(), "Run");
}

TEST_F(AnimatorTest, ResetTriggerCancelsAPendingTrigger) {
  auto c = Runner();
  // IsRunning stays false here, so Go is the only way out of Idle.
  c->Trigger("Go").Transition("Idle", "Run", {{"Go", ConditionMode::If}});
  Animator& a = engine.CreateObject("A").Add<Animator>(c);
  a.SetTrigger("Go");
  a.ResetTrigger("Go");
  Run(3);
  EXPECT_EQ(a.currentState(), "Idle");
}

// One row: a parameter of the given type and value is compared with threshold by mode, and
// transitions tells whether Idle is left. value is cast for Int parameters, so those rows use
// whole numbers.
struct ConditionCase {
  AnimatorParameterType type;
  ConditionMode mode;
  float threshold;
  float value;
  bool transitions;
};

TEST_F(AnimatorTest, NumberConditionsCompareWithTheirThreshold) {
  // Greater and Less are strict: a value equal to its threshold, 0.1 against 0.1 or 3 against 3,
  // does not pass.
  const ConditionCase cases[] = {
      {AnimatorParameterType::Float, ConditionMode::Greater, 0.1f, 0.2f, true},
      {AnimatorParameterType::Float, ConditionMode::Greater, 0.1f, 0.1f, false},
      {AnimatorParameterType::Float, ConditionMode::Less, 0.1f, 0.05f, true},
      {AnimatorParameterType::Float, ConditionMode::Less, 0.1f, 0.1f, false},
      {AnimatorParameterType::Int, ConditionMode::Equals, 3.f, 3.f, true},
      {AnimatorParameterType::Int, ConditionMode::Equals, 3.f, 4.f, false},
      {AnimatorParameterType::Int, ConditionMode::NotEqual, 3.f, 4.f, true},
      {AnimatorParameterType::Int, ConditionMode::NotEqual, 3.f, 3.f, false},
      {AnimatorParameterType::Int, ConditionMode::Greater, 3.f, 4.f, true},
      {AnimatorParameterType::Int, ConditionMode::Less, 3.f, 3.f, false},
  };
  int i = 0;
  for (const ConditionCase& k : cases) {
    auto c = Runner();
    if (k.type == AnimatorParameterType::Float)
      c->Float("P");
    else
      c->Int("P");
    // "Armed" holds the transition back until the value is in place.
    c->Bool("Armed").Transition("Idle", "Run",
                                {{"Armed", ConditionMode::If}, {"P", k.mode, k.threshold}});
    // i is counted up while the object is named, so messages number the rows from 1 and the
    // objects from Case0.
    Animator& a = engine.CreateObject("Case" + std::to_string(i++)).Add<Animator>(c);
    if (k.type == AnimatorParameterType::Float)
      a.SetFloat("P", k.value);
    else
      a.SetInteger("P", static_cast<int>(k.value));
    // P already has its value, so staying in Idle shows that one passing condition is not enough:
    // both must hold.
    Run(1);
    ASSERT_EQ(a.currentState(), "Idle") << "case " << i;
    a.SetBool("Armed", true);
    Run(1);
    EXPECT_EQ(a.IsInState("Run"), k.transitions) << "case " << i;
  }
}

TEST_F(AnimatorTest, PlayEntersAStateAndUnknownNamesAreReportedOnce) {
  LogCapture logs;
  AnimationClip wave("Wave");
  wave.Position("", {{0.f, {0, 3, 0}}});
  auto c = Runner();
  c->State("Wave", wave);  // no way out
  Animator& a = engine.CreateObject("Waver").Add<Animator>(c);
  Run(1);
  EXPECT_TRUE(a.Play("Wave"));
  // A failed Play() returns false and leaves the state chosen by the call before it.
  EXPECT_FALSE(a.Play("Swim"));
  Run(1);
  EXPECT_EQ(a.currentState(), "Wave");
  EXPECT_EQ(a.object().localPosition(), Vec3(0, 3, 0));
  EXPECT_EQ(LinesWith(logs, "unknown state 'Swim'"), 1u);

  for (int k = 0; k < 5; ++k) animator.SetBool("IsWalking", true);  // as a per-frame caller would
  // An undeclared bool reads as false. The five writes and this read share a single log line.
  EXPECT_FALSE(animator.GetBool("IsWalking"));
  EXPECT_EQ(LinesWith(logs, "'IsWalking'"), 1u) << "reported once per name";
  animator.SetFloat("IsRunning", 1.f);  // wrong type: ignored
  EXPECT_FALSE(animator.GetBool("IsRunning"));
  EXPECT_EQ(LinesWith(logs, "'IsRunning'"), 1u);
}

TEST_F(AnimatorTest, BrokenTransitionsAreDroppedWithAnError) {
  LogCapture logs;
  auto c = Runner();
  // Each added transition has one reason to be refused: no such target, no such source, a mode
  // that does not fit the type, an undeclared parameter, and neither a condition nor an exit time.
  // Runner's own two are kept, so five lines are expected and not seven.
  c->Float("Speed")
      .Transition("Idle", "Fly", {{"IsRunning", ConditionMode::If}})
      .Transition("Nowhere", "Run", {{"IsRunning", ConditionMode::If}})
      .Transition("Idle", "Run", {{"Speed", ConditionMode::If}})  // a float has no If
      .Transition("Idle", "Run", {{"Missing", ConditionMode::If}})
      .Transition("Idle", "Run", {});  // would fire every step
  Animator& a = engine.CreateObject("B").Add<Animator>(c);
  EXPECT_EQ(LinesWith(logs, "dropped"), 5u);
  Run(5);
  EXPECT_EQ(a.currentState(), "Idle");
}

TEST_F(AnimatorTest, InspectShowsStateAndParameters) {
  animator.SetBool("IsRunning", true);
  Run(2);
  Inspection in;
  animator.Inspect(in);
  // std::get throws if the value holds another type, so these lines check the types as well.
  // Parameters are listed under "param." and their name.
  EXPECT_EQ(std::get<std::string>(*in.Find("state")), "Run");
  EXPECT_EQ(std::get<bool>(*in.Find("param.IsRunning")), true);
  EXPECT_EQ(std::get<std::string>(*in.Find("updateMode")), "Normal");
}

}  // namespace
}  // namespace pc
