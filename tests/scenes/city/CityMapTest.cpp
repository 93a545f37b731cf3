// The minimap's road graph and the city the builder builds from one layout agree: every
// crossing is a node of the graph, every car lane runs along a road of it, the motorway's
// two ends lie on its motorway, and the guard rails' openings are where its slip roads go.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "game/city/CityMap.hpp"
#include "scenes/city/CityBuilder.hpp"

namespace pc {
namespace {

TEST(CityMap, TheGraphLiesOnTheRoadsTheBuilderBuilt) {
  for (const CityLayout& layout : {LoadCityLayout(), [] {
                                     CityLayout c;
                                     c.columns = 2, c.rows = 3, c.blockSize = 90.f;
                                     c.parkingColumn = 1, c.parkingRow = 1;
                                     return c;
                                   }()}) {
    SCOPED_TRACE(std::to_string(layout.columns) + " x " + std::to_string(layout.rows));
    Engine engine;
    CityInfo info;
    engine.RegisterScene("City", [&](Scene& s) { info = BuildCity(s, layout); });
    engine.LoadScene("City");
    engine.Frame(0.02);
    const CityMap map = BuildCityMap(layout);
    const RoadGraph& g = map.roads;

    ASSERT_FALSE(info.intersections.empty());
    for (const Vec3& x : info.intersections)
      EXPECT_GE(g.NodeAt({x.x, x.z}), 0) << x.x << ", " << x.z;
    // Each lane waypoint of the car routes is a quarter of a street's width off a road's
    // centre line.
    ASSERT_FALSE(info.carRoutes.empty());
    int lanes = 0, rails = 0;
    for (SceneObject* route : info.carRoutes)
      for (const auto& wp : route->children()) {
        ++lanes;
        const RoadSnap s = g.Snap({wp->position().x, wp->position().z});
        EXPECT_LE(s.distance, layout.roadWidth * 0.5f) << route->name() << "/" << wp->name();
      }
    for (const Vec3& end : {info.motorwayStart, info.motorwayEnd}) {
      const RoadSnap s = g.Snap({end.x, end.z});
      ASSERT_GE(s.edge, 0);
      EXPECT_EQ(g.edges()[static_cast<std::size_t>(s.edge)].kind, RoadKind::Motorway);
      EXPECT_LE(s.distance, layout.motorwayWidth * 0.5f);
    }
    // Where a slip road meets the motorway the rail is open: no guard rail within the
    // street's half width of it.
    SceneObject* motorway = info.root->FindChild("Otoyol");
    ASSERT_NE(motorway, nullptr);
    for (const RoadEdge& e : g.edges()) {
      if (e.kind != RoadKind::Street) continue;
      const Vec2 a = g.nodes()[static_cast<std::size_t>(e.a)];
      const Vec2 b = g.nodes()[static_cast<std::size_t>(e.b)];
      if (std::fabs(b.y - MotorwayCentreZ(layout)) > 1e-3f) continue;
      for (const auto& part : motorway->children()) {
        if (part->name() != "GuardRail") continue;
        ++rails;
        const float half = part->lossyScale().x * 0.5f;
        const bool northRail = part->position().z > MotorwayCentreZ(layout);
        const bool acrossSlip =
            std::fabs(part->position().x - a.x) < half + layout.roadWidth * 0.5f - 0.1f;
        EXPECT_FALSE(northRail && acrossSlip) << "a rail across the slip road at x " << a.x;
      }
    }
    EXPECT_EQ(lanes, 4 * layout.columns * layout.rows);
    EXPECT_GT(rails, layout.columns) << "each slip road checked against the rails";
  }
}

}  // namespace
}  // namespace pc
