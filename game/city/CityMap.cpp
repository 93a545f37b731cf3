#include "game/city/CityMap.hpp"

namespace pc {

// These follow the city builder's placement (scenes/city/CityBuilder.cpp); a test builds
// the city and checks that its crossings and motorway lie on this map's roads.
float MotorwayCentreZ(const CityLayout& c) {
  return -(c.motorwayGap + c.motorwayWidth * 0.5f);
}
float MotorwayWestX(const CityLayout& c) {
  return -c.roadWidth - 30.f;
}
float RiverWestX(const CityLayout& c) {
  return c.width() + c.riverGap;
}
float MotorwayEastX(const CityLayout& c) {
  return RiverWestX(c) - 2.f;
}

CityMap BuildCityMap(const CityLayout& c) {
  CityMap m;
  m.laneWidth = c.roadWidth * 0.25f;
  RoadGraph& g = m.roads;
  const auto road = [&](int i) { return c.pitch() * static_cast<float>(i); };

  // The street grid: node (i, j) at index i * (rows + 1) + j.
  const auto crossing = [&](int i, int j) { return i * (c.rows + 1) + j; };
  for (int i = 0; i <= c.columns; ++i)
    for (int j = 0; j <= c.rows; ++j) g.AddNode({road(i), road(j)});
  for (int i = 0; i <= c.columns; ++i)
    for (int j = 0; j <= c.rows; ++j) {
      if (i < c.columns) g.AddEdge(crossing(i, j), crossing(i + 1, j), c.roadWidth);
      if (j < c.rows) g.AddEdge(crossing(i, j), crossing(i, j + 1), c.roadWidth);
    }

  // The motorway from end to end, joined where each north-south street comes down through
  // the opening in its guard rail.
  const float mz = MotorwayCentreZ(c);
  int previous = g.AddNode({MotorwayWestX(c), mz});
  for (int i = 0; i <= c.columns; ++i) {
    const int junction = g.AddNode({road(i), mz});
    g.AddEdge(previous, junction, c.motorwayWidth, RoadKind::Motorway);
    g.AddEdge(crossing(i, 0), junction, c.roadWidth);
    previous = junction;
  }
  g.AddEdge(previous, g.AddNode({MotorwayEastX(c), mz}), c.motorwayWidth, RoadKind::Motorway);

  // Over the bridge: the middle east-west street runs on across the river to the far bank.
  const float bridgeZ = road(c.rows / 2);
  const float farEnd = RiverWestX(c) + c.riverWidth + 1.f;
  g.AddEdge(crossing(c.columns, c.rows / 2), g.AddNode({farEnd, bridgeZ}), c.roadWidth,
            RoadKind::Bridge);

  const float south = mz - c.motorwayWidth * 0.5f - 30.f;
  const float north = c.depth() + c.roadWidth + 40.f;
  m.water.push_back({{RiverWestX(c), south}, {RiverWestX(c) + c.riverWidth, north}});
  return m;
}

}  // namespace pc
