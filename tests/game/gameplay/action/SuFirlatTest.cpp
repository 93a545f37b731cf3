// The fire mission: spots lose health to the water jet's particle contacts, stop
// emitting, are removed 3 seconds later, and the mission moves on once none is left.
#include "game/gameplay/action/SuFirlat.hpp"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/particles/ParticleSystemsUpdate.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/systems/InstallSystems.hpp"
#include "tests/game/gameplay/action/ActionTestSupport.hpp"

namespace pc {
namespace {

using test::ActionFixture;
using test::FinishStandIn;

struct SpotTags {
  const char* root;
  const char* flame;
  const char* smoke;
  const char* hit;
};
constexpr std::array<SpotTags, 4> kTags{{{"NewFireGenel", "NewFire", "NewSmoke", "Fire"},
                                         {"NewFireGenel2", "NewFire2", "NewSmoke2", "Fire2"},
                                         {"NewFireGenel3", "NewFire3", "NewSmoke3", "Fire3"},
                                         {"NewFireGenel4", "NewFire4", "NewSmoke4", "Fire4"}}};

struct Spot {
  SceneObject* root = nullptr;
  SceneObject* hit = nullptr;
  ParticleSystem* flames = nullptr;
  ParticleSystem* smoke = nullptr;
};

ParticleSettings Flames() {
  ParticleSettings s;
  s.rateOverTime = 30.f;
  s.startLifetime = 1.f;
  s.startSpeed = 1.f;
  return s;
}

ParticleSettings WaterJet() {
  ParticleSettings s;
  s.rateOverTime = 150.f;
  s.startLifetime = 1.5f;
  s.startSpeed = 25.f;
  s.spreadAngle = 2.f;
  s.seed = 21;
  s.collision.enabled = true;
  return s;
}

struct SuFirlatTest : ActionFixture {
  // Physics and particles, from the one installer.
  EngineSystemSet systems =
      InstallEngineSystems(engine, {.systems = kPhysicsSystem | kParticleSystem});
  PhysicsWorld& world = *systems.physics;
  std::unique_ptr<ParticleSystemsUpdate>& particles = systems.particles;
  LogCapture logs;

  SceneObject& nozzle = engine.CreateObject("SuAt");
  SceneObject& finishVolume = engine.CreateObject("FinishCollider");
  SceneObject& targetHome = engine.CreateObject("TargetHome");
  SceneObject& backStation = engine.CreateObject("BackStation");
  SceneObject& distancePanel = engine.CreateObject("DistancePanel");
  FinishStandIn& finish = engine.CreateObject("Target").Add<FinishStandIn>(457);
  SuFirlat* su = nullptr;
  ParticleSystem* jet = nullptr;

  SuFirlatTest() {
    store.SetInt(keys::kLevels, 1);
    store.SetInt(keys::kSavedReward, 457);
    for (SceneObject* o : {&finishVolume, &targetHome, &backStation, &distancePanel})
      o->SetActive(false);
  }
  ~SuFirlatTest() override { world.Uninstall(); }

  // A burning spot: root, flames, smoke and the box the water hits, as the fire template has.
  Spot AddSpot(int k, Vec3 at, bool withParticles = true) {
    const SpotTags& t = kTags[static_cast<std::size_t>(k - 1)];
    Spot s;
    s.root = &engine.CreateObject("FireSpot" + std::to_string(k));
    s.root->SetTag(t.root);
    s.root->SetPosition(at);
    if (withParticles) {
      SceneObject& flame = engine.CreateObject("Flames", s.root);
      flame.SetTag(t.flame);
      s.flames = &flame.Add<ParticleSystem>(Flames());
      SceneObject& smoke = engine.CreateObject("Smoke", s.root);
      smoke.SetTag(t.smoke);
      s.smoke = &smoke.Add<ParticleSystem>(Flames());
    }
    s.hit = &engine.CreateObject("Burning", s.root);
    s.hit->SetTag(t.hit);
    s.hit->Add<BoxCollider>(Vec3(3.f, 3.f, 1.f));
    return s;
  }

  // The cannon with the fire component on the jet's object, where its contacts arrive.
  void AddCannon(bool motorway, bool withJet = false) {
    nozzle.SetPosition({0.f, 1.f, 0.f});
    su = &nozzle.Add<SuFirlat>();
    su->OtoyolOk = motorway;
    su->finishScript = &finish;
    su->FinishCollider = &finishVolume;
    su->TargetHome = &targetHome;
    su->BackStation = &backStation;
    su->DistancePanel = &distancePanel;
    if (withJet) {
      jet = &nozzle.Add<ParticleSystem>(WaterJet());
    }
  }

