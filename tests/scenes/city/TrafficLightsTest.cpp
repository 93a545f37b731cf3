// The city's traffic lights as the builder lays them out: a pair at every crossing of three
// or four roads, and volumes that hold a car driving a lane loop short of the crossing at
// red and let it go at green.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/systems/InstallSystems.hpp"
#include "game/city/TrafikIsik.hpp"
#include "scenes/city/CityBuilder.hpp"
#include "scenes/city/TrafficLights.hpp"

namespace pc {
namespace {

constexpr float kDt = 0.02f;

CityLayout SmallCity() {
  CityLayout c;
  c.columns = 2;
  c.rows = 2;
  c.parkingColumn = 1;
  c.parkingRow = 1;
  return c;
}

struct LitCity {
  Engine engine;
  EngineSystemSet systems = InstallEngineSystems(engine, {.systems = kPhysicsSystem});
  CityInfo info;
  explicit LitCity(const CityLayout& layout) {
    engine.RegisterScene("City", [this, layout](Scene& s) { info = BuildCity(s, layout); });
    engine.LoadScene("City");
    engine.Frame(kDt);
  }
};

class CrossingsTest : public ::testing::TestWithParam<CityLayout> {};

TEST_P(CrossingsTest, EveryCrossingOfThreeOrFourRoadsHasOneLightOfEachVariant) {
  const CityLayout layout = GetParam();
  LitCity city(layout);
  int lit = 0;
  for (int i = 0; i <= layout.columns; ++i)
    for (int j = 0; j <= layout.rows; ++j) {
      const Vec3 at(layout.pitch() * static_cast<float>(i), 0.f,
                    layout.pitch() * static_cast<float>(j));
      std::vector<TrafficLight*> here;
      for (SceneObject* o : city.info.trafficLights)
        if (glm::distance(o->parent()->position(), at) < 0.01f)
          here.push_back(o->Get<TrafficLight>());
      const CrossingArms arms = ArmsOfCrossing(layout, i, j);
      if (!arms.lit()) {
        EXPECT_TRUE(here.empty()) << "a bend has no lights, at " << i << "," << j;
        continue;
      }
      ++lit;
      ASSERT_EQ(here.size(), 2u) << "crossing " << i << "," << j;
      ASSERT_NE(here[0], nullptr);
      ASSERT_NE(here[1], nullptr);
      EXPECT_EQ(here[0]->TypeName(), "TrafikIsik");
      EXPECT_EQ(here[1]->TypeName(), "TrafikIsik2");
      for (TrafficLight* light : here) {
        for (const Ref<SceneObject>* lamp : {&light->red, &light->red2, &light->yellow,
                                             &light->yellow2, &light->green, &light->green2}) {
          ASSERT_TRUE(*lamp) << light->object().Path();
          // A lamp that is off leaves a dark lens in its place.
          SceneObject* lens = (*lamp)->parent()->FindChild((*lamp)->name() + "Lens");
          ASSERT_NE(lens, nullptr) << (*lamp)->Path();
          EXPECT_NE(lens->Get<MeshRenderer>(), nullptr);
          EXPECT_LT(glm::distance(lens->position(), (*lamp)->position()), 0.01f);
        }
        ASSERT_TRUE(light->TrafikDur);
        ASSERT_TRUE(light->TrafikGec);
        EXPECT_EQ(light->TrafikDur->tag(), "TrafikDur");
        EXPECT_EQ(light->TrafikGec->tag(), "TrafikGec");
        // One volume across each road coming in on the light's way.
        EXPECT_EQ(light->TrafikDur->childCount(), light->TrafikGec->childCount());
        EXPECT_GE(light->TrafikDur->childCount(), 1u);
        for (std::size_t k = 0; k < light->TrafikDur->childCount(); ++k) {
          EXPECT_EQ(light->TrafikDur->child(k)->tag(), "TrafikDur");
          EXPECT_EQ(light->TrafikGec->child(k)->tag(), "TrafikGec");
          ASSERT_NE(light->TrafikDur->child(k)->Get<BoxCollider>(), nullptr);
          EXPECT_TRUE(light->TrafikDur->child(k)->Get<BoxCollider>()->isTrigger());
        }
      }
      EXPECT_EQ(static_cast<int>(here[0]->TrafikDur->childCount()),
                int{arms.north} + int{arms.south});
      EXPECT_EQ(static_cast<int>(here[1]->TrafikDur->childCount()),
                int{arms.east} + int{arms.west});
    }
  EXPECT_EQ(static_cast<int>(city.info.trafficLights.size()), 2 * lit);
  // Every crossing inside the grid has four roads.
  EXPECT_GE(lit, (layout.columns - 1) * (layout.rows - 1) + 2 * (layout.columns + layout.rows - 2));
}

CityLayout GameCity() {
  return CityLayout{};  // the defaults are the game's city: 4 x 4 blocks
}

INSTANTIATE_TEST_SUITE_P(Layouts, CrossingsTest, ::testing::Values(SmallCity(), GameCity()),
                         [](const auto& info) {
                           return std::to_string(info.param.columns) + "x" +
                                  std::to_string(info.param.rows);
                         });

// A stand-in traffic car: moved kinematically along a straight line, accelerating at 2 m/s^2
// up to 20 m/s and braking at 25 m/s^2 once its trigger has met a stop volume, until it
// meets a go volume. Its trigger is its only collider (2 x 1.5 x 6 m round its 4.5 m body).
class Probe final : public Component {
 public:
  PC_COMPONENT(Probe)
  Vec3 heading{0.f, 0.f, 1.f};
  float speed = 20.f;
  bool braking = false, requested = false;
  double stoppedAt = -1.0, releasedAt = -1.0;  // game time
  Vec3 restedAt{0.f};
  Probe() { UseSteps(kFrameStep); }
  void OnTriggerEnter(const TriggerEvent& e) override {
    if (!e.other) return;
    if (e.other->tag() == "TrafikDur") requested = true;
    if (e.other->tag() == "TrafikGec") requested = false;
  }
  void OnFrame() override {
    const double now = engine().time().time;
    speed = braking ? std::max(speed - 25.f * kDt, 0.f) : std::min(speed + 2.f * kDt, 20.f);
    if (speed == 0.f && stoppedAt < 0.0) {
      stoppedAt = now;
      restedAt = object().position();
    }
    if (stoppedAt >= 0.0 && releasedAt < 0.0 && speed > 0.f) releasedAt = now;
    object().SetPosition(object().position() + heading * speed * kDt);
    braking = requested;
  }
};

struct Leg {
  Vec3 crossing;  // centre of the crossing the leg ends in
  Vec3 lane;      // from the crossing's centre across to the leg's lane
  Vec3 heading;
  bool northSouth;
};

// Every leg of every lane loop that ends in a crossing with lights.
std::vector<Leg> LitLegs(const CityLayout& layout, const CityInfo& info) {
  std::vector<Leg> legs;
  for (SceneObject* route : info.carRoutes)
    for (std::size_t k = 0; k < route->childCount(); ++k) {
      const Vec3 a = route->child(k)->position();
      const Vec3 b = route->child((k + 1) % route->childCount())->position();
      const int i = static_cast<int>(std::lround(b.x / layout.pitch()));
      const int j = static_cast<int>(std::lround(b.z / layout.pitch()));
      if (!ArmsOfCrossing(layout, i, j).lit()) continue;
      const Vec3 heading = glm::normalize(b - a);
      const Vec3 centre(layout.pitch() * static_cast<float>(i), 0.f,
                        layout.pitch() * static_cast<float>(j));
      const Vec3 lane = (b - centre) - heading * glm::dot(b - centre, heading);
      legs.push_back({centre, lane, heading, std::fabs(heading.z) > 0.5f});
    }
  return legs;
}

// When the cars come in: while the north-south way is red (and the east-west one green),
// or the other way round.
class LaneTest : public ::testing::TestWithParam<bool> {};

TEST_P(LaneTest, ACarOnALaneLoopStopsShortOfTheCrossingAtRedAndGoesAtGreen) {
  const bool northSouthRed = GetParam();
  const CityLayout layout = SmallCity();
  LitCity city(layout);
  // The lights started in the first frame: north-south red for 12 s from then.
  const double t0 = city.engine.time().time;
  // The cars set off 45 m out at 20 m/s and meet the stop volumes about a second later.
  city.engine.RunFrames(northSouthRed ? 25 : 625, kDt);  // 0.5 s or 12.5 s after t0

  const std::vector<Leg> legs = LitLegs(layout, city.info);
  ASSERT_GE(legs.size(), 8u);
  const float half = layout.roadWidth * 0.5f;
  std::vector<Probe*> probes;
  for (const Leg& leg : legs) {
    // In the lane, 45 m out from the crossing's centre.
    const Vec3 start = leg.crossing + leg.lane - leg.heading * 45.f;
    SceneObject& car = city.engine.CreateObject("BotCar");
    car.SetTag("BotCar");
    car.SetPosition(start + Vec3(0.f, 0.75f, 0.f));
    car.Add<Rigidbody>(1200.f).SetKinematic(true);
    car.Add<BoxCollider>(Vec3(2.f, 1.5f, 6.f)).SetTrigger(true);
    Probe& p = car.Add<Probe>();
    p.heading = leg.heading;
    probes.push_back(&p);
  }
  city.engine.RunFrames(static_cast<int>(4.0 / kDt), kDt);  // every car has come in

  for (std::size_t n = 0; n < legs.size(); ++n) {
    const Leg& leg = legs[n];
    const Probe& p = *probes[n];
    const bool red = leg.northSouth == northSouthRed;
    const std::string where = "leg " + std::to_string(n) + (leg.northSouth ? " (N-S)" : " (E-W)");
    if (!red) {
      EXPECT_LT(p.stoppedAt, 0.0) << where << " drives through at green";
      continue;
    }
    ASSERT_GE(p.stoppedAt, 0.0) << where << " stops at red";
    // Its body's front (2.25 m ahead of its centre) short of the zebra, 0.3 m past the kerb
    // line, and still at the light.
    const float out = glm::dot(p.restedAt - leg.crossing, -leg.heading);
    EXPECT_GE(out - 2.25f, half + 0.3f) << where << " rests " << out << " m out";
    EXPECT_LE(out, half + 16.f) << where << " rests " << out << " m out";
  }
  // Green for the held ones comes 12 s after their red began; 6 s later, pulling away at
  // 2 m/s^2, they are through.
  const double green = t0 + (northSouthRed ? 12.0 : 24.0);
  city.engine.RunFrames(static_cast<int>((green + 6.0 - city.engine.time().time) / kDt), kDt);
  for (std::size_t n = 0; n < legs.size(); ++n) {
    const Probe& p = *probes[n];
    if (p.stoppedAt < 0.0) continue;
    EXPECT_NEAR(p.releasedAt, green, 4.0 * kDt)
        << "leg " << n << " goes when its light turns green";
    EXPECT_GT(glm::dot(p.object().position() - legs[n].crossing, legs[n].heading), 0.f)
        << "leg " << n << " is through the crossing";
  }
}

INSTANTIATE_TEST_SUITE_P(Arrivals, LaneTest, ::testing::Values(true, false), [](const auto& info) {
  return std::string(info.param ? "NorthSouthRed" : "EastWestRed");
});

}  // namespace
}  // namespace pc
