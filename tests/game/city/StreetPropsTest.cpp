// The small street props: the motorway's variant over many scene starts, the door on a real
// trigger volume, the spinners and the flowing river, stepped at 0.02 s.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/anim/Animation.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/Primitives.hpp"
#include "engine/systems/InstallSystems.hpp"
#include "game/city/Otoyol.hpp"
#include "game/city/ScrollUV_River.hpp"
#include "game/city/Spinners.hpp"
#include "game/city/TriggerAnimationController.hpp"

namespace pc {
namespace {

// Each test here builds its own engine, sets a component up, and judges it by what it leaves
// behind: active flags, the clip playing, a rotation, a texture offset or log lines. The motorway
// is judged straight after construction with no frame run, while the door, spinners and river are
// stepped in whole frames. Only the door installs engine systems, since it needs physics for its
// trigger and the animation system for its clips.
constexpr double kDt = 0.02;

// One scene start of a motorway with lists of the given sizes (a null entry where `holes`
// says), created with `seed`.
struct Motorway {
  // The choice between the lists is made by the time SetActive(true) returns, so a test can count
  // active objects at once. Objects are numbered across both lists: with sizes 3 and 1, Variant0
  // to Variant2 go to the first and Variant3 to the second.
  Motorway(uint64_t seed, int first, int second, bool holeInFirst = false)
      : engine(EngineConfig{seed}) {
    SceneObject& root = engine.CreateObject("Otoyol");
    root.SetActive(false);  // the lists are set before its creation, as a scene file does
    otoyol = &root.Add<Otoyol>();
    for (int i = 0; i < first + second; ++i) {
      SceneObject& o = engine.CreateObject("Variant" + std::to_string(i));
      (i < first ? firstObjects : secondObjects).push_back(&o);
      (i < first ? otoyol->firstArray : otoyol->secondArray).emplace_back(&o);
    }
    // The empty entry goes only into the component's list, not into firstObjects, so Active()
    // never meets a null pointer.
    if (holeInFirst) otoyol->firstArray.emplace_back();
    root.SetActive(true);
  }
  static int Active(const std::vector<SceneObject*>& list) {
    int n = 0;
    for (const SceneObject* o : list) n += o->activeSelf() ? 1 : 0;
    return n;
  }
  Engine engine;
  Otoyol* otoyol = nullptr;
  std::vector<SceneObject*> firstObjects, secondObjects;
};

// Unequal lists tell a coin between lists from a draw over all objects: the coin shows the lone
// object in about 500 of 1000 starts, a draw over four in about 250, far outside the accepted 436
// to 564.
TEST(Otoyol, ThreeAgainstOneShowsTheLoneObjectInHalfOfTheStarts) {
  constexpr int kStarts = 1000;
  int second = 0;
  for (uint64_t seed = 1; seed <= kStarts; ++seed) {
    Motorway m(seed, 3, 1);
    ASSERT_EQ(Motorway::Active(m.firstObjects) + Motorway::Active(m.secondObjects), 1) << seed;
    EXPECT_EQ(m.otoyol->isSecondArraySelected, Motorway::Active(m.secondObjects) == 1) << seed;
    second += Motorway::Active(m.secondObjects);
  }
  // Half, within about four standard deviations (16 starts) of a fair coin.
  EXPECT_NEAR(second, kStarts / 2, 64);
}

// A plain coin toss would pick the empty list in about half of the starts and show nothing, so 64
// seeds per case are ample to reveal it.
TEST(Otoyol, WithOneEmptyListEveryStartShowsAnObjectOfTheOther) {
  struct Case {
    int first, second;
  };
  for (const Case c : {Case{0, 2}, Case{3, 0}}) {
    LogCapture log;
    for (uint64_t seed = 1; seed <= 64; ++seed) {
      Motorway m(seed, c.first, c.second);
      EXPECT_EQ(Motorway::Active(m.firstObjects) + Motorway::Active(m.secondObjects), 1)
          << c.first << "/" << c.second << " seed " << seed;
      EXPECT_EQ(m.otoyol->isSecondArraySelected, c.second > 0);
    }
    EXPECT_TRUE(log.lines().empty()) << c.first << "/" << c.second;
  }
}

TEST(Otoyol, BothListsEmptyIsAnErrorAndAnEmptyEntryDrawnAWarning) {
  {
    // The inner block ends this capture and its scene before the next begins, so the error
    // expected here cannot reach the later check that it is absent.
    LogCapture log;
    Motorway m(1, 0, 0);
    EXPECT_TRUE(log.Contains(Otoyol::kBothEmptyError));
    EXPECT_FALSE(m.otoyol->isSecondArraySelected);
  }
  LogCapture log;
  Motorway m(1, 0, 0, /*holeInFirst=*/true);  // the first list's only entry is empty
  EXPECT_EQ(log.Count(Otoyol::kEmptyEntryWarning), 1u);
  EXPECT_FALSE(log.Contains(Otoyol::kBothEmptyError));
}

// A door volume with its clip player, and bodies on the real physics world.
struct DoorScene : ::testing::Test {
  Engine engine;
  // Members are initialised in declaration order, so the engine must stay above the systems and
  // the door that are made from it.
  EngineSystemSet systems =
      InstallEngineSystems(engine, {.systems = kPhysicsSystem | kAnimationSystem});
  SceneObject& door = engine.CreateObject("Door");
  Animation* anim = nullptr;
  ~DoorScene() override { systems.Reset(); }

