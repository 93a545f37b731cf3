// When the way to the target is worked out again: once the player leaves it by more than a
// lane, the target moves on or another is chosen, and never while he follows it.
#include "game/city/RouteTracker.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Math.hpp"

namespace pc {
namespace {

constexpr float kWidth = 14.f, kLane = 3.5f;

// Three by three crossings 100 m apart.
RoadGraph SmallGrid() {
  RoadGraph g;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      g.AddNode({100.f * static_cast<float>(i), 100.f * static_cast<float>(j)});
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      if (i < 2) g.AddEdge(i * 3 + j, (i + 1) * 3 + j, kWidth);
      if (j < 2) g.AddEdge(i * 3 + j, i * 3 + j + 1, kWidth);
    }
  return g;
}

struct RouteTrackerTest : ::testing::Test {
  RoadGraph grid = SmallGrid();
  RouteTracker tracker{grid, kLane};
  Vec2 target{200.f, 50.f};  // on the east street, between its south and middle crossings

  // Walks the player in 1 m steps from `from` to `to`; the number of recomputations on the way.
  int Drive(Vec2 from, Vec2 to, uint64_t key = 1) {
    const int before = tracker.computations();
    const float length = glm::length(to - from);
    for (float s = 0.f; s <= length; s += 1.f)
      tracker.Update(from + (to - from) * (s / length), target, key);
    return tracker.computations() - before;
  }
};

TEST_F(RouteTrackerTest, FollowingTheRouteInAnyLaneNeverWorksItOutAgain) {
  EXPECT_TRUE(tracker.Update({10.f, 0.f}, target, 1));
  ASSERT_EQ(tracker.status(), RouteStatus::Found);
  const float length = tracker.route().length;
  EXPECT_NEAR(length, 90.f + 100.f + 50.f, 1e-3f) << "east, then north";
  // The right-hand lane east, across the crossing at (100, 0), on to the corner, then north
  // in the right-hand lane of the east street, 5 m off its centre line.
  EXPECT_EQ(Drive({10.f, -5.f}, {195.f, -5.f}), 0);
  EXPECT_EQ(Drive({195.f, -5.f}, {195.f, 45.f}), 0);
  EXPECT_EQ(tracker.computations(), 1);
  EXPECT_NEAR(tracker.progress().point.x, 200.f, 1e-3f);
  EXPECT_NEAR(tracker.progress().point.y, 45.f, 1e-3f);
}

TEST_F(RouteTrackerTest, MissingATurnWorksTheRouteOutOnceALaneBeyondTheKerbAndNotAgain) {
  target = {150.f, 100.f};  // on the middle street: north at the first crossing
  tracker.Update({10.f, 0.f}, target, 1);
  ASSERT_EQ(tracker.route().points.size(), 4u);
  EXPECT_EQ(tracker.route().points[1], Vec2(100.f, 0.f));
  EXPECT_EQ(tracker.route().points[2], Vec2(100.f, 100.f));
  // He drives on east over the crossing instead of turning.
  int rerouteAtX = -1;
  for (float x = 10.f; x <= 118.f; x += 1.f)
    if (tracker.Update({x, 0.f}, target, 1) && rerouteAtX < 0) rerouteAtX = static_cast<int>(x);
  EXPECT_EQ(tracker.computations(), 2) << "once";
  // The route's road ends at its kerb, 7 m from the crossing's middle; one lane more.
  EXPECT_EQ(rerouteAtX, 100 + static_cast<int>(kWidth * 0.5f + kLane) + 1);
  // The new way turns him back to the crossing he missed, and following it is not rerouted.
  ASSERT_GE(tracker.route().points.size(), 3u);
  EXPECT_EQ(tracker.route().points[1], Vec2(100.f, 0.f));
  EXPECT_EQ(Drive({118.f, 0.f}, {100.f, 0.f}), 0);
  EXPECT_EQ(Drive({100.f, 0.f}, {100.f, 95.f}), 0);
  EXPECT_EQ(tracker.computations(), 2);
}

TEST_F(RouteTrackerTest, AnotherTargetOrOneThatMovesOnIsRoutedAgainAndOneThatStaysIsNot) {
  const Vec2 player(50.f, 0.f);
  tracker.Update(player, target, 1);
  struct Step {
    const char* what;
    std::optional<Vec2> target;
    uint64_t key;
    bool again;
  };
  const Step steps[] = {
      {"the same target, still", Vec2(200.f, 50.f), 1, false},
      {"it creeps along its street", Vec2(200.f, 58.f), 1, false},
      {"it has driven on by more than a lane past its kerb", Vec2(200.f, 61.f), 1, true},
      {"another target at the same place", Vec2(200.f, 61.f), 2, true},
      {"nothing to find", std::nullopt, 0, false},
      {"a target again", Vec2(0.f, 200.f), 3, true},
      {"and it stays", Vec2(0.f, 200.f), 3, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    EXPECT_EQ(tracker.Update(player, s.target, s.key), s.again);
    EXPECT_EQ(tracker.hasTarget(), s.target.has_value());
    EXPECT_EQ(tracker.route().points.empty(), !s.target.has_value());
  }
}

TEST_F(RouteTrackerTest, WithNoWayItTriesAgainOnlyOnceSomethingHasMoved) {
  const int a = grid.AddNode({500.f, 0.f}), b = grid.AddNode({600.f, 0.f});
  grid.AddEdge(a, b, kWidth);
  RouteTracker island(grid, kLane);
  const Vec2 unreachable(550.f, 0.f);
  EXPECT_TRUE(island.Update({50.f, 0.f}, unreachable, 1));
  EXPECT_EQ(island.status(), RouteStatus::NoPath);
  EXPECT_TRUE(island.route().points.empty());
  for (float x = 50.f; x < 53.f; x += 0.5f) EXPECT_FALSE(island.Update({x, 0.f}, unreachable, 1));
  EXPECT_TRUE(island.Update({54.f, 0.f}, unreachable, 1)) << "a lane on";
  EXPECT_EQ(island.computations(), 2);
}

}  // namespace
}  // namespace pc
