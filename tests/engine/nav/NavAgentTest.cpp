/*
 * Drives navigation agents through engine frames and checks where their objects end up. The usual
 * order is that nav.Build() makes the mesh, SpawnAgent puts an agent on it, SetDestination files a
 * request, and the next frame turns the request into a path that later frames walk. The fixture's
 * agents share one engine and one mesh, so the agent count and the surviving paths show whether
 * joining, leaving and rebuilding went as they should. The last two tests create their own Engine,
 * to cover an agent without a mesh service and a mesh destroyed before its agent.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.hpp"
#include "tests/engine/nav/NavTestWorld.hpp"

namespace pc {
namespace {

using test::kNavDt;
using test::kWallHalfLength;
using test::kWallHalfThickness;
using test::NavWorld;

// Distance on the ground plane. Height is dropped so that a small vertical offset between object
// and goal does not count as distance still to go.
float Flat(const Vec3& a, const Vec3& b) {
  return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

TEST_F(NavWorld, AgentWalksRoundTheWallAndStopsWithinStoppingDistance) {
  nav.Build();
  NavAgent& agent = SpawnAgent({-10.f, 0.f, 0.f});
  agent.stoppingDistance = 0.5f;
  ASSERT_TRUE(agent.isOnNavMesh());
  const Vec3 goal(10.f, 0.f, 0.f);

  ASSERT_TRUE(agent.SetDestination(goal));
  // Until the next frame the request is only pending: there is no path, and the remaining distance
  // is infinite rather than zero, so code that waits for a small remaining distance cannot take a
  // fresh request for an arrival.
  EXPECT_TRUE(agent.pathPending()) << "the crowd computes the path in its next update";
  EXPECT_FALSE(agent.hasPath());
  EXPECT_TRUE(std::isinf(agent.remainingDistance()));
  engine.Frame(kNavDt);
  EXPECT_FALSE(agent.pathPending());
  EXPECT_TRUE(agent.hasPath());
  EXPECT_EQ(agent.pathStatus(), NavPathStatus::Complete);
  // Round an end of the wall: about 2 * hypot(10, 15.4), well over the straight 20 m.
  const float first = agent.remainingDistance();
  // 2 * hypot(10, 15.4) is about 36.7, inside the window of 34 to 38; a path straight through the
  // wall would give about 20 and fail.
  EXPECT_GT(first, 34.f);
  EXPECT_LT(first, 38.f);

  float last = first;
  bool decreasing = true, alwaysHasPath = true, throughWall = false;
  // The lambda is both the stop condition and a probe of the frames on the way. It collects flags
  // instead of asserting, so a bad walk is reported once after the run and not again for each
  // frame.
  const bool arrived = RunUntil(30.f, [&] {
    const Vec3 p = agent.object().position();
    // Uses the wall's own half sizes without the agent's radius, so passing close by is allowed
    // and only a centre inside the wall counts.
    throughWall |= std::abs(p.x) < kWallHalfThickness && std::abs(p.z) < kWallHalfLength;
    const float r = agent.remainingDistance();
    // The slack of 1e-3 absorbs rounding between frames; any larger growth means the agent was led
    // away from its goal.
    decreasing &= r <= last + 1e-3f;
    last = r;
    alwaysHasPath &= agent.hasPath();
    // Being close is not enough, since the agent may still be braking at 0.55 m; it must also have
    // almost no speed left.
    return Flat(p, goal) <= agent.stoppingDistance + 0.05f && glm::length(agent.velocity()) < 0.01f;
  });
  ASSERT_TRUE(arrived) << "at " << agent.object().position().x << ", "
                       << agent.object().position().z;
  EXPECT_TRUE(decreasing);
  EXPECT_TRUE(alwaysHasPath);
  EXPECT_FALSE(throughWall);
  EXPECT_LE(agent.remainingDistance(), agent.stoppingDistance + 0.05f);
  // With the arrival condition this brackets the halt: between 0.35 m and 0.55 m from the goal for
  // a stopping distance of 0.5 m.
  EXPECT_GT(Flat(agent.object().position(), goal), agent.stoppingDistance - 0.15f)
      << "brakes to a halt at the stopping distance, not on the goal";
  EXPECT_NEAR(agent.object().position().y, 0.f, 0.05f);

  Inspection ins;
  agent.Inspect(ins);
  // Find gives a pointer, so it is checked before the first dereference. The std::get calls below
  // also pin the type stored under each name, as asking for another type throws.
  ASSERT_NE(ins.Find("destination"), nullptr);
  EXPECT_NEAR(std::get<Vec3>(*ins.Find("destination")).x, 10.f, 1e-3f);
  EXPECT_EQ(std::get<bool>(*ins.Find("hasPath")), true);
  EXPECT_EQ(std::get<bool>(*ins.Find("pathPending")), false);
  EXPECT_LE(std::get<double>(*ins.Find("remainingDistance")), 0.55);
}

TEST_F(NavWorld, TheMeshIsBuiltOnFirstNeedWhenAnAgentIsEnabled) {
  EXPECT_FALSE(nav.built());
  // nav.Build() is left out on purpose: enabling the agent has to trigger it. The start height of
  // 0.3 m shows that the agent is also pulled down to the mesh.
  NavAgent& agent = SpawnAgent({5.f, 0.3f, 5.f});
  EXPECT_TRUE(nav.built());
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_NEAR(agent.object().position().y, 0.f, 0.05f) << "placed on the mesh";
}

TEST_F(NavWorld, UpdateRotationDecidesWhetherTheObjectTurns) {
  nav.Build();
  struct Case {
    bool updateRotation;
    float expectedYaw;  // heading after walking towards +Z for two seconds
  };
  // The start heading differs by 90 degrees from the walking direction, so a turning agent and a
  // fixed one end at clearly different yaws.
  const Quat start = AngleAxis(90.f, Up());  // facing +X
  for (const Case c : {Case{false, 90.f}, Case{true, 0.f}}) {
    SCOPED_TRACE(c.updateRotation);
    NavAgent& agent = SpawnAgent({5.f, 0.f, -10.f}, c.updateRotation ? "Turning" : "Fixed");
    agent.object().SetRotation(start);
    agent.updateRotation = c.updateRotation;
    // At 360 degrees per second the quarter turn takes about 0.25 s, well within the two seconds
    // of walking.
    agent.angularSpeed = 360.f;
    ASSERT_TRUE(agent.SetDestination({5.f, 0.f, 10.f}));
    engine.RunFrames(100, kNavDt);
    EXPECT_GT(agent.object().position().z, -4.f) << "it walked";
    EXPECT_NEAR(std::abs(DeltaAngle(Yaw(agent.object().forward()), c.expectedYaw)), 0.f, 2.f);
    if (!c.updateRotation) {
      // Exact comparison on purpose: a rotation written back with slight rounding would pass the
      // yaw check above but fail here.
      EXPECT_TRUE(agent.object().rotation() == start) << "not touched at all";
    }
    // The first agent has to be gone before the next case spawns another at the same point, or the
    // two would push each other aside.
    engine.Destroy(&agent.object());
    engine.Frame(kNavDt);
  }
}

TEST_F(NavWorld, StoppedAgentBrakesAndKeepsItsPath) {
  nav.Build();
  NavAgent& agent = SpawnAgent({5.f, 0.f, -10.f});
  ASSERT_TRUE(agent.SetDestination({5.f, 0.f, 10.f}));
  engine.RunFrames(50, kNavDt);
  agent.isStopped = true;
  engine.RunFrames(50, kNavDt);  // 8 m/s² stops 3.5 m/s in under half a second
  EXPECT_LT(glm::length(agent.velocity()), 0.01f);
  EXPECT_TRUE(agent.hasPath());
  const float z = agent.object().position().z;
  // No new SetDestination: the kept path alone must get it moving. Speeding up at the same 8 m/s²
  // takes 0.44 s and 0.77 m, and the rest of the second adds nearly 2 m, so 1 m leaves a wide
  // margin.
  agent.isStopped = false;
  engine.RunFrames(50, kNavDt);
  EXPECT_GT(agent.object().position().z, z + 1.f);
}

TEST_F(NavWorld, DisablingLeavesTheCrowdAndEnablingRejoinsWhereTheObjectIs) {
  nav.Build();
  NavAgent& agent = SpawnAgent({-10.f, 0.f, 0.f});
  ASSERT_TRUE(agent.SetDestination({-10.f, 0.f, 10.f}));
  engine.RunFrames(25, kNavDt);
  ASSERT_TRUE(agent.hasPath());

  // Disabling forgets the destination as well as the path, which is why the agent stands still
  // after it is enabled again further down.
  agent.SetEnabled(false);
  EXPECT_FALSE(agent.isOnNavMesh());
  EXPECT_FALSE(agent.hasPath());
  EXPECT_FALSE(agent.hasDestination());
  EXPECT_EQ(nav.agentCount(), 0u);
  // Moved while outside the crowd, and 0.4 m above the ground: enabling has to start from this
  // place, not from where the agent left, and correct only the height.
  agent.object().SetPosition({7.f, 0.4f, -3.f});
  engine.RunFrames(10, kNavDt);
  EXPECT_EQ(agent.object().position(), Vec3(7.f, 0.4f, -3.f))
      << "a disabled agent does not move its object";

  agent.SetEnabled(true);
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_EQ(nav.agentCount(), 1u);
  EXPECT_NEAR(agent.object().position().x, 7.f, 1e-3f);
  EXPECT_NEAR(agent.object().position().y, 0.f, 0.05f) << "snapped onto the mesh";
  EXPECT_NEAR(agent.object().position().z, -3.f, 1e-3f);
  engine.RunFrames(10, kNavDt);
  EXPECT_NEAR(agent.object().position().x, 7.f, 1e-3f) << "no destination: it stays";
  ASSERT_TRUE(agent.SetDestination({7.f, 0.f, 5.f}));
  engine.RunFrames(50, kNavDt);
  EXPECT_GT(agent.object().position().z, -1.f);
}

TEST_F(NavWorld, AgentPlacedOffTheMeshWarnsAndCannotBeSent) {
  nav.Build();
  // The capture must exist before the agent is spawned, because the warning is logged while the
  // agent is being added.
  LogCapture log;
  NavAgent& agent = SpawnAgent({100.f, 0.f, 100.f}, "Stray");
  EXPECT_FALSE(agent.isOnNavMesh());
  EXPECT_TRUE(test::Mentions(log, "Stray")) << "the warning names the object";
  EXPECT_TRUE(test::Mentions(log, "not on the navigation mesh"));
  EXPECT_FALSE(agent.SetDestination({0.f, 0.f, 10.f}));
  engine.RunFrames(10, kNavDt);
  EXPECT_EQ(agent.object().position(), Vec3(100.f, 0.f, 100.f));

  // Warping onto the mesh puts it in the crowd; a warp nowhere near changes nothing.
  EXPECT_FALSE(agent.Warp({300.f, 0.f, 0.f}));
  EXPECT_FALSE(agent.isOnNavMesh());
  // Half a metre above the ground is near enough for the warp to succeed, and the object is then
  // put at mesh height.
  ASSERT_TRUE(agent.Warp({-10.f, 0.5f, 10.f}));
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_NEAR(agent.object().position().y, 0.f, 0.05f);
  EXPECT_TRUE(agent.SetDestination({-10.f, 0.f, -10.f}));
}

TEST_F(NavWorld, SetDestinationFarFromTheMeshIsRefusedAndKeepsTheOldPath) {
  nav.Build();
  NavAgent& agent = SpawnAgent({-10.f, 0.f, 0.f});
  ASSERT_TRUE(agent.SetDestination({-10.f, 0.f, 10.f}));
  // This frame turns the request into a path; without it there would be no old path for the
  // refused requests to leave alone.
  engine.Frame(kNavDt);
  EXPECT_FALSE(agent.SetDestination({0.f, 0.f, 60.f}));
  EXPECT_FALSE(agent.SetDestination({-10.f, 3.f, 10.f})) << "3 m above the ground";
  EXPECT_TRUE(agent.hasPath());
  EXPECT_NEAR(agent.destination().z, 10.f, 1e-3f);
}

TEST_F(NavWorld, ManyAgentsKeepApart) {
  nav.Build();
  std::vector<NavAgent*> agents;
  for (int i = 0; i < 8; ++i) {
    NavAgent& a = SpawnAgent({-15.f + 1.5f * static_cast<float>(i), 0.f, -12.f});
    agents.push_back(&a);
  }
  // Agent 0 goes from x = -15 to -4.5 while agent 7 goes from -4.5 to -15, so the lines of walk
  // must cross and the crowd has to steer them past each other.
  for (int i = 0; i < 8; ++i)  // everyone crosses to the far end, reversed in order
    ASSERT_TRUE(agents[i]->SetDestination({-4.5f - 1.5f * static_cast<float>(i), 0.f, 12.f}));
  float closest = 1e9f;
  // Returning false keeps the run going for the full 20 s, so the smallest gap covers the crossing
  // and the crowding at the goals.
  RunUntil(20.f, [&] {
    for (int i = 0; i < 8; ++i)
      for (int j = i + 1; j < 8; ++j)
        closest =
            std::min(closest, Flat(agents[i]->object().position(), agents[j]->object().position()));
    return false;
  });
  EXPECT_GT(closest, 0.5f) << "two radii are 0.8 m; the crowd keeps them from overlapping much";
  for (NavAgent* a : agents) EXPECT_LT(a->remainingDistance(), 0.3f);
}

struct TwoScenes : NavWorld {};

TEST_F(TwoScenes, ASceneLoadBuildsTheNewScenesMesh) {
  engine.RegisterScene("Near", [](Scene& s) {
    test::AddGroundAndWall(s);
    auto& o = s.CreateObject("A");
    o.SetPosition({-10.f, 0.f, 0.f});
    o.Add<NavAgent>();
  });
  // This ground spans x from 190 to 210 at a height of 5, far from the other scene's, so a sample
  // point on one mesh cannot be answered by the other.
  engine.RegisterScene("Far", [](Scene& s) {
    auto& g = s.CreateObject("FarGround");
    g.SetPosition({200.f, 5.f, 0.f});
    g.Add<NavSurface>().SetPlane({20.f, 20.f});
    auto& o = s.CreateObject("B");
    o.SetPosition({205.f, 5.f, 0.f});
    o.Add<NavAgent>();
  });
  engine.LoadScene("Near");
  engine.Frame(kNavDt);
  NavAgent* a = engine.FindFirst<NavAgent>();
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->isOnNavMesh());
  Vec3 out;
  EXPECT_FALSE(nav.SamplePosition({205.f, 5.f, 0.f}, 1.f, out));

  engine.LoadScene("Far");
  engine.Frame(kNavDt);
  NavAgent* b = engine.FindFirst<NavAgent>();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->object().name(), "B");
  EXPECT_TRUE(b->isOnNavMesh());
  EXPECT_EQ(nav.agentCount(), 1u) << "the old scene's agent left with it";
  EXPECT_TRUE(nav.SamplePosition({205.f, 5.f, 0.f}, 1.f, out));
  EXPECT_FALSE(nav.SamplePosition({-10.f, 0.f, 0.f}, 1.f, out));
}

TEST_F(NavWorld, RebuildingKeepsAgentsAndTheirDestinations) {
  nav.Build();
  NavAgent& agent = SpawnAgent({-10.f, 0.f, 0.f});
  ASSERT_TRUE(agent.SetDestination({-10.f, 0.f, 15.f}));
  engine.RunFrames(25, kNavDt);
  // Rebuilds while the agent is under way. Its place and destination carry over, but the path has
  // to be found again on the new mesh, hence the pending state.
  nav.Build();
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_TRUE(agent.pathPending());
  // A pending path reports an infinite distance, so this cannot end before the new path exists.
  // The result is not checked here; the position below decides.
  RunUntil(10.f, [&] { return agent.remainingDistance() < 0.05f; });
  EXPECT_NEAR(agent.object().position().z, 15.f, 0.1f);
}

TEST(NavAgentWithoutService, WarnsAndStaysOff) {
  Engine engine;
  LogCapture log;
  auto& o = engine.CreateObject("Lonely");
  NavAgent& a = o.Add<NavAgent>();
  EXPECT_FALSE(a.isOnNavMesh());
  EXPECT_TRUE(test::Mentions(log, "no navigation mesh service"));
  EXPECT_FALSE(a.SetDestination({1.f, 0.f, 0.f}));
  // Without a destination the distance is 0, not the infinity of a pending path, so callers must
  // not read 0 alone as an arrival.
  EXPECT_EQ(a.remainingDistance(), 0.f);
}

TEST(NavMeshLifetime, DestroyingTheMeshFirstLeavesAgentsSafe) {
  Engine engine;
  // Held by pointer so that the mesh can be destroyed while the engine and the agent live on.
  auto nav = std::make_unique<NavMesh>();
  nav->Install(engine);
  test::AddGroundAndWall(engine.activeScene());
  auto& o = engine.CreateObject("Walker");
  o.SetPosition({-10.f, 0.f, 0.f});
  NavAgent& a = o.Add<NavAgent>();
  ASSERT_TRUE(a.isOnNavMesh());
  nav.reset();
  EXPECT_EQ(engine.service<NavMesh>(), nullptr);
  EXPECT_FALSE(a.isOnNavMesh());
  // Nothing is asserted from here on: running frames and disabling the agent just have to work
  // with the mesh gone, and a pointer left behind would show up as a crash.
  engine.RunFrames(3, kNavDt);
  a.SetEnabled(false);
}

}  // namespace
}  // namespace pc
