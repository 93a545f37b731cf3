// The crowd's level of detail: agents near a focus point (the player) step every frame,
// the others every farStepInterval-th frame by the time of those frames together.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/engine/nav/NavTestWorld.hpp"

namespace pc {
namespace {

using test::kNavDt;
using test::NavWorld;

NavMeshSettings DetailSettings() {
  NavMeshSettings s;
  s.fullRateDistance = 10.f;
  s.farStepInterval = 4;
  return s;
}

// Two walkers going the same way along either side of the wall, 30 m apart: `near` at
// x = -15, `far` at x = +15.
struct CrowdDetail : NavWorld {
  CrowdDetail() : NavWorld(DetailSettings()) {}
  NavAgent* near = nullptr;
  NavAgent* far = nullptr;
  void SetUp() override {
    NavWorld::SetUp();
    nav.Build();
    near = &SpawnAgent({-15.f, 0.f, -17.f}, "Near");
    far = &SpawnAgent({15.f, 0.f, -17.f}, "Far");
  }
  void SendBoth() {
    ASSERT_TRUE(near->SetDestination({-15.f, 0.f, 17.f}));
    ASSERT_TRUE(far->SetDestination({15.f, 0.f, 17.f}));
  }
  // For each of `frames` frames: whether the agent's object moved in it.
  std::vector<bool> MovesOver(int frames, const NavAgent& a) {
    std::vector<bool> moved;
    Vec3 last = a.object().position();
    for (int i = 0; i < frames; ++i) {
      engine.Frame(kNavDt);
      moved.push_back(a.object().position() != last);
      last = a.object().position();
    }
    return moved;
  }
  static int Count(const std::vector<bool>& v) {
    int n = 0;
    for (bool b : v) n += b ? 1 : 0;
    return n;
  }
};

TEST_F(CrowdDetail, TheAgentAtTheFocusStepsEveryFrameAndAFarOneEveryFourthAtTheSameSpeed) {
  nav.SetFocus({Ref<SceneObject>(&near->object())});  // the player walks with `near`
  SendBoth();
  engine.RunFrames(10, kNavDt);  // paths found, both under way
  const std::vector<bool> nearMoves = MovesOver(200, *near);
  EXPECT_EQ(Count(nearMoves), 200) << "near the player an agent moves every frame";

  const std::vector<bool> farMoves = MovesOver(200, *far);
  EXPECT_EQ(Count(farMoves), 50) << "far from him, every fourth frame";
  for (std::size_t i = 4; i < farMoves.size(); ++i)
    EXPECT_EQ(farMoves[i], farMoves[i - 4]) << "in a steady phase, frame " << i;

  // 8.2 s in, both walked the same way at the same pace.
  EXPECT_NEAR(far->object().position().z, near->object().position().z, 0.4f);
  EXPECT_NEAR(glm::length(far->velocity()), near->speed, 0.1f) << "in m/s, not per step";
  ASSERT_TRUE(RunUntil(10.f, [&] { return near->remainingDistance() < 0.2f; }));
  ASSERT_TRUE(RunUntil(1.f, [&] { return far->remainingDistance() < 0.2f; }))
      << "the far walker arrives with the near one";
}

TEST_F(CrowdDetail, AFarAgentSentSomewhereNewGetsItsPathAsSoonAsANearOne) {
  nav.SetFocus({Ref<SceneObject>(&near->object())});
  engine.RunFrames(7, kNavDt);  // any phase
  for (int attempt = 0; attempt < 4; ++attempt) {
    SendBoth();
    int nearFrames = 0, farFrames = 0;
    for (int i = 0; i < 20 && (near->pathPending() || far->pathPending()); ++i) {
      engine.Frame(kNavDt);
      nearFrames += near->pathPending() ? 1 : 0;
      farFrames += far->pathPending() ? 1 : 0;
    }
    EXPECT_FALSE(far->pathPending());
    EXPECT_TRUE(far->hasPath());
    EXPECT_EQ(farFrames, nearFrames) << "attempt " << attempt;
    engine.Frame(kNavDt);  // the next request in the next phase
  }
}

TEST_F(CrowdDetail, EveryAgentStepsEveryFrameWithoutAFocusThatCounts) {
  SendBoth();
  EXPECT_EQ(Count(MovesOver(40, *far)), 40) << "no focus set";

  auto& parked = engine.CreateObject("PlayerCar");
  parked.SetPosition({-15.f, 0.f, 0.f});
  auto& officer = engine.CreateObject("Officer");
  officer.SetPosition({-15.f, 0.f, 0.f});
  nav.SetFocus({Ref<SceneObject>(&parked), Ref<SceneObject>(&officer)});
  EXPECT_EQ(Count(MovesOver(40, *far)), 10) << "the far walker is beyond 10 m of both";

  parked.SetActive(false);
  officer.SetActive(false);
  EXPECT_EQ(Count(MovesOver(40, *far)), 40) << "inactive focus points do not count";
  EXPECT_EQ(nav.agentsSteppedLastFrame(), 2);

  officer.SetActive(true);
  engine.Destroy(&officer);
  engine.Frame(kNavDt);
  EXPECT_EQ(Count(MovesOver(40, *far)), 40) << "nor destroyed ones";
}

TEST_F(CrowdDetail, AFarAgentThePlayerComesUpToStepsEveryFrameFromThen) {
  auto& player = engine.CreateObject("Player");
  player.SetPosition({-15.f, 0.f, -17.f});
  nav.SetFocus({Ref<SceneObject>(&player)});
  SendBoth();
  engine.RunFrames(10, kNavDt);
  EXPECT_EQ(Count(MovesOver(40, *far)), 10);
  player.SetPosition(far->object().position());
  EXPECT_EQ(Count(MovesOver(40, *far)), 40);
  player.SetPosition({-15.f, 0.f, -17.f});
  EXPECT_EQ(Count(MovesOver(40, *far)), 10) << "and drops back once he has gone";
}

}  // namespace
}  // namespace pc
