// The shortest way along the roads: on a small grid of streets (turning only at crossings,
// round a block rather than through it), onto and along the city's motorway, and the
// cases with no way.
#include "game/city/RoadGraph.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "game/city/CityMap.hpp"

namespace pc {
namespace {

constexpr float kWidth = 14.f;

// Three by three crossings 100 m apart (two by two blocks): node (i, j) at (100 i, 100 j).
RoadGraph SmallGrid() {
  RoadGraph g;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      g.AddNode({100.f * static_cast<float>(i), 100.f * static_cast<float>(j)});
  const auto n = [](int i, int j) { return i * 3 + j; };
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      if (i < 2) g.AddEdge(n(i, j), n(i + 1, j), kWidth);
      if (j < 2) g.AddEdge(n(i, j), n(i, j + 1), kWidth);
    }
  return g;
}

// Every step of the way runs along a road: along x or along z.
void ExpectAlongTheGrid(const RoadRoute& r) {
  for (std::size_t i = 0; i + 1 < r.points.size(); ++i) {
    const Vec2 d = r.points[i + 1] - r.points[i];
    EXPECT_TRUE(std::fabs(d.x) < 1e-3f || std::fabs(d.y) < 1e-3f)
        << "step " << i << " cuts across a block";
  }
}

float Length(const RoadRoute& r) {
  float sum = 0.f;
  for (std::size_t i = 0; i + 1 < r.points.size(); ++i)
    sum += glm::length(r.points[i + 1] - r.points[i]);
  return sum;
}

TEST(RoadGraph, TheWayRunsAlongTheStreetsAndTurnsAtTheCrossings) {
  const RoadGraph g = SmallGrid();
  struct Case {
    const char* what;
    Vec2 from, to;
    float length;
    std::vector<Vec2> points;  // empty: only the length is unique
  };
  const Case cases[] = {
      {"ahead on one street", {20.f, 0.f}, {80.f, 0.f}, 60.f, {{20.f, 0.f}, {80.f, 0.f}}},
      {"back along one street", {80.f, 0.f}, {20.f, 0.f}, 60.f, {{80.f, 0.f}, {20.f, 0.f}}},
      {"round one corner",
       {50.f, 0.f},
       {100.f, 40.f},
       90.f,
       {{50.f, 0.f}, {100.f, 0.f}, {100.f, 40.f}}},
      {"two turns, straight over the middle crossing",
       {50.f, 0.f},
       {150.f, 200.f},
       300.f,
       {{50.f, 0.f}, {100.f, 0.f}, {100.f, 100.f}, {100.f, 200.f}, {150.f, 200.f}}},
      // Off the road both ends: the car in its lane, the target on the pavement.
      {"from a lane to a kerb", {52.f, 5.f}, {200.f, 160.f}, 48.f + 260.f, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RoadRoute r;
    ASSERT_EQ(g.Route(c.from, c.to, r), RouteStatus::Found);
    EXPECT_NEAR(r.length, c.length, 1e-3f);
    EXPECT_NEAR(Length(r), r.length, 1e-3f);
    ASSERT_EQ(r.widths.size() + 1, r.points.size());
    for (float w : r.widths) EXPECT_EQ(w, kWidth);
    if (!c.points.empty()) {
      ASSERT_EQ(r.points.size(), c.points.size());
      for (std::size_t i = 0; i < c.points.size(); ++i) {
        EXPECT_NEAR(r.points[i].x, c.points[i].x, 1e-3f) << "point " << i;
        EXPECT_NEAR(r.points[i].y, c.points[i].y, 1e-3f) << "point " << i;
      }
    }
    ExpectAlongTheGrid(r);
  }
}

TEST(RoadGraph, ATargetOnTheFarSideOfABlockIsReachedRoundItNotThroughIt) {
  const RoadGraph g = SmallGrid();
  // The player on the street south of block (0, 0), the target in the block's yard, nearest
  // to the street north of it: 40 m away as the crow flies, 200 m round the block.
  RoadRoute r;
  ASSERT_EQ(g.Route({50.f, 0.f}, {50.f, 60.f}, r), RouteStatus::Found);
  EXPECT_NEAR(r.to.point.x, 50.f, 1e-3f);
  EXPECT_NEAR(r.to.point.y, 100.f, 1e-3f) << "the target snaps to its nearest street";
  EXPECT_NEAR(r.length, 200.f, 1e-3f);
  ASSERT_EQ(r.points.size(), 4u)
      << "two turns: to a corner, up its side, back along the far street";
  ExpectAlongTheGrid(r);
}

TEST(RoadGraph, BothEndsOnOneSpotGiveAWayOfNoLengthOnItsRoad) {
  const RoadGraph g = SmallGrid();
  RoadRoute r;
  ASSERT_EQ(g.Route({50.f, 3.f}, {50.f, -3.f}, r), RouteStatus::Found);
  EXPECT_EQ(r.points.size(), 2u);
  EXPECT_NEAR(r.length, 0.f, 1e-4f);
  ASSERT_EQ(r.widths.size(), 1u);
  EXPECT_EQ(r.widths[0], kWidth);
}

TEST(RoadGraph, WithoutAWayTheSearchSaysSoAndLeavesNoRoute) {
  RoadGraph none;
  RoadRoute r;
  r.points = {{1.f, 1.f}};
  EXPECT_EQ(none.Route({0.f, 0.f}, {10.f, 0.f}, r), RouteStatus::NoRoads);
  EXPECT_TRUE(r.points.empty());

  // Two streets that never meet: an island.
  RoadGraph g = SmallGrid();
  const int a = g.AddNode({500.f, 0.f}), b = g.AddNode({600.f, 0.f});
  g.AddEdge(a, b, kWidth);
  EXPECT_EQ(g.Route({50.f, 0.f}, {550.f, 2.f}, r), RouteStatus::NoPath);
  EXPECT_TRUE(r.points.empty());
  EXPECT_EQ(g.Route({520.f, 0.f}, {580.f, 0.f}, r), RouteStatus::Found) << "but on the island";
}

TEST(RoadGraph, TheCityMotorwayIsReachedDownASlipRoadAndFollowedToItsEnd) {
  const CityLayout c;  // four by four blocks of 64 m, 14 m streets, the motorway 27 m south
  const CityMap city = BuildCityMap(c);
  const float mz = MotorwayCentreZ(c);
  ASSERT_LT(mz, -c.roadWidth);

  // End to end along the motorway: never up onto the streets.
  RoadRoute r;
  ASSERT_EQ(city.roads.Route({MotorwayWestX(c), mz}, {MotorwayEastX(c), mz}, r),
            RouteStatus::Found);
  EXPECT_NEAR(r.length, MotorwayEastX(c) - MotorwayWestX(c), 0.01f);
  for (const Vec2 p : r.points) EXPECT_NEAR(p.y, mz, 1e-3f);
  for (float w : r.widths) EXPECT_EQ(w, c.motorwayWidth);

  // From a crossing of the south street down its slip road, then along the motorway.
  const float x = c.pitch() * 2.f;
  ASSERT_EQ(city.roads.Route({x, 0.f}, {x + 10.f, mz + 4.f}, r), RouteStatus::Found);
  EXPECT_NEAR(r.length, -mz + 10.f, 0.01f);
  ASSERT_EQ(r.points.size(), 3u);
  EXPECT_NEAR(r.points[1].x, x, 1e-3f);
  EXPECT_NEAR(r.points[1].y, mz, 1e-3f);

  // From the motorway's west end to the north-east crossing: up the slip road at x 0.
  ASSERT_EQ(city.roads.Route({MotorwayWestX(c), mz}, {c.width(), c.depth()}, r),
            RouteStatus::Found);
  EXPECT_NEAR(r.length, -MotorwayWestX(c) - mz + c.width() + c.depth(), 0.01f);
  ExpectAlongTheGrid(r);

  // Over the bridge: the far bank's road end is reached from the middle east-west street.
  const Vec2 farBank(RiverWestX(c) + c.riverWidth, c.pitch() * static_cast<float>(c.rows / 2));
  ASSERT_EQ(city.roads.Route({c.width(), 0.f}, farBank, r), RouteStatus::Found);
  EXPECT_NEAR(r.length, farBank.y + farBank.x - c.width(), 0.01f);
}

}  // namespace
}  // namespace pc
