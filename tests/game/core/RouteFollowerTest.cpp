// The route follower shared by pedestrians, suspect vehicles and traffic: the loop, the
// radius at its edges, routes that are empty or lose a point, the speed ramp, the step
// and the turn. Points are real scene objects of a real engine; one follower step is one
// frame of 0.02 s run in the order a pedestrian runs them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "game/core/RouteFollower.hpp"

namespace pc {
namespace {

constexpr float kDt = 0.02f;

struct Route {
  Engine engine;
  std::vector<SceneObject*> points;
  RouteFollower f;
  Vec3 at{0.f};
  Quat facing = QuatIdentity();

  explicit Route(const std::vector<Vec3>& where, RouteFollower settings = {})
      : f(std::move(settings)) {
    for (std::size_t i = 0; i < where.size(); ++i) {
      SceneObject& p = engine.CreateObject("P" + std::to_string(i));
      p.SetPosition(where[i]);
      points.push_back(&p);
      f.waypoints.emplace_back(&p);
    }
  }
  // Ramp, advance, step and turn, as a pedestrian does each frame; then the engine's frame.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      f.Accelerate(kDt);
      if (const SceneObject* t = f.AdvanceIfReached(at)) {
        const Vec3 goal = t->position();
        at = f.StepTowards(at, goal, kDt);
        const Vec3 flat = Flatten(goal - at);
        if (glm::dot(flat, flat) > 1e-12f) facing = f.TurnTowards(facing, flat, kDt);
      }
      engine.Frame(kDt);
    }
  }
};

