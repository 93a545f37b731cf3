/*
 * Builds cities through BuildCity and checks the result from outside: by downward rays in the
 * physics world, by the geometry of the car routes and by path queries on a navigation mesh. The
 * fixture loads a small city and steps one frame before each of its tests, which then read the
 * CityInfo the scene callback filled in. The last two tests need no fixture: one compares two
 * separate builds, the other feeds layouts to the JSON reader.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/nav/NavMesh.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/systems/InstallSystems.hpp"
#include "scenes/city/CityBuilder.hpp"

namespace pc {
namespace {

CityLayout SmallCity() {
  CityLayout c;
  // Block indices count from zero, so parking at (1, 1) is the last block of this 2 x 2 grid.
  c.columns = 2;
  c.rows = 2;
  c.parkingColumn = 1;
  c.parkingRow = 1;
  return c;
}

// Member order matters: systems is initialised from engine, and world refers into systems.
struct CityTest : ::testing::Test {
  Engine engine;
  EngineSystemSet systems = InstallEngineSystems(engine, {.systems = kPhysicsSystem});
  PhysicsWorld& world = *systems.physics;
  CityInfo info;
  explicit CityTest(CityLayout layout = SmallCity()) {
    engine.RegisterScene("City", [this, layout](Scene& s) { info = BuildCity(s, layout); });
    engine.LoadScene("City");
    engine.Frame(0.02);
  }
};

TEST_F(CityTest, BuildingsAreSolidTaggedAndStandOnTheGround) {
  // Two blocks of buildings (the station and the parking course take the others).
  ASSERT_GT(info.buildings, 8);
  auto bina = engine.FindAllWithTag("Bina");
  EXPECT_EQ(static_cast<int>(bina.size()), info.buildings + 1) << "and the police station";
  RaycastHit hit;
  for (SceneObject* b : bina) {
    // position() is the box's centre, so a 20 m building centred at y 10 is probed from y 21, and
    // its own roof must be the first hit.
    const Vec3 top = b->position() + Vec3(0.f, b->lossyScale().y * 0.5f + 1.f, 0.f);
    ASSERT_TRUE(world.Raycast(top, Vec3(0.f, -1.f, 0.f), 500.f, hit));
    EXPECT_EQ(&hit.collider->object(), b) << b->name() << " is hit from above";
    EXPECT_NEAR(b->position().y - b->lossyScale().y * 0.5f, 0.f, 1e-3f) << b->name();
  }
}

TEST_F(CityTest, CarRoutesGoRoundTheirBlockKeepingItOnTheRight) {
  ASSERT_EQ(info.carRoutes.size(), 4u);
  for (SceneObject* route : info.carRoutes) {
    ASSERT_EQ(route->childCount(), 4u);
    Vec3 centre(0.f);
    for (std::size_t i = 0; i < 4; ++i) centre += route->child(i)->position() / 4.f;
    for (std::size_t i = 0; i < 4; ++i) {
      const Vec3 a = route->child(i)->position(), b = route->child((i + 1) % 4)->position();
      const Vec3 ahead = glm::normalize(b - a);
      // Heading +Z gives right = +X: a leg at x 10 round a centre at x 50 scores +40, while the
      // opposite direction would score -40 and fail.
      const Vec3 right(ahead.z, 0.f, -ahead.x);  // +Y up, +Z forward, +X right
      EXPECT_GT(glm::dot(centre - (a + b) * 0.5f, right), 0.f) << route->name() << " leg " << i;
    }
  }
}

TEST_F(CityTest, SidewalksAreConnectedOnTheNavigationMeshAcrossRoads) {
  NavMesh nav;
  nav.Install(engine);
  ASSERT_TRUE(nav.Build().built);
  ASSERT_GE(info.sidewalkPoints.size(), 8u);
  const Vec3 from = info.sidewalkPoints.front(), to = info.sidewalkPoints.back();
  Vec3 a, b;
  // Path ends must lie on the mesh, so each raw point is first snapped to it within 2 m.
  ASSERT_TRUE(nav.SamplePosition(from, 2.f, a));
  ASSERT_TRUE(nav.SamplePosition(to, 2.f, b));
  std::vector<Vec3> corners;
  EXPECT_EQ(nav.FindPath(a, b, corners), NavPathStatus::Complete);
  // Inside a building there is no mesh.
  SceneObject* bld = engine.FindWithTag("Bina");
  Vec3 inside;
  EXPECT_FALSE(nav.SamplePosition(bld->position() - Vec3(0.f, bld->lossyScale().y * 0.5f, 0.f),
                                  0.5f, inside));
  nav.Uninstall();
}

TEST(CityDeterminismTest, TheSameLayoutGivesTheSameCity) {
  auto heights = [] {
    Engine e;
    std::vector<float> out;
    e.RegisterScene("C", [&out](Scene& s) {
      BuildCity(s, SmallCity());
      (void)out;
    });
    e.LoadScene("C");
    e.Frame(0.02);
    // The order of the list counts too: the comparison below is element by element.
    for (SceneObject* b : e.FindAllWithTag("Bina")) out.push_back(b->lossyScale().y);
    return out;
  };
  const auto first = heights();
  EXPECT_EQ(first, heights());
  float lo = 1e9f, hi = 0.f;
  // With no buildings hi - lo stays hugely negative, so two empty cities cannot pass as equal.
  for (float h : first) lo = std::min(lo, h), hi = std::max(hi, h);
  EXPECT_GT(hi - lo, 5.f) << "heights vary";
}

TEST(CityLayoutTest, ReadsTheGameCityAndRejectsBadLayouts) {
  const CityLayout game = LoadCityLayout();
  EXPECT_EQ(game.columns, 4);
  EXPECT_EQ(game.palette.size(), 8u);
  struct Bad {
    const char* json;
    const char* mentions;
  };
  for (const Bad& b : {Bad{R"({"blocks": {"columns": 0}})", "columns"},
                       Bad{R"({"blocks": {"size": "big"}})", "size"},
                       Bad{R"({"station": {"column": 9}})", "station"},
                       Bad{R"({"parking": {"column": 0, "row": 0}})", "share"},
                       Bad{R"({"buildings": {"minHeight": 50, "maxHeight": 10}})", "minHeight"},
                       Bad{R"({"buildings": {"palette": [[1, 2]]}})", "palette"}}) {
    CityLayout c;
    std::string error;
    EXPECT_FALSE(CityLayoutFromJson(nlohmann::json::parse(b.json), c, error)) << b.json;
    EXPECT_NE(error.find(b.mentions), std::string::npos) << error;
    // The zero-column case gives this its force: a reader that stored 0 before refusing it would
    // show here.
    EXPECT_EQ(c.columns, 4) << "nothing is taken from a rejected layout";
  }
}

}  // namespace
}  // namespace pc
