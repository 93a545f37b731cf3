/*
 * Asks finished meshes direct questions, without running frames: the nearest point, a path, a
 * straight ray, and which areas an agent type may use. Geometry is added by hand or gathered from
 * a scene with NavGeometry::FromScene, goes through NavMesh::Build, and is then judged by what the
 * queries return. The expected numbers follow from the agent's radius, which keeps the mesh away
 * from edges and walls, with a tolerance for the voxel grid. Other tests feed in broken,
 * far-flung, transformed or turned-over geometry, to fix what is refused and which side of a
 * surface can be walked on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/Log.hpp"
#include "engine/nav/NavGeometry.hpp"
#include "tests/engine/nav/NavTestWorld.hpp"

namespace pc {
namespace {

using test::NavWorld;

// The ground ends at +-20 and the agent radius (0.4 m) is kept from every edge and from
// the wall, so the mesh reaches x = +-19.6 and stops 0.9 m either side of the wall's axis.
constexpr float kEdge = 19.6f;
// Half the wall's thickness, 0.5 m, plus the agent radius of 0.4 m.
constexpr float kWallClear = 0.9f;
constexpr float kCell = 0.21f;  // what the voxel grid may shift an edge by

TEST_F(NavWorld, SamplePositionFindsTheNearestMeshPointWithinTheDistance) {
  nav.Build();
  struct Case {
    const char* what;
    Vec3 p;
    float maxDistance;
    bool found;
    Vec3 expected;
  };
  // The limit applies to the distance in space: 1.2 m out and 0.9 m up is hypot(1.2, 0.9) = 1.5 m,
  // within 2. A point on the wall's axis is 0.9 m from the mesh, so a radius of 2 finds it and 0.5
  // does not. The NaN case must come back as a plain miss.
  const Case cases[] = {
      {"on the ground", {5, 0, 5}, 2, true, {5, 0, 5}},
      {"above the ground", {5, 1.5f, 5}, 2, true, {5, 0, 5}},
      {"below the ground", {-6, -1, 3}, 2, true, {-6, 0, 3}},
      {"too high above", {5, 2.5f, 5}, 2, false, {}},
      {"1.5 m past the edge", {kEdge + 1.5f, 0, 0}, 2, true, {kEdge, 0, 0}},
      {"1.5 m past the edge, diagonally up", {kEdge + 1.2f, 0.9f, 0}, 2, true, {kEdge, 0, 0}},
      {"2.5 m past the edge", {kEdge + 2.5f, 0, 0}, 2, false, {}},
      {"2.5 m past the edge, larger radius", {kEdge + 2.5f, 0, 0}, 3, true, {kEdge, 0, 0}},
      {"inside the wall", {0, 0, 3}, 2, true, {kWallClear, 0, 3}},
      {"inside the wall, small radius", {0, 0, 3}, 0.5f, false, {}},
      {"far away", {500, 0, 500}, 2, false, {}},
      {"not a number", {std::nanf(""), 0, 0}, 2, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Vec3 out(-1.f);
    ASSERT_EQ(nav.SamplePosition(c.p, c.maxDistance, out), c.found);
    // After a miss the output has no meaning to check, so the expected points of those rows are
    // left empty.
    if (!c.found) continue;
    // Signs are dropped because a point on the wall's axis is equally far from both sides, and
    // either x = -0.9 or x = 0.9 is a right answer.
    EXPECT_NEAR(std::abs(out.x), std::abs(c.expected.x), kCell);
    EXPECT_NEAR(out.y, c.expected.y, 0.05f);
    EXPECT_NEAR(out.z, c.expected.z, kCell);
    EXPECT_LE(glm::distance(out, c.p), c.maxDistance + 1e-4f);
  }
}

TEST_F(NavWorld, FindPathGoesRoundTheWall) {
  nav.Build();
  std::vector<Vec3> corners;
  ASSERT_EQ(nav.FindPath({-10, 0, 0}, {10, 0, 0}, corners), NavPathStatus::Complete);
  // Start, at least one turn and goal; a line straight through the wall would have just two
  // corners.
  ASSERT_GE(corners.size(), 3u);
  EXPECT_NEAR(corners.front().x, -10.f, 1e-3f);
  EXPECT_NEAR(corners.back().x, 10.f, 1e-3f);
  bool roundAnEnd = false;
  for (const Vec3& c : corners) roundAnEnd |= std::abs(c.z) >= test::kWallHalfLength;
  EXPECT_TRUE(roundAnEnd);

  EXPECT_EQ(nav.FindPath({-10, 0, 0}, {100, 0, 0}, corners), NavPathStatus::Invalid);
  // The vector still holds the route found above. An invalid request has to empty it, or a caller
  // could follow the old route.
  EXPECT_TRUE(corners.empty());
}

TEST_F(NavWorld, RaycastStopsAtTheWallAndPassesBesideIt) {
  nav.Build();
  struct Case {
    const char* what;
    Vec3 from, to;
    bool blocked;
    Vec3 stop;
  };
  // The blocked rays stop where the mesh ends, not at the wall or ground edge itself: from x = -10
  // the first runs 9.1 m, and from z = 17 the last runs 2.6 m. The middle one at z = -18 passes
  // beyond the wall's end.
  const Case cases[] = {
      {"into the wall", {-10, 0, 0}, {10, 0, 0}, true, {-kWallClear, 0, 0}},
      {"past the wall's end", {-10, 0, -18}, {10, 0, -18}, false, {10, 0, -18}},
      {"off the far edge", {0, 0, 17}, {0, 0, 30}, true, {0, 0, kEdge}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NavRayHit hit;
    EXPECT_EQ(nav.Raycast(c.from, c.to, hit), c.blocked);
    // Checked for the free ray too: when nothing blocks it, the position and distance are those of
    // the target.
    EXPECT_NEAR(hit.position.x, c.stop.x, kCell);
    EXPECT_NEAR(hit.position.z, c.stop.z, kCell);
    EXPECT_NEAR(hit.distance, glm::distance(c.from, c.stop), kCell);
  }
}

// A doorway 1.6 m wide between two obstacles: wide enough for a person (0.8 m across)
// but not for a car (2.4 m).
struct Doorway : NavWorld {
  // Static because it is called for the base class's constructor, before this object's own part
  // exists. The order fixes the type indices used below: 0 is the person, 1 the car.
  static NavMeshSettings TwoTypes() {
    NavMeshSettings s;
    s.agentTypes = {NavAgentType::Human(), NavAgentType::Car()};
    return s;
  }
  Doorway() : NavWorld(TwoTypes()) {}
  // Does not call NavWorld's SetUp, so it has to install the mesh service itself and lay its own
  // ground.
  void SetUp() override {
    nav.Install(engine);
    engine.CreateObject("Ground").Add<NavSurface>().SetPlane({40.f, 40.f});
    // A wall across the whole ground at z = 0, but for the doorway at x in [-0.8, 0.8].
    for (float side : {-1.f, 1.f}) {
      // Each part is 20 m wide and centred 10.8 m out, so it spans 0.8 to 20.8 m. That leaves the
      // 1.6 m gap in the middle and runs past the ground's edge at 20 m, so there is no way round.
      auto& w = engine.CreateObject("Wall");
      w.SetPosition({side * 10.8f, 1.f, 0.f});
      w.Add<NavObstacle>(Vec3(20.f, 2.f, 1.f));
    }
  }
};

TEST_F(Doorway, EachAgentTypeHasItsOwnMesh) {
  nav.Build();
  EXPECT_EQ(nav.AgentTypeIndex("Car"), 1);
  EXPECT_EQ(nav.AgentTypeIndex("Bus"), -1);
  struct Case {
    int type;
    NavPathStatus through;
  };
  // Both points lie on the car's mesh, one on either side of the wall, so its path is partial
  // rather than invalid: it leads as far as it can.
  for (const Case c : {Case{0, NavPathStatus::Complete}, Case{1, NavPathStatus::Partial}}) {
    SCOPED_TRACE(c.type);
    std::vector<Vec3> corners;
    EXPECT_EQ(nav.FindPath({0, 0, -10}, {0, 0, 10}, corners, c.type), c.through);
  }
  // A car keeps 1.2 m from the edge, a person 0.4 m.
  Vec3 out;
  // x = 19.9 is still on the ground but past the car's limit of 18.8, so the sample has to come
  // back about 1.1 m inwards.
  ASSERT_TRUE(nav.SamplePosition({19.9f, 0, -10}, 2.f, out, 1));
  EXPECT_NEAR(out.x, 18.8f, 0.41f);
  NavAgent& car = SpawnAgent({0, 0, -10}, "Car", 1);
  EXPECT_TRUE(car.isOnNavMesh());
  // SetDestination asks whether the target is on the mesh, not whether it can be reached; that
  // shows only in the path's status.
  ASSERT_TRUE(car.SetDestination({0, 0, 10})) << "the point exists on the car's side";
}

TEST(NavGeometryInput, BadContentIsLeftOutWithAnError) {
  LogCapture log;
  NavGeometry g;
  const Vec3 tri[] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
  const uint32_t ok[] = {0, 1, 2};
  // Index 3 is one past the three vertices, and the array after it has two indices, which do not
  // make a whole triangle.
  const uint32_t pastEnd[] = {0, 1, 3};
  const uint32_t partial[] = {0, 1};
  EXPECT_FALSE(g.AddTriangles(tri, pastEnd, kNavAreaDefault));
  EXPECT_FALSE(g.AddTriangles(tri, partial, kNavAreaDefault));
  EXPECT_FALSE(g.AddTriangles(tri, ok, 0));
  EXPECT_FALSE(g.AddTriangles(tri, ok, 16));
  const Vec3 nan[] = {{0, 0, 0}, {0, std::nanf(""), 1}, {1, 0, 0}};
  EXPECT_FALSE(g.AddTriangles(nan, ok, kNavAreaDefault));
  // A refused call must add nothing, not even the sound vertices of its list.
  EXPECT_TRUE(g.empty());
  // Five calls were refused, with one message for each.
  EXPECT_EQ(log.lines().size(), 5u);
  EXPECT_TRUE(g.AddTriangles(tri, ok, kNavAreaDefault));
  EXPECT_EQ(g.triangleCount(), 1u);
}

TEST(NavGeometryInput, AStrayFarVertexIsRefusedNotAllocated) {
  NavGeometry g;
  g.AddPlane(Mat4(1.f), Vec3(0.f), {10.f, 10.f}, kNavAreaDefault);
  // Two small planes about 10,000 km apart in x and z: a grid over their common bounds would be
  // enormous, so the build has to judge the extent before it allocates.
  g.AddPlane(Mat4(1.f), Vec3(1e7f, 0.f, 1e7f), {1.f, 1.f}, kNavAreaDefault);
  NavMesh nav;
  LogCapture log;
  nav.Build(g);
  EXPECT_TRUE(test::Mentions(log, "stray vertex"));
  Vec3 out;
  // The sound plane at the origin is not built on its own either; the whole input is refused.
  EXPECT_FALSE(nav.SamplePosition({0, 0, 0}, 1.f, out));
}

TEST(NavGeometryInput, SceneGeometryFollowsTransformsAndSkipsDisabledParts) {
  Engine engine;
  auto& a = engine.CreateObject("Turned");
  a.SetPosition({100.f, 2.f, 0.f});
  a.SetRotation(AngleAxis(90.f, Up()));
  a.SetLocalScale({1.f, 1.f, 2.f});
  a.Add<NavSurface>().SetPlane({4.f, 10.f});  // 4 x 20 after scale, turned: 20 along X
  engine.CreateObject("Off").Add<NavSurface>().SetEnabled(false);
  auto& hidden = engine.CreateObject("Hidden");
  hidden.Add<NavObstacle>();
  hidden.SetActive(false);
  const NavGeometry g = NavGeometry::FromScene(engine.activeScene());
  // Two triangles are the one turned plane; the disabled surface and the inactive object's
  // obstacle add nothing.
  EXPECT_EQ(g.triangleCount(), 2u);
  EXPECT_TRUE(g.obstacles().empty());
  Vec3 lo, hi;
  ASSERT_TRUE(g.Bounds(lo, hi));
  // Length 10 * 2 = 20 along X around 100 gives 90 to 110, and width 4 gives z from -2 to 2.
  // Scaling after turning, or not turning at all, would give other bounds.
  EXPECT_NEAR(lo.x, 90.f, 1e-3f);
  EXPECT_NEAR(hi.x, 110.f, 1e-3f);
  EXPECT_NEAR(lo.z, -2.f, 1e-3f);
  EXPECT_NEAR(hi.z, 2.f, 1e-3f);
  // Gathering an unchanged scene twice has to give the same hash, or equal scenes could not be
  // recognised as equal.
  EXPECT_EQ(g.Hash(), NavGeometry::FromScene(engine.activeScene()).Hash());

  NavMesh nav;
  nav.Build(g);
  Vec3 out;
  // x = 105 is on the plane only because it was turned; unturned it would end at 102.
  EXPECT_TRUE(nav.SamplePosition({105.f, 2.f, 0.f}, 0.5f, out))
      << "the transformed plane is walkable";
}

}  // namespace
}  // namespace pc

namespace pc {
namespace {

// A road (area 2) crossed by a zebra crossing (area 4) laid over it, with a sidewalk
// (area 3) a kerb higher along one side and a building cut out of the sidewalk.
NavGeometry Street() {
  // The crossing covers x from -2 to 2 over the road's full width, so it cuts the road in two. The
  // sidewalk runs from z = 5 to 9, and the building takes x from 7 to 13 and z from 5 to 11, which
  // blocks the sidewalk's whole width.
  NavGeometry g;
  const Mat4 id(1.f);
  g.AddPlane(id, {0, 0, 0}, {40, 10}, 2);
  g.AddPlane(id, {0, 0, 0}, {4, 10}, 4);
  g.AddPlane(id, {0, 0.15f, 7}, {40, 4}, 3);
  g.AddObstacleBox(id, {10, 5, 8}, {6, 10, 6});
  return g;
}

TEST(NavAreas, AreaMasksDecideWhereAnAgentTypeMayGo) {
  NavMeshSettings s;
  NavAgentType roadOnly = NavAgentType::Human();
  roadOnly.name = "RoadOnly";
  // One bit for area 2, so crossing and sidewalk are closed to this type even though they are part
  // of the geometry.
  roadOnly.areaMask = NavAreaBit(2);
  s.agentTypes = {NavAgentType::Human(), roadOnly};
  NavMesh nav(s);
  nav.Build(Street());
  struct Case {
    const char* what;
    int type;
    Vec3 from, to;
    NavPathStatus status;
  };
  // For the road-only type the crossing splits the road: both ends are allowed, so the path is
  // partial. A target on the sidewalk is itself in a closed area, so that request is invalid.
  const Case cases[] = {
      {"across the crossing", 0, {-10, 0, 0}, {10, 0, 0}, NavPathStatus::Complete},
      {"the crossing is not road", 1, {-10, 0, 0}, {10, 0, 0}, NavPathStatus::Partial},
      {"up the kerb", 0, {-10, 0, 0}, {-10, 0.15f, 7}, NavPathStatus::Complete},
      {"a sidewalk point is off a road-only mesh",
       1,
       {-10, 0, 0},
       {-10, 0.15f, 7},
       NavPathStatus::Invalid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Vec3> corners;
    EXPECT_EQ(nav.FindPath(c.from, c.to, corners, c.type), c.status);
  }
  Vec3 out;
  // The same point was an invalid target for this type just above, so a successful sample does not
  // mean that the type can go there.
  EXPECT_TRUE(nav.SamplePosition({-10, 0.15f, 7}, 0.5f, out, 1)) << "sampling looks at every area";
  EXPECT_NEAR(out.y, 0.15f, 0.1f);
  // The building's nearest side is more than 0.5 m away, so no mesh point is within reach.
  EXPECT_FALSE(nav.SamplePosition({10, 0.15f, 7}, 0.5f, out)) << "inside the building";
}

}  // namespace
}  // namespace pc

namespace pc {
namespace {

TEST(NavSurfaceShapes, EachShapeIsWalkableOnItsUpperSide) {
  struct Case {
    const char* what;
    std::function<void(SceneObject&)> make;
    bool walkable;
    float topY;  // where the mesh is found above the object's centre
  };
  const Case cases[] = {
      {"plane",
       [](SceneObject& o) {
         o.Add<NavSurface>().SetPlane({6, 6});
       },
       true, 0.f},
      {"box top",
       [](SceneObject& o) {
         o.Add<NavSurface>().SetBox({6, 1, 6});
       },
       true, 0.5f},
      {"mirrored plane",
       [](SceneObject& o) {
         // A negative scale on one axis reverses the triangles' winding. The plane still lies face
         // up, so the winding has to be corrected or it would count as an underside.
         o.SetLocalScale({-1, 1, 1});
         o.Add<NavSurface>().SetPlane({6, 6});
       },
       true, 0.f},
      {"upside-down plane",
       [](SceneObject& o) {
         o.SetRotation(AngleAxis(180.f, Forward()));
         o.Add<NavSurface>().SetPlane({6, 6});
       },
       false, 0.f},
      {"triangles wound clockwise from above",
       [](SceneObject& o) {
         o.Add<NavSurface>().SetTriangles({{-3, 0, -3}, {-3, 0, 3}, {3, 0, 3}, {3, 0, -3}},
                                          {0, 1, 2, 0, 2, 3});
       },
       true, 0.f},
      {"triangles wound the other way",
       [](SceneObject& o) {
         // The same two triangles with their last two indices swapped: the positions are equal,
         // but they now face down.
         o.Add<NavSurface>().SetTriangles({{-3, 0, -3}, {-3, 0, 3}, {3, 0, 3}, {3, 0, -3}},
                                          {0, 2, 1, 0, 3, 2});
       },
       false, 0.f},
      {"a slope too steep",
       [](SceneObject& o) {
         // The plane still faces upwards here; its tilt of 50 degrees is what rules it out.
         o.SetRotation(AngleAxis(50.f, Right()));
         o.Add<NavSurface>().SetPlane({6, 6});
       },
       false, 0.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new engine for each case, so the scene holds one shape and a hit cannot come from another.
    Engine engine;
    auto& o = engine.CreateObject("Shape");
    o.SetPosition({0, 3, 0});
    c.make(o);
    NavMesh nav;
    nav.Build(NavGeometry::FromScene(engine.activeScene()));
    Vec3 out;
    // Starts half a metre above the object's centre at y = 3, so with a reach of 1 m it finds both
    // a flat shape at 3 and the box top at 3.5.
    ASSERT_EQ(nav.SamplePosition({0, 3.5f, 0}, 1.f, out), c.walkable);
    if (c.walkable) {
      // A tolerance of 0.1 is small enough to tell the box's top at 3.5 from its centre at 3.
      EXPECT_NEAR(out.y, 3.f + c.topY, 0.1f);
    }
  }
}

}  // namespace
}  // namespace pc
