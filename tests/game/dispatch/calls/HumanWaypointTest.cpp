#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "game/dispatch/calls/HumanWaypoint.hpp"

namespace pc {
namespace {

constexpr double kDt = 0.02;
constexpr float kDtF = 0.02f;

// A pedestrian on a loop of waypoints, built the way a scene file would set it up.
class Walk {
 public:
  Walk(std::vector<Vec3> points, Vec3 start, float speed = 0.f) {
    for (std::size_t i = 0; i < points.size(); ++i) {
      SceneObject& wp = engine.CreateObject("WP" + std::to_string(i));
      wp.SetPosition(points[i]);
      wps.push_back(&wp);
    }
    person = &engine.CreateObject("Yaya");
    person->SetPosition(start);
    walker = &person->Add<HumanWaypoint>();
    for (SceneObject* wp : wps) walker->waypoints.emplace_back(wp);
    walker->speed = speed;
  }
  Vec3 pos() const { return person->position(); }

  Engine engine;
  std::vector<SceneObject*> wps;
  SceneObject* person = nullptr;
  HumanWaypoint* walker = nullptr;
};

TEST(HumanWaypointTest, SpeedsUpFromRestToTwentyInTenSecondsAndKeepsIt) {
  Walk w({{0.f, 0.f, 5000.f}}, {0.f, 0.f, 0.f});
  w.engine.RunFrames(495, kDt);  // 9.9 s
  EXPECT_NEAR(w.walker->speed, 19.8f, 1e-3f);
  w.engine.RunFrames(6, kDt);  // just past 10 s: at the top, perhaps a hair over
  EXPECT_GE(w.walker->speed, 20.f - 1e-3f);
  EXPECT_LE(w.walker->speed, 20.f + 2.f * kDtF);
  for (int i = 0; i < 200; ++i) {
    w.engine.Frame(kDt);
    if (i > 0) {
      EXPECT_EQ(w.walker->speed, 20.f) << "frame " << i;
    }
  }
}

TEST(HumanWaypointTest, SpeedAboveTheTopIsSetBackAtOnce) {
  Walk w({{0.f, 0.f, 5000.f}}, {}, 35.f);
  w.engine.RunFrames(2, kDt);  // the first frame starts it, the steps follow
  EXPECT_EQ(w.walker->speed, 20.f);
}

TEST(HumanWaypointTest, WaypointWithinTheRadiusIsReachedAndTheNextTakenInTheSameFrame) {
  // 0.05 from waypoint 0 (radius 0.1), waypoint 1 ten units along +X.
  Walk w({{0.f, 0.f, 0.f}, {10.f, 0.f, 0.f}}, {0.f, 0.f, 0.05f}, 5.f);
  w.engine.Frame(kDt);  // OnStart runs; the first frame step runs in this frame too
  ASSERT_EQ(w.walker->currentWaypoint(), 1);
  const float moved = 0.02f * (5.f + kDtF * HumanWaypoint::kHizArtis);
  EXPECT_NEAR(glm::length(w.pos() - Vec3(0.f, 0.f, 0.05f)), moved, 1e-4f);
  EXPECT_GT(w.pos().x, 0.f) << "heading for waypoint 1";
}

TEST(HumanWaypointTest, WaypointJustOutsideTheRadiusIsWalkedTo) {
  Walk w({{0.f, 0.f, 0.f}, {10.f, 0.f, 0.f}}, {0.f, 0.f, 0.15f}, 1.f);
  w.engine.Frame(kDt);
  EXPECT_EQ(w.walker->currentWaypoint(), 0);
  EXPECT_LT(w.pos().z, 0.15f);
  EXPECT_NEAR(w.pos().x, 0.f, 1e-6f);
}

TEST(HumanWaypointTest, AStepLongerThanTheRemainingDistanceEndsExactlyOnTheWaypoint) {
  // 20 units/s for 0.02 s is 0.4; the waypoint is 0.3 away, up a slope.
  const Vec3 wp0{0.1f, 0.2f, 0.2f};
  Walk w({wp0, {10.f, 0.f, 0.f}}, {0.f, 0.f, 0.f}, 20.f);
  w.engine.Frame(kDt);
  EXPECT_EQ(w.pos(), wp0) << "exactly on it, never beyond";
  EXPECT_EQ(w.walker->currentWaypoint(), 0);
  w.engine.Frame(kDt);
  EXPECT_EQ(w.walker->currentWaypoint(), 1);
}

TEST(HumanWaypointTest, WalksTheLoopInOrderAndWrapsToTheFirstWaypoint) {
  const std::vector<Vec3> square = {
      {0.f, 0.f, 10.f}, {10.f, 0.f, 10.f}, {10.f, 0.f, 0.f}, {0.f, 0.f, 0.f}};
  Walk w(square, {0.f, 0.f, 0.f}, 10.f);
  w.walker->maxSpeed = 10.f;
  std::vector<int> visited{w.walker->currentWaypoint()};
  for (int i = 0; i < 530; ++i) {  // 10.6 s at 10 units/s: ten edges of 10 units and a bit
    w.engine.Frame(kDt);
    if (w.walker->currentWaypoint() != visited.back())
      visited.push_back(w.walker->currentWaypoint());
    // On the square's edges at every frame: a straight walk from corner to corner.
    const Vec3 p = w.pos();
    const bool onEdge = std::abs(p.x) < 1e-3f || std::abs(p.x - 10.f) < 1e-3f ||
                        std::abs(p.z) < 1e-3f || std::abs(p.z - 10.f) < 1e-3f;
    ASSERT_TRUE(onEdge) << "frame " << i << " at " << p.x << ", " << p.z;
    ASSERT_NEAR(p.y, 0.f, 1e-6f);
  }
  const std::vector<int> expected = {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2};
  EXPECT_EQ(visited, expected);
}

TEST(HumanWaypointTest, TurnsSmoothlyToFaceTheWaypointHorizontally) {
  // The waypoint is up and to the right: the body turns to +X and never tips.
  Walk w({{1000.f, 300.f, 0.f}}, {0.f, 0.f, 0.f}, 1.f);
  w.engine.Frame(kDt);
  const float firstTurn = Angle(w.person->rotation(), QuatIdentity());
  EXPECT_GT(firstTurn, 0.f);
  EXPECT_LT(firstTurn, 10.f) << "a share of the turn, not all of it";
  w.engine.RunFrames(250, kDt);
  const Vec3 f = w.person->forward();
  EXPECT_NEAR(f.x, 1.f, 1e-3f);
  EXPECT_NEAR(f.y, 0.f, 1e-5f) << "no pitch towards a waypoint above";
}

TEST(HumanWaypointTest, TurnFactorIsClampedToOne) {
  Walk w({{-50.f, 0.f, 0.f}}, {0.f, 0.f, 0.f}, 1.f);
  w.walker->DonusHizi = 1000.f;  // frame time x rate = 20: the full turn, no overshoot
  w.engine.Frame(kDt);
  EXPECT_LT(Angle(w.person->rotation(), LookRotation(Left())), 1e-2f);
}

// Standing on a waypoint gives no direction to face; the heading stays as it was rather
// than swinging towards the world's forward axis for a frame at every waypoint.
TEST(HumanWaypointTest, KeepsItsHeadingWhenNoHorizontalDirectionRemains) {
  struct Case {
    const char* what;
    std::vector<Vec3> points;
    Vec3 start;
  };
  const Case cases[] = {
      {"lands on the waypoint", {{0.3f, 0.f, 0.f}, {0.3f, 0.f, 50.f}}, {0.f, 0.f, 0.f}},
      {"waypoint straight above", {{0.f, 40.f, 0.f}}, {0.f, 0.f, 0.f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Walk w(c.points, c.start, 20.f);
    const Quat facingRight = LookRotation(Right());
    w.person->SetRotation(facingRight);
    w.engine.Frame(kDt);
    EXPECT_LT(Angle(w.person->rotation(), facingRight), 1e-3f);
  }
}

TEST(HumanWaypointTest, StandsStillWithoutUsableWaypoints) {
  {
    Walk none({}, {1.f, 2.f, 3.f}, 1.f);
    none.engine.RunFrames(50, kDt);
    EXPECT_EQ(none.pos(), Vec3(1.f, 2.f, 3.f));
    EXPECT_GT(none.walker->speed, 1.f) << "the speed step still runs";
  }
  {
    Walk gone({{10.f, 0.f, 0.f}, {20.f, 0.f, 0.f}}, {0.f, 0.f, 0.f}, 1.f);
    gone.engine.Destroy(gone.wps[0]);
    gone.engine.Frame(kDt);  // the destruction takes effect at the end of this frame
    const Vec3 at = gone.pos();
    gone.engine.RunFrames(50, kDt);
    EXPECT_EQ(gone.pos(), at) << "a destroyed waypoint is not walked to";
  }
  {
    // The loop shrinks under a walker heading for its last waypoint.
    Walk shrunk({{0.f, 0.f, 0.f}, {5.f, 0.f, 0.f}, {0.f, 0.f, 5.f}}, {0.f, 0.f, 0.f}, 1.f);
    shrunk.engine.RunFrames(2, kDt);
    ASSERT_EQ(shrunk.walker->currentWaypoint(), 1);
    shrunk.walker->waypoints.resize(1);
    shrunk.engine.Frame(kDt);
    EXPECT_EQ(shrunk.walker->currentWaypoint(), 0);
  }
}

TEST(HumanWaypointTest, PauseHoldsThePedestrian) {
  Walk w({{0.f, 0.f, 100.f}}, {0.f, 0.f, 0.f}, 5.f);
  w.engine.RunFrames(10, kDt);
  const Vec3 before = w.pos();
  const float speed = w.walker->speed;
  w.engine.time().timeScale = 0.f;
  w.engine.RunFrames(100, kDt);
  EXPECT_EQ(w.pos(), before);
  EXPECT_EQ(w.walker->speed, speed);
}

}  // namespace
}  // namespace pc