  // `count` contact events naming `hit`, one a frame, as the particle system raises them.
  void Spray(SceneObject* hit, int count) {
    for (int i = 0; i < count; ++i) {
      nozzle.SendParticleContact(ParticleContactEvent{.other = hit, .point = {}, .count = 3});
      Run(1);
    }
  }
};

TEST_F(SuFirlatTest, StartingSetsEveryHealthTo130AndFindsTheSpotsByTag) {
  Spot a = AddSpot(1, {0, 1, 12});
  Spot c = AddSpot(3, {12, 1, 0}, /*withParticles=*/false);
  AddCannon(true);
  EXPECT_EQ(su->FireHP, 100.f);
  Run(1);
  for (float hp : {su->FireHP, su->FireHP2, su->FireHP3, su->FireHP4}) EXPECT_EQ(hp, 130.f);
  EXPECT_EQ(su->FireGenel1.get(), a.root);
  EXPECT_EQ(su->Fire.get(), a.flames);
  EXPECT_EQ(su->smokeP.get(), a.smoke);
  EXPECT_EQ(su->FireGenel3.get(), c.root);
  EXPECT_FALSE(su->FireOwn3) << "spot 3 has no flame object";
  EXPECT_FALSE(su->FireGenel2);
  EXPECT_FALSE(su->FireGenel4);
}

TEST_F(SuFirlatTest, SpotGoesOutOnThe130thContactAndIsRemovedThreeSecondsLater) {
  Spot a = AddSpot(1, {0, 1, 12});
  AddCannon(true);
  Run(1);
  Spray(a.hit, 129);
  EXPECT_EQ(su->FireHP, 1.f);
  EXPECT_GT(a.flames->emissionRate(), 0.f) << "still burning after 129";
  Spray(a.hit, 1);
  EXPECT_EQ(su->FireHP, 0.f);
  EXPECT_EQ(a.flames->emissionRate(), 0.f);
  EXPECT_EQ(a.smoke->emissionRate(), 0.f);
  EXPECT_GT(a.flames->particleCount(), 0u) << "the flames in the air live out their lifetime";
  Ref<SceneObject> root = a.root;
  Run(147);  // 2.96 s after it went out
  EXPECT_TRUE(root);
  EXPECT_EQ(finish.calls, 0);
  // No contact after the last point: the spot's own put-out, whose removal lands only at
  // the end of the frame, must already count it as gone.
  Run(6);  // 3 s, one frame, one more frame
  EXPECT_FALSE(root);
  EXPECT_EQ(finish.calls, 1) << "the only spot gone: the motorway mission completes";
}

TEST_F(SuFirlatTest, ContactsWithOtherTagsTakeNoHealth) {
  Spot a = AddSpot(1, {0, 1, 12});
  Spot b = AddSpot(2, {12, 1, 0});
  AddCannon(true);
  Run(1);
  SceneObject& other = engine.CreateObject("Other");
  // The spot's own root and flames, another spot's hit tag in the wrong case, no tag.
  for (const char* tag : {"", "NewFireGenel", "NewFire", "fire", "Fire5", "Player"}) {
    other.SetTag(tag);
    Spray(&other, 2);
  }
  Spray(nullptr, 2);  // the hit object died in the same step
  EXPECT_EQ(su->FireHP, 130.f);
  EXPECT_EQ(su->FireHP2, 130.f);
  Spray(b.hit, 5);
  EXPECT_EQ(su->FireHP, 130.f);
  EXPECT_EQ(su->FireHP2, 125.f);
  (void)a;
}

// The real water jet against real colliders: put out the first spot, then turn the
// cannon on the second; the mission completes only when the second is gone, and the win
// is booked once while the jet goes on spraying.
TEST_F(SuFirlatTest, TwoSpotFireCompletesOnlyWhenTheSecondIsGoneAndBooksOnce) {
  Spot a = AddSpot(1, {0, 1, 12});
  Spot b = AddSpot(2, {12, 1, 0});
  AddCannon(/*motorway=*/true, /*withJet=*/true);
  Ref<SceneObject> first = a.root, second = b.root;

  int frames = 0;
  while (su->FireHP > 0.f && frames < 500) {
    Run(1);
    ++frames;
  }
  ASSERT_EQ(su->FireHP, 0.f);
  EXPECT_EQ(su->FireHP2, 130.f) << "the jet never reached the second spot";
  EXPECT_GE(frames, 130) << "at most one point a frame";
  EXPECT_EQ(a.flames->emissionRate(), 0.f);

  // The jet keeps hitting the first spot until it is removed, and every contact restarts
  // its put-out: still no completion while the second burns.
  Run(200);
  EXPECT_FALSE(first);
  EXPECT_TRUE(second);
  EXPECT_EQ(finish.calls, 0);
  EXPECT_FALSE(finishVolume.activeSelf());

  nozzle.SetRotation(AngleAxis(90.f, Up()));  // now along +X, at the second spot
  frames = 0;
  while (su->FireHP2 > 0.f && frames < 500) {
    Run(1);
    ++frames;
  }
  ASSERT_EQ(su->FireHP2, 0.f);
  Run(148);
  EXPECT_TRUE(second);
  EXPECT_EQ(finish.calls, 0);
  Run(5);
  EXPECT_FALSE(second);
  // Put-outs restarted by the later contacts end in the frames after the first and ask
  // for completion again; the finish books it once (checked below).
  EXPECT_GE(finish.calls, 1);
  EXPECT_TRUE(finishVolume.activeSelf());
  EXPECT_EQ(store.GetInt(keys::kLevels), 2);
  EXPECT_EQ(store.GetInt(keys::kCoin), 457);
  EXPECT_FALSE(store.HasKey(keys::kSavedReward));

  // The jet sprays on (now at the ground beyond): more put-outs, more completions asked,
  // still one win.
  SceneObject& wall = engine.CreateObject("Wall");
  wall.SetPosition({20, 1, 0});
  wall.Add<BoxCollider>(Vec3(1.f, 5.f, 5.f));
  RunSeconds(5);
  EXPECT_GT(finish.calls, 1);
  EXPECT_EQ(store.GetInt(keys::kLevels), 2);
  EXPECT_EQ(store.GetInt(keys::kCoin), 457);
  EXPECT_FALSE(targetHome.activeSelf()) << "a motorway level shows no way back";
  EXPECT_FALSE(logs.Contains("Finish bitti"));
}

TEST_F(SuFirlatTest, OtherLevelsShowTheWayBackAndLeaveCompletionToTheFinishVolume) {
  Spot a = AddSpot(1, {0, 1, 12});
  AddCannon(/*motorway=*/false);
  Run(1);
  Spray(a.hit, 130);
  RunSeconds(3.1);
  EXPECT_TRUE(targetHome.activeSelf());
  EXPECT_TRUE(backStation.activeSelf());
  EXPECT_TRUE(finishVolume.activeSelf());
  EXPECT_TRUE(distancePanel.activeSelf());
  EXPECT_EQ(logs.Count("Finish bitti"), 1u);
  EXPECT_EQ(finish.calls, 0);
  EXPECT_EQ(store.GetInt(keys::kLevels), 1);
}

TEST_F(SuFirlatTest, SpotWithoutFlamesOrSmokeIsPutOutAllTheSame) {
  Spot a = AddSpot(1, {0, 1, 12}, /*withParticles=*/false);
  AddCannon(true);
  Run(1);
  Ref<SceneObject> root = a.root;
  Spray(a.hit, 130);
  RunSeconds(3.1);
  EXPECT_FALSE(root);
  EXPECT_EQ(finish.calls, 1);
}

TEST_F(SuFirlatTest, SpotsNeverFoundCountAsGone) {
  // Spots 2 and 4 only; 1 and 3 are not in this fire.
  Spot b = AddSpot(2, {0, 1, 12});
  Spot d = AddSpot(4, {12, 1, 0});
  AddCannon(true);
  Run(1);
  Spray(d.hit, 130);
  RunSeconds(3.1);
  EXPECT_EQ(finish.calls, 0) << "spot 2 still burns";
  Spray(b.hit, 130);
  RunSeconds(3.1);
  EXPECT_GE(finish.calls, 1);
  EXPECT_EQ(store.GetInt(keys::kLevels), 2);
}

TEST_F(SuFirlatTest, LevelWithoutSpotsPassesTheCheckButNeverMovesOnByItself) {
  AddCannon(true);
  Run(1);
  SceneObject& ground = engine.CreateObject("Ground");
  Spray(&ground, 20);
  RunSeconds(4);
  EXPECT_EQ(finish.calls, 0);
  EXPECT_TRUE(su->Invoke("FinishCheck"));
  EXPECT_EQ(finish.calls, 1);
  EXPECT_TRUE(finishVolume.activeSelf());
}

TEST_F(SuFirlatTest, MotorwayCompletionWithoutAFinishStillOpensTheFinishVolume) {
  Spot a = AddSpot(1, {0, 1, 12});
  AddCannon(true);
  su->finishScript.reset();
  Run(1);
  Spray(a.hit, 130);
  RunSeconds(3.1);
  EXPECT_TRUE(finishVolume.activeSelf());
  EXPECT_EQ(store.GetInt(keys::kLevels), 1);
}

TEST_F(SuFirlatTest, MotorwayCompletionAfterTheFinishWasDestroyedOpensTheVolumeAndPaysNothing) {
  Spot a = AddSpot(1, {0, 1, 12});
  AddCannon(true);
  engine.Destroy(&finish.object());
  Run(1);
  EXPECT_FALSE(su->finishScript) << "the handle reads empty with its finish gone";
  Spray(a.hit, 130);
  RunSeconds(3.1);
  EXPECT_TRUE(finishVolume.activeSelf());
  EXPECT_EQ(store.GetInt(keys::kLevels), 1);
}

}  // namespace
}  // namespace pc
