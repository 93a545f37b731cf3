// The city's edge holds: a car that reaches the end of the ground meets a wall, on each of
// the four sides, instead of falling off the world.
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/systems/InstallSystems.hpp"
#include "scenes/city/CityBuilder.hpp"
#include "scenes/city/WorldEdge.hpp"

namespace pc {
namespace {

TEST(WorldEdgeTest, EverySideOfTheGroundEndsInAWallACarCannotDriveThrough) {
  Engine engine;
  EngineSystemSet systems = InstallEngineSystems(engine, {.systems = kPhysicsSystem});
  CityLayout layout;
  layout.columns = 2;
  layout.rows = 2;
  layout.parkingColumn = 1;
  layout.parkingRow = 1;
  CityInfo info;
  engine.RegisterScene("City", [&](Scene& s) {
    info = BuildCity(s, layout);
    BuildWorldEdge(s, info);
  });
  engine.LoadScene("City");
  engine.Frame(0.02);
  const SceneObject* ground = info.root->FindChild("Ground");
  const SceneObject* far = info.root->FindChild("FarBank");
  ASSERT_NE(ground, nullptr);
  ASSERT_NE(far, nullptr);
  const Vec3 g = ground->position(), gs = ground->localScale() * 0.5f;
  const float eastEnd = far->position().x + far->localScale().x * 0.5f;
  // From 5 m inside each end, 1 m over the road, outwards: a wall within 6 m.
  const struct {
    const char* side;
    Vec3 from, dir;
  } cases[] = {
      {"west", {g.x - gs.x + 5.f, 1.f, g.z}, {-1.f, 0.f, 0.f}},
      {"east", {eastEnd - 5.f, 1.f, g.z}, {1.f, 0.f, 0.f}},
      {"south", {g.x, 1.f, g.z - gs.z + 5.f}, {0.f, 0.f, -1.f}},
      {"north", {g.x, 1.f, g.z + gs.z - 5.f}, {0.f, 0.f, 1.f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.side);
    RaycastHit hit;
    ASSERT_TRUE(systems.physics->Raycast(c.from, c.dir, 6.f, hit));
    const SceneObject* wall = hit.object.get();
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->parent()->name(), "WorldEdge");
    EXPECT_GT(hit.distance, 4.9f) << "the wall stands beyond the ground, not on it";
  }
}

}  // namespace
}  // namespace pc
