// The suspect's run: placement at a random start waypoint, the greedy route over the
// waypoints on a real navigation mesh, and what happens without a usable route.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.hpp"
#include "engine/nav/NavAgent.hpp"
#include "tests/game/dispatch/onfoot/OnFootTestWorld.hpp"

namespace pc {
namespace {

using test::kDt;
using test::LinesWith;
using test::OnFootWorld;

// Runs suspects over waypoints on the navigation mesh and checks where they are placed, what they
// pick next and what they do when no waypoint is usable. The suspect picks its start and first
// target in its first frame, so each test builds the route before the suspect and steps before
// reading. The long route test needs a fixed seed, because its expected order holds for one start
// only; the others offer at most one usable waypoint, so the random start cannot matter.
float Flat(const Vec3& a, const Vec3& b) {
  return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

// With this seed the suspect's random start is the first waypoint of the route.
constexpr uint64_t kStartAtW1Seed = 4;

struct RouteWorld : OnFootWorld {
  RouteWorld() : OnFootWorld(kStartAtW1Seed) {}
};

TEST_F(RouteWorld, RunsTheGreedyRouteOverThreeWaypointsInARow) {
  // In a row along X; from W1 the nearer of the others is W2, from W3 it is W2 again.
  SceneObject& route = Route({{-10.f, 0.f, 0.f}, {-2.f, 0.f, 0.f}, {9.f, 0.f, 0.f}});
  KarakterHareket& k = Suspect({0.f, 0.f, 10.f}, &route);
  auto* agent = k.object().Get<NavAgent>();
  auto* animator = k.object().Get<Animator>();
  engine.Frame(kDt);  // the start
  // The start and the first target are both picked in the first frame, which is why `order` below
  // begins with two names.
  ASSERT_EQ(k.visitedWaypoints().size(), 2u);
  ASSERT_EQ(k.visitedWaypoints()[0]->name(), "W1") << "pick another seed for this test";
  EXPECT_LT(Flat(k.object().position(), {-10.f, 0.f, 0.f}), 0.05f) << "placed on the start at once";
  EXPECT_GE(agent->speed, KarakterHareket::kMinSpeed);
  EXPECT_LE(agent->speed, KarakterHareket::kMaxSpeed);
  EXPECT_EQ(agent->angularSpeed, 120.f);
  EXPECT_EQ(agent->acceleration, 15.f);
  EXPECT_EQ(agent->stoppingDistance, 0.2f);

  std::vector<std::string> order{"W1", "W2"};
  std::size_t lastSize = k.visitedWaypoints().size();
  Vec3 lastTarget = k.currentWaypoint()->position();
  bool ranAnimated = false;
  // Ends after nine names, three full passes; the limit of 30 s only stops a suspect that got
  // stuck.
  for (int frame = 0; frame < 30 * test::kFramesPerSecond && order.size() < 9; ++frame) {
    engine.Frame(kDt);
    ranAnimated |= animator->GetBool("IsRunning");
    // A pick always changes the size, 1 to 2 to 3 and back to 1 for a new pass, so an equal size
    // means no pick.
    if (k.visitedWaypoints().size() == lastSize) continue;
    // A new pick: every pick grows the pass by one, or starts a new pass of one.
    lastSize = k.visitedWaypoints().size();
    EXPECT_LT(Flat(k.object().position(), lastTarget), 0.7f)
        << "picked " << k.currentWaypoint()->name() << " before reaching the last target";
    lastTarget = k.currentWaypoint()->position();
    order.push_back(k.currentWaypoint()->name());
  }
  // The waypoint that ends a pass also opens the next, hence the doubled names. From W3 the
  // distances are 11 m to W2 and 19 m to W1, so the second pass runs back and the third repeats
  // the first.
  EXPECT_EQ(order,
            (std::vector<std::string>{"W1", "W2", "W3", "W3", "W2", "W1", "W1", "W2", "W3"}));
  EXPECT_TRUE(ranAnimated) << "\"IsRunning\" is set while the agent moves";
  // The two lists split the route between them: a waypoint is either still available or visited in
  // this pass.
  EXPECT_EQ(k.availableWaypoints().size() + k.visitedWaypoints().size(), 3u);

  Inspection seen;
  k.Inspect(seen);
  EXPECT_EQ(std::get<std::string>(*seen.Find("currentWaypoint")), k.currentWaypoint()->name());
  EXPECT_EQ(std::get<int64_t>(*seen.Find("waypoints")), 3);
  EXPECT_EQ(std::get<bool>(*seen.Find("isRagdoll")), false);
}

TEST_F(OnFootWorld, ARouteOfOneWaypointKeepsTheSuspectOnIt) {
  SceneObject& route = Route({{5.f, 0.f, -5.f}});
  KarakterHareket& k = Suspect({0.f, 0.f, 10.f}, &route);
  Step(1);
  EXPECT_LT(Flat(k.object().position(), {5.f, 0.f, -5.f}), 0.05f);
  for (int i = 0; i < 3 * test::kFramesPerSecond; ++i) {
    // The only waypoint is both start and target, so the suspect may drift slightly but must never
    // set off.
    Step(1);
    ASSERT_LT(Flat(k.object().position(), {5.f, 0.f, -5.f}), 0.3f) << "frame " << i;
    ASSERT_EQ(k.currentWaypoint()->name(), "W1");
  }
  EXPECT_FALSE(k.object().Get<Animator>()->GetBool("IsRunning"));
}

TEST_F(OnFootWorld, TheStartWaypointMustHaveTheMeshWithinTwoMetres) {
  struct Case {
    float height;  // of the only waypoint above the walkable plane
    bool placed;
  };
  const Vec3 templateAt(-12.f, 0.f, 12.f);
  // 1.5 m lies within the 2 m search and 2.5 m just beyond it; 6 m is far out of reach.
  for (const Case c : {Case{1.5f, true}, Case{2.5f, false}, Case{6.f, false}}) {
    SCOPED_TRACE(c.height);
    logs.Clear();
    SceneObject& route = Route({{6.f, c.height, 6.f}}, "Route" + std::to_string(c.height));
    KarakterHareket& k = Suspect(templateAt, &route);
    Step(3);
    // Three frames have run, so a count of exactly one also shows that the warning is not repeated
    // every frame.
    EXPECT_EQ(logs.Count("Waypoint NavMesh üzerinde değil!"), c.placed ? 0u : 1u);
    // A placed suspect stands on the mesh at y = 0, not at the waypoint's height; one that is not
    // placed keeps the position it was created at.
    const Vec3 expected = c.placed ? Vec3(6.f, 0.f, 6.f) : templateAt;
    EXPECT_LT(glm::length(k.object().position() - expected), 0.05f);
    engine.Destroy(&k.object());
    engine.Destroy(&route);
    Step(1);
  }
}

TEST_F(OnFootWorld, WithoutAUsableRouteTheSuspectStaysAndIsStillArrested) {
  struct Case {
    const char* what;
    int children;  // waypoints under the container; -1: no container at all
    bool childrenActive;
  };
  for (const Case c : {Case{"no container", -1, true}, Case{"empty container", 0, true},
                       Case{"only inactive waypoints", 2, false}}) {
    SCOPED_TRACE(c.what);
    store.SetInt("coin", 0);
    SceneObject* route = nullptr;
    if (c.children >= 0) {
      std::vector<Vec3> points;
      for (int i = 0; i < c.children; ++i)
        points.push_back({3.f * static_cast<float>(i), 0.f, 0.f});
      route = &Route(points, c.what);
      // Switched off before the suspect exists, so that it finds no active waypoint when it
      // starts.
      for (const auto& w : route->children()) w->SetActive(c.childrenActive);
    }
    const Vec3 at(-8.f, 0.f, 8.f);
    KarakterHareket& k = Suspect(at, route);
    Step(25);
    EXPECT_TRUE(k.waypoints().empty());
    EXPECT_EQ(k.currentWaypoint(), nullptr);
    EXPECT_FALSE(k.object().Get<NavAgent>()->hasDestination());
    EXPECT_LT(glm::length(k.object().position() - at), 0.05f);

    Ref<SceneObject> suspect = &k.object();
    k.EnableRagdoll(at + Vec3(0.f, 1.f, 0.f), Vec3(0.f, 0.f, -2.f));
    // Just past the credit at 3 s. The reward is read here because `k` is a plain reference that
    // must not be used after the removal, while `suspect` can still be tested then.
    Seconds(3.1f);
    EXPECT_EQ(store.GetInt("coin"), k.reward());
    EXPECT_GE(k.reward(), 500);
    Seconds(5.f);
    EXPECT_FALSE(suspect) << "removed at the end of the arrest";
    if (route) engine.Destroy(route);
    Step(1);
  }
}

}  // namespace
}  // namespace pc
