// Ray casts against every kind of collider: where they hit, the surface normal there, and
// which collider, body and object they name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/physics/MeshCollider.hpp"
#include "tests/engine/physics/PhysicsTestSupport.hpp"

namespace pc {
namespace {

using test::PhysicsFixture;

constexpr float kSqrtHalf = 0.70710678f;  // sin 45 degrees

// A flat road of two triangles, 10 x 10 m, in its object's local space (y = 0).
std::shared_ptr<const CollisionMesh> RoadMesh() {
  return CollisionMesh::Create(
      {{-5.f, 0.f, -5.f}, {5.f, 0.f, -5.f}, {5.f, 0.f, 5.f}, {-5.f, 0.f, 5.f}}, {0, 2, 1, 0, 3, 2});
}

// Ground (top at y = 0) with, standing on it along +Z: a ball, a ramp tilted 45 degrees, a
// capsule post, a car whose box is on a child object, a trigger zone, and a mesh road
// lifted 2 m at x = 30.
struct RaycastTest : PhysicsFixture {
  void SetUp() override {
    Ground();
    SceneObject& ball = engine.CreateObject("Ball");
    ball.SetPosition({0.f, 1.f, 0.f});
    ball.Add<SphereCollider>(1.f);

    SceneObject& ramp = engine.CreateObject("Ramp");
    ramp.SetPosition({0.f, 1.f, 10.f});
    ramp.SetRotation(AngleAxis(45.f, Forward()));  // its top face now looks up and to -X
    ramp.Add<BoxCollider>(Vec3(2.f));

    SceneObject& post = engine.CreateObject("Post");
    post.SetPosition({0.f, 1.5f, 20.f});
    post.Add<CapsuleCollider>(0.5f, 3.f);

    SceneObject& car = engine.CreateObject("Car");
    car.SetPosition({0.f, 0.75f, 30.f});
    car.Add<Rigidbody>(1200.f).SetKinematic(true);
    SceneObject& hull = engine.CreateObject("Hull", &car);
    hull.Add<BoxCollider>(Vec3(2.f, 1.5f, 4.f));

    TriggerBox("Zone", {0.f, 1.f, 40.f}, Vec3(2.f));

    SceneObject& road = engine.CreateObject("Road");
    road.SetPosition({30.f, 2.f, 0.f});
    road.Add<MeshCollider>(RoadMesh());
    Step();
  }
};

TEST_F(RaycastTest, EachColliderKindGivesItsPointNormalAndOwners) {
  struct Case {
    const char* what;
    Vec3 origin, direction;
    QueryFilter filter;
    const char* object;  // nullptr: nothing is hit
    Vec3 point, normal;
    const char* body;  // object of the hit body, "" when static
  };
  const QueryFilter all{kAllLayers, TriggerQuery::Collide};
  const Case cases[] = {
      {"down onto the ground", {5, 10, 5}, Down(), {}, "Ground", {5, 0, 5}, Up(), ""},
      {"side of the ball", {-5, 1, 0}, Right(), {}, "Ball", {-1, 1, 0}, Left(), ""},
      {"top of the ball", {0, 8, 0}, Down(), {}, "Ball", {0, 2, 0}, Up(), ""},
      // The upper-left face: the plane -x + (y - 1) = sqrt(2) through y = 1.5.
      {"tilted face of the ramp",
       {-5, 1.5f, 10},
       Right(),
       {},
       "Ramp",
       {0.5f - 2.f * kSqrtHalf, 1.5f, 10},
       {-kSqrtHalf, kSqrtHalf, 0},
       ""},
      {"round side of the capsule",
       {0, 1.5f, 15},
       Forward(),
       {},
       "Post",
       {0, 1.5f, 19.5f},
       Back(),
       ""},
      {"cap of the capsule", {0, 9, 20}, Down(), {}, "Post", {0, 3, 20}, Up(), ""},
      {"box on the car's child",
       {-5, 0.75f, 30},
       Right(),
       {},
       "Hull",
       {-1, 0.75f, 30},
       Left(),
       "Car"},
      {"down onto the mesh road", {31, 5, 1}, Down(), {}, "Road", {31, 2, 1}, Up(), ""},
      {"up onto the mesh road from below", {31, 1, 1}, Up(), {}, "Road", {31, 2, 1}, Down(), ""},
      {"through the trigger to the ground", {0, 5, 40}, Down(), {}, "Ground", {0, 0, 40}, Up(), ""},
      {"the trigger when asked", {0, 5, 40}, Down(), all, "Zone", {0, 2, 40}, Up(), ""},
      {"up into the sky", {5, 1, 5}, Up(), {}, nullptr, {}, {}, ""},
      {"off the end of the ground", {80, 5, 0}, Down(), {}, nullptr, {}, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit hit;
    const bool found = world.Raycast(c.origin, c.direction, 100.f, hit, c.filter);
    ASSERT_EQ(found, c.object != nullptr);
    if (!found) continue;
    ASSERT_TRUE(hit.object);
    EXPECT_EQ(hit.object->name(), c.object);
    EXPECT_EQ(hit.collider.get() != nullptr, true);
    EXPECT_EQ(&hit.collider->object(), hit.object.get());
    EXPECT_NEAR(glm::distance(hit.point, c.point), 0.f, 0.02f);
    EXPECT_NEAR(glm::dot(hit.normal, c.normal), 1.f, 1e-3f)
        << hit.normal.x << ", " << hit.normal.y << ", " << hit.normal.z;
    EXPECT_NEAR(hit.distance, glm::distance(c.origin, hit.point), 1e-3f);
    EXPECT_EQ(hit.body ? hit.body->object().name() : std::string(), c.body);
    EXPECT_EQ(hit.triangleIndex >= 0, std::string(c.object) == "Road");
  }
}

TEST_F(RaycastTest, DistanceLayersAndBadRaysLimitWhatIsHit) {
  RaycastHit hit;
  EXPECT_FALSE(world.Raycast({-5, 1, 0}, Right(), 3.9f, hit)) << "the ball is 4 m away";
  ASSERT_TRUE(world.Raycast({-5, 1, 0}, Right() * 7.f, 4.1f, hit)) << "direction need not be unit";
  EXPECT_NEAR(hit.distance, 4.f, 1e-3f);

  engine.Find("Ball")->Get<SphereCollider>()->SetLayer(5);
  const QueryFilter notFive{kAllLayers & ~(1u << 5), TriggerQuery::Ignore};
  EXPECT_FALSE(world.Raycast({-5, 1, 0}, Right(), 20.f, hit, notFive)) << "passes the ball";
  ASSERT_TRUE(world.Raycast({0, 8, 0}, Down(), 20.f, hit, notFive));
  EXPECT_EQ(hit.object->name(), "Ground") << "falls through the ball onto the ground";

  LogCapture log;
  EXPECT_FALSE(world.Raycast({0, 8, 0}, Vec3(0.f), 20.f, hit));
  EXPECT_FALSE(world.Raycast({std::nanf(""), 8, 0}, Down(), 20.f, hit));
  EXPECT_EQ(log.lines().size(), 2u) << "each bad ray is logged";
  EXPECT_FALSE(world.Raycast({0, 8, 0}, Down(), 0.f, hit)) << "an empty ray hits nothing";
}

TEST_F(RaycastTest, RaycastAllNamesEachColliderOnceNearestFirst) {
  // Along +Z at 1 m up: the ball, the ramp, the post, the car's hull (the zone only when
  // triggers are asked for).
  const auto hits = world.RaycastAll({0, 1, -10}, Forward(), 100.f);
  std::vector<std::string> names;
  names.reserve(hits.size());
  for (const RaycastHit& h : hits) names.push_back(h.object->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Ball", "Ramp", "Post", "Hull"}));
  for (std::size_t i = 1; i < hits.size(); ++i) EXPECT_LT(hits[i - 1].distance, hits[i].distance);

  const auto withZone =
      world.RaycastAll({0, 1, -10}, Forward(), 100.f, {kAllLayers, TriggerQuery::Collide});
  ASSERT_EQ(withZone.size(), 5u);
  EXPECT_EQ(withZone.back().object->name(), "Zone");

  // Straight down onto the road's diagonal, where its two triangles meet: one hit.
  const auto road = world.RaycastAll({30, 5, 0}, Down(), 100.f);
  ASSERT_FALSE(road.empty());
  int roadHits = 0;
  for (const RaycastHit& h : road) roadHits += h.object->name() == "Road";
  EXPECT_EQ(roadHits, 1);
}

TEST_F(RaycastTest, RaysSeeCollidersMovedSinceTheLastStep) {
  SceneObject& ball = *engine.Find("Ball");
  ball.SetPosition({0.f, 1.f, -5.f});  // a static collider moved by its object
  RaycastHit hit;
  EXPECT_FALSE(world.Raycast({-5, 1, -5}, Right(), 20.f, hit))
      << "a moved object's collider follows at the next step";
  Step();
  ASSERT_TRUE(world.Raycast({-5, 1, -5}, Right(), 20.f, hit));
  EXPECT_EQ(hit.object->name(), "Ball");

  SceneObject& crate = engine.CreateObject("Crate");  // created between steps
  crate.SetPosition({10.f, 1.f, -5.f});
  crate.Add<BoxCollider>(Vec3(1.f));
  ASSERT_TRUE(world.Raycast({20, 1, -5}, Left(), 20.f, hit));
  EXPECT_EQ(hit.object->name(), "Crate");

  engine.Destroy(&crate);
  Step();
  ASSERT_TRUE(world.Raycast({20, 1, -5}, Left(), 30.f, hit));
  EXPECT_EQ(hit.object->name(), "Ball") << "a destroyed collider is gone";
}

TEST(StaticColliderSync, AStaticColliderFollowsEveryMoveOfItsObjectOrItsParentsAtTheNextStep) {
  // A post under two parents. Each case moves one of them; some read the post's world
  // pose in between, as the renderer does every frame, which must not hide the move.
  struct Case {
    const char* name;
    const char* moved;  // "Post", "Arm" or "Base"
    bool readBetween;
  };
  const Case cases[] = {
      {"the post itself", "Post", false},
      {"its parent", "Arm", false},
      {"its grandparent", "Base", false},
      {"its grandparent, read in between", "Base", true},
      {"its parent, read in between", "Arm", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    PhysicsWorld world;
    world.Install(engine);
    SceneObject& base = engine.CreateObject("Base");
    SceneObject& arm = engine.CreateObject("Arm", &base);
    SceneObject& post = engine.CreateObject("Post", &arm);
    post.Add<BoxCollider>(Vec3(1.f, 4.f, 1.f));
    engine.RunFrames(3, test::kDt);
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({-5.f, 1.f, 0.f}, Right(), 10.f, hit));

    engine.Find(c.moved)->SetPosition({0.f, 0.f, 8.f});
    if (c.readBetween) (void)post.localToWorld();
    engine.RunFrames(1, test::kDt);
    EXPECT_FALSE(world.Raycast({-5.f, 1.f, 0.f}, Right(), 10.f, hit)) << "gone from its old place";
    ASSERT_TRUE(world.Raycast({-5.f, 1.f, 8.f}, Right(), 10.f, hit)) << "found at its new one";
    EXPECT_EQ(hit.object->name(), "Post");

    // A turn of the parent moves it too.
    arm.SetRotation(AngleAxis(90.f, Right()));
    const Vec3 tip = post.TransformPoint({0.f, 1.5f, 0.f});  // a read, as a renderer's
    engine.RunFrames(1, test::kDt);
    ASSERT_TRUE(world.Raycast(tip - Vec3(5.f, 0.f, 0.f), Right(), 10.f, hit))
        << "turned with its parent";
    EXPECT_NEAR(hit.point.x, -0.5f, 1e-3f);
  }
}

TEST(MeshColliderQuery, HasMeshColliderTellsWhetherAnObjectCarriesAMeshShape) {
  Engine engine;
  PhysicsWorld world;
  world.Install(engine);
  struct Case {
    const char* what;
    bool addMesh;
    bool withTriangles;
    bool enabled;
    bool addBox;
    bool expected;
  };
  const Case cases[] = {
      {"a mesh collider", true, true, true, false, true},
      {"a disabled mesh collider", true, true, false, false, true},
      {"a mesh collider without a mesh", true, false, true, false, false},
      {"a box only", false, false, true, true, false},
      {"nothing", false, false, true, false, false},
  };
  LogCapture log;  // a mesh collider without a mesh warns when it is simulated
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject& o = engine.CreateObject(c.what);
    if (c.addMesh) {
      auto& m = c.withTriangles ? o.Add<MeshCollider>(RoadMesh()) : o.Add<MeshCollider>();
      m.SetEnabled(c.enabled);
    }
    if (c.addBox) o.Add<BoxCollider>();
    EXPECT_EQ(HasMeshCollider(o), c.expected);
  }
}

TEST(MeshColliderQuery, BadTrianglesMakeNoMeshAndTheOldOneIsKept) {
  LogCapture log;
  EXPECT_EQ(CollisionMesh::Create({}, {}), nullptr);
  EXPECT_EQ(CollisionMesh::Create({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1}), nullptr);
  EXPECT_EQ(CollisionMesh::Create({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3}), nullptr);
  EXPECT_EQ(CollisionMesh::Create({{0, 0, 0}, {kInfinity, 0, 0}, {0, 0, 1}}, {0, 1, 2}), nullptr);
  EXPECT_EQ(log.lines().size(), 4u);

  Engine engine;
  SceneObject& o = engine.CreateObject("Road");
  auto& m = o.Add<MeshCollider>(RoadMesh());
  EXPECT_FALSE(m.SetMesh({{0, 0, 0}}, {0, 0, 1}));
  ASSERT_NE(m.mesh(), nullptr);
  EXPECT_EQ(m.mesh()->triangleCount(), 2u);
}

}  // namespace
}  // namespace pc