TEST(RouteFollowerTest, TheLoopWrapsToTheFirstPointAfterTheLast) {
  struct Case {
    const char* name;
    std::vector<Vec3> points;
    std::vector<int> expected;  // indices headed for, in order
  };
  const Case cases[] = {
      {"one point: it stays the target", {{0.f, 0.f, 2.f}}, {0}},
      {"two points", {{0.f, 0.f, 2.f}, {2.f, 0.f, 2.f}}, {0, 1, 0, 1, 0}},
      {"three points", {{0.f, 0.f, 2.f}, {2.f, 0.f, 2.f}, {2.f, 0.f, 0.f}}, {0, 1, 2, 0, 1, 2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Route r(c.points, {.speed = 4.f, .maxSpeed = 4.f, .WPradius = 0.1f});
    std::vector<int> seen{r.f.current};
    for (int i = 0; i < 300 && seen.size() < c.expected.size() + 2; ++i) {
      r.Step();
      if (r.f.current != seen.back()) seen.push_back(r.f.current);
    }
    seen.resize(std::min(seen.size(), c.expected.size()));
    EXPECT_EQ(seen, c.expected);
  }
}

TEST(RouteFollowerTest, ThePointJustReachedIsLeftForTheNextInTheSameStep) {
  Route r({{0.f, 0.f, 0.05f}, {10.f, 0.f, 0.f}}, {.speed = 5.f, .maxSpeed = 5.f, .WPradius = 0.1f});
  const SceneObject* t = r.f.AdvanceIfReached(r.at);
  EXPECT_EQ(t, r.points[1]) << "0.05 is inside a radius of 0.1";
  EXPECT_EQ(r.f.current, 1);
  // Exactly on the radius is not inside it.
  Route edge({{0.f, 0.f, 0.5f}, {10.f, 0.f, 0.f}}, {.WPradius = 0.5f});
  EXPECT_EQ(edge.f.AdvanceIfReached(edge.at), edge.points[0]);
}

TEST(RouteFollowerTest, AZeroRadiusHoldsOnTheFirstPointAndATinyOneStillGoesRound) {
  struct Case {
    float radius;
    bool goesRound;
  };
  for (const Case c : {Case{0.f, false}, Case{1e-6f, true}}) {
    SCOPED_TRACE(c.radius);
    Route r({{0.f, 0.f, 1.f}, {1.f, 0.f, 1.f}},
            {.speed = 5.f, .maxSpeed = 5.f, .WPradius = c.radius});
    int advances = 0;
    for (int i = 0; i < 100; ++i) {  // 2 s at 5 m/s: several laps of 2 m if it goes round
      const int before = r.f.current;
      r.Step();
      advances += r.f.current != before ? 1 : 0;
    }
    if (c.goesRound) {
      EXPECT_GE(advances, 4) << "each step lands exactly on the point, so it is reached";
    } else {
      EXPECT_EQ(advances, 0) << "a distance of 0 is never less than 0";
      EXPECT_EQ(r.at, Vec3(0.f, 0.f, 1.f)) << "stands on the point, never beyond it";
    }
    EXPECT_FALSE(glm::any(glm::isnan(r.facing)));
  }
}

TEST(RouteFollowerTest, AnEmptyRouteOrALostPointGivesNoTargetAndNothingMoves) {
  Route empty({});
  EXPECT_EQ(empty.f.Target(), nullptr);
  EXPECT_EQ(empty.f.AdvanceIfReached(Vec3(0.f)), nullptr);
  empty.f.RestartIfOutOfRange();
  empty.Step(10);
  EXPECT_EQ(empty.f.current, 0);
  EXPECT_EQ(empty.at, Vec3(0.f));

  // The point headed for is destroyed: the follower stands, its index kept.
  Route lost({{0.f, 0.f, 0.f}, {5.f, 0.f, 0.f}, {5.f, 0.f, 5.f}}, {.speed = 1.f, .WPradius = 0.5f});
  lost.Step();
  ASSERT_EQ(lost.f.current, 1);
  lost.engine.Destroy(lost.points[1]);
  lost.Step();  // the destruction is applied at the end of the frame
  const Vec3 stood = lost.at;
  lost.Step(20);
  EXPECT_EQ(lost.f.Target(), nullptr);
  EXPECT_EQ(lost.f.current, 1);
  EXPECT_EQ(lost.at, stood);
}

TEST(RouteFollowerTest, AnIndexLeftOutsideAShortenedRouteStartsTheLoopAgain) {
  Route r({{0.f, 0.f, 0.f}, {5.f, 0.f, 0.f}, {5.f, 0.f, 5.f}}, {.WPradius = 0.5f});
  r.f.current = 2;
  r.f.waypoints.resize(2);
  EXPECT_EQ(r.f.Target(), nullptr) << "outside the route: no target";
  r.f.RestartIfOutOfRange();
  EXPECT_EQ(r.f.current, 0);
  EXPECT_EQ(r.f.Target(), r.points[0]);
  r.f.current = -1;
  r.f.RestartIfOutOfRange();
  EXPECT_EQ(r.f.current, 0);
}

TEST(RouteFollowerTest, SpeedRampsToTheTopAndASpeedAboveItIsSetBack) {
  RouteFollower f{.speed = 0.f, .maxSpeed = 20.f, .hizArtis = 2.f};
  for (int i = 0; i < 495; ++i) f.Accelerate(kDt);  // 9.9 s
  EXPECT_NEAR(f.speed, 19.8f, 1e-3f);
  for (int i = 0; i < 6; ++i) f.Accelerate(kDt);
  EXPECT_GE(f.speed, 20.f - 1e-3f);
  EXPECT_LE(f.speed, 20.f + 2.f * kDt) << "a step may carry it a hair past the top";
  f.Accelerate(kDt);
  EXPECT_EQ(f.speed, 20.f) << "and the next one sets it back";

  RouteFollower fast{.speed = 35.f, .maxSpeed = 20.f};
  fast.Accelerate(kDt);
  EXPECT_EQ(fast.speed, 20.f);
}

TEST(RouteFollowerTest, AStepNeverPassesItsGoalAndTheTurnIsCappedAtTheWholeTurn) {
  RouteFollower f{.speed = 10.f, .DonusHizi = 3.f};
  const Vec3 goal(0.1f, 0.f, 0.f);
  EXPECT_EQ(f.StepTowards(Vec3(0.f), goal, kDt), goal) << "0.2 of step, 0.1 left: lands on it";
  EXPECT_NEAR(f.StepTowards(Vec3(0.f), Vec3(10.f, 0.f, 0.f), kDt).x, 0.2f, 1e-6f);

  const Quat east = LookRotation(Right());
  const Quat part = f.TurnTowards(QuatIdentity(), Right(), kDt);  // 6 % of the turn
  EXPECT_GT(Angle(part, QuatIdentity()), 0.f);
  EXPECT_LT(Angle(part, QuatIdentity()), 10.f);
  f.DonusHizi = 1000.f;  // factor 20, taken as 1
  EXPECT_LT(Angle(f.TurnTowards(QuatIdentity(), Right(), kDt), east), 1e-3f);
}

}  // namespace
}  // namespace pc