  void SetUp() override {
    SceneObject& leaf = engine.CreateObject("Leaf", &door);
    (void)leaf;
    anim = &door.Add<Animation>();
    // Otherwise a clip could start by itself, and the checks that nothing plays before a body
    // enters would fail.
    anim->playAutomatically = false;
    for (const char* clip :
         {TriggerAnimationController::kOpenClip, TriggerAnimationController::kCloseClip}) {
      AnimationClip c(clip);
      // This compares pointers, not text, which works because the loop takes its pointers from
      // these same constants. The close clip is keyed from 0 to 0 degrees: it turns nothing but
      // still lasts 1 s, enough for the tests to see it playing.
      const float to = clip == TriggerAnimationController::kOpenClip ? 90.f : 0.f;
      c.Euler("Leaf", {{0.f, Vec3(0.f)}, {1.f, Vec3(0.f, to, 0.f)}});
      anim->AddClip(std::move(c));
    }
    SceneObject& volume = engine.CreateObject("DoorVolume");
    // Centred on the origin, the volume reaches 3 m each way along x and z, so bodies parked at 30
    // m are well outside.
    volume.Add<BoxCollider>(Vec3(6.f, 3.f, 6.f)).SetTrigger(true);
    volume.Add<TriggerAnimationController>().animasyon = anim;
  }
  SceneObject& Body(const char* tag, Vec3 at) {
    SceneObject& o = engine.CreateObject(tag);
    o.SetTag(tag);
    o.SetPosition(at);
    // Kinematic, so it stays where a test puts it; the scene has no ground to hold up a falling
    // body.
    o.Add<Rigidbody>(80.f).SetKinematic(true);
    o.Add<BoxCollider>(Vec3(1.f, 2.f, 1.f));
    return o;
  }
  void Run(int frames) { engine.RunFrames(frames, kDt); }
};

TEST_F(DoorScene, OpensForThePlayerAndTheOfficerAndClosesAsTheyLeave) {
  for (const char* tag : {"Player", "Oyuncu"}) {
    SceneObject& who = Body(tag, {30.f, 0.f, 0.f});
    Run(5);
    EXPECT_FALSE(anim->isPlaying()) << tag;
    who.SetPosition({0.f, 0.f, 0.f});
    // Five frames are 0.1 s: time for the trigger to report the move, yet far short of the 1 s
    // clip's end.
    Run(5);
    EXPECT_TRUE(anim->IsPlaying(TriggerAnimationController::kOpenClip)) << tag;
    who.SetPosition({30.f, 0.f, 0.f});
    Run(5);
    EXPECT_TRUE(anim->IsPlaying(TriggerAnimationController::kCloseClip)) << tag;
    engine.Destroy(&who);
    // 1.2 s outlasts the 1 s clip, so the next tag starts with nothing playing.
    Run(60);  // the close plays out
  }
}

TEST_F(DoorScene, OtherBodiesAreIgnoredAndTheLastEventDecides) {
  SceneObject& stranger = Body("People", {30.f, 0.f, 0.f});
  SceneObject& car = Body("Player", {-30.f, 0.f, 0.f});
  stranger.SetPosition({0.f, 0.f, 0.f});
  Run(5);
  EXPECT_FALSE(anim->isPlaying()) << "a pedestrian opens nothing";
  SceneObject& officer = Body("Oyuncu", {0.f, 0.f, 1.f});
  Run(5);
  car.SetPosition({0.f, 0.f, -1.f});
  Run(5);
  officer.SetPosition({30.f, 0.f, 30.f});
  Run(5);
  EXPECT_TRUE(anim->IsPlaying(TriggerAnimationController::kCloseClip))
      << "not counted: the officer leaving closes it with the car still inside";
  stranger.SetPosition({30.f, 0.f, -30.f});
  Run(5);
  EXPECT_TRUE(anim->IsPlaying(TriggerAnimationController::kCloseClip));
}

// The angle of a turn `q` about `axis`, degrees in (-180, 180].
float TurnAbout(const Quat& q, const Vec3& axis) {
  // A unit quaternion holds the sine of half the angle along its axis and the cosine in w. A turn
  // of -90 degrees gives -0.707 and 0.707, atan2 gives -45, and doubling restores -90.
  return 2.f * std::atan2(glm::dot(Vec3(q.x, q.y, q.z), axis), q.w) * kRad2Deg;
}

TEST(Spinners, DonmeTurnsAQuarterTurnASecondAboutItsDepthAxisAndRotateItsUpAxis) {
  Engine engine;
  SceneObject& fan = engine.CreateObject("Fan");
  fan.SetLocalRotation(AngleAxis(30.f, Up()));  // turned in its own space, whatever it faces
  fan.Add<Donme>();
  SceneObject& sign = engine.CreateObject("Sign");
  sign.Add<city::Rotate>();
  engine.RunFrames(50, kDt);  // one second: each frame turns, the first one too
  // The local rotation is the starting turn times the fan's own, so multiplying by the inverse on
  // the left leaves only what the component added.
  const Quat ownTurn = glm::inverse(AngleAxis(30.f, Up())) * fan.localRotation();
  EXPECT_NEAR(TurnAbout(ownTurn, Forward()), -90.f, 0.01f);
  EXPECT_NEAR(std::fabs(glm::dot(Vec3(ownTurn.x, ownTurn.y, ownTurn.z), Up())), 0.f, 1e-5f);
  EXPECT_NEAR(TurnAbout(sign.localRotation(), Up()), -100.f, 0.01f);
  engine.time().timeScale = 0.f;
  const Quat paused = fan.localRotation();
  engine.RunFrames(20, kDt);
  EXPECT_EQ(fan.localRotation(), paused) << "paused, it stands still";
}

struct River {
  Engine engine;
  SceneObject& surface = engine.CreateObject("River");
  // The renderer must be declared before the scroller: members are built in order, and a scroller
  // without a renderer switches itself off.
  MeshRenderer& renderer = surface.Add<MeshRenderer>(Primitives::Box(), MakeMaterial({1, 1, 1, 1}));
  ScrollUV_River& scroll = surface.Add<ScrollUV_River>();
  Vec2 offset() const { return renderer.material->textureOffset; }
  // Runs until the game clock reads `seconds`.
  void RunTo(double seconds) {
    // The argument is a clock reading, not a duration. Rounding matters: from 1.5 to 1.62 is 6
    // frames, and truncating a quotient just under 6 would run 5.
    engine.RunFrames(static_cast<int>(std::lround((seconds - engine.time().time) / kDt)), kDt);
  }
};

TEST(ScrollUV_River, FlowsWithTheClockAndEachTriggerStopsOrRestartsIt) {
  River r;
  r.RunTo(1.0);
  EXPECT_NEAR(r.offset().x, 0.25f, 1e-4f);
  EXPECT_NEAR(r.offset().y, 0.25f, 1e-4f);
  EXPECT_TRUE(r.scroll.Invoke("DoActivateTrigger"));
  r.RunTo(1.5);
  EXPECT_NEAR(r.offset().x, 0.25f, 1e-4f) << "stopped, it stays at its last offset";
  r.scroll.DoActivateTrigger();
  r.RunTo(1.62);
  // The offset is speed times clock, 0.25 x 1.62 = 0.405; resuming from the stopped offset would
  // give only 0.28.
  EXPECT_NEAR(r.offset().x, 0.405f, 1e-4f) << "started again, at the clock's offset";
  EXPECT_NEAR(r.offset().y, 0.405f, 1e-4f);
  // The new speed applies to the whole clock reading, not just the time since the change: -0.5 x
  // 2.0 = -1.0, while y keeps 0.25 x 2.0 = 0.5.
  r.scroll.horizontalScrollSpeed = -0.5f;
  r.RunTo(2.0);
  EXPECT_NEAR(r.offset().x, -1.f + 1.f, 1e-4f) << "whole widths dropped: -1.0 reads as 0";
  EXPECT_NEAR(r.offset().y, 0.5f, 1e-4f);
}

TEST(ScrollUV_River, WithoutARendererItSwitchesItselfOff) {
  Engine engine;
  ScrollUV_River& s = engine.CreateObject("Bare").Add<ScrollUV_River>();
  engine.RunFrames(3, kDt);
  EXPECT_FALSE(s.enabled());
}

}  // namespace
}  // namespace pc
