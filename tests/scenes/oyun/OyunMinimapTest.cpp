// The corner minimap in the gameplay scene as the game builds it: it follows the officer, the
// patrol car and the motorbike as he changes between them, routes to an accepted call's
// suspect, and a player who follows its route by keys reaches a mission's finish.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/vehicle/CarController.hpp"
#include "game/city/Minimap.hpp"
#include "game/dispatch/calls/Soygun.hpp"
#include "game/gameplay/action/KarakterTrigger.hpp"
#include "game/gameplay/flow/FinishNew.hpp"
#include "game/gameplay/flow/Genel.hpp"
#include "game/gameplay/missions/GuidanceTarget.hpp"
#include "tests/scenes/oyun/MissionScene.hpp"

namespace pc {
namespace {

float YawOf(Vec2 d) {
  return std::atan2(d.x, d.y) * kRad2Deg;
}
float Wrap(float a) {
  while (a > 180.f) a -= 360.f;
  while (a < -180.f) a += 360.f;
  return a;
}
Vec2 Flat(const Vec3& v) {
  return {v.x, v.z};
}

struct OyunMinimap : test::MissionScene {
  std::set<std::string> held;

  Minimap& minimap() { return *engine.FindFirst<Minimap>(); }
  std::string Followed() {
    const SceneObject* f = minimap().followed();
    return f ? f->name() : "";
  }
  void SkipTheFlyIn() {
    Tap("Return");
    Run(5);
  }
  void Key(const char* k, bool down) {
    if (down == (held.count(k) > 0)) return;
    if (down) {
      input->KeyDown(k);
      held.insert(k);
    } else {
      input->KeyUp(k);
      held.erase(k);
    }
  }
  void ReleaseAll() {
    for (const std::string& k : std::set<std::string>(held)) Key(k.c_str(), false);
  }
};

TEST_F(OyunMinimap, ItFollowsTheOfficerTheCarAndTheMotorbikeInTurn) {
  Start(keys::kModeOpenWorld);
  SkipTheFlyIn();
  ASSERT_TRUE(minimap().drawn());
  EXPECT_EQ(Followed(), "Karakter");
  Genel& genel = *engine.FindFirst<Genel>();
  genel.DurumDegistirGenel();
  Run(3);
  EXPECT_EQ(Followed(), "PoliceCar1");
  genel.ArabadanInGenel();
  Run(3);
  EXPECT_EQ(Followed(), "Karakter");
  SceneObject* bike = engine.FindByPathIncludingInactive("motor");
  ASSERT_NE(bike, nullptr);
  for (KarakterTrigger* k : engine.FindAll<KarakterTrigger>(true))
    if (k->hedefArac.get() == bike) k->DurumDegistir();
  Run(3);
  EXPECT_EQ(Followed(), "motor");
  const Vec3 p = bike->position();
  EXPECT_EQ(minimap().playerPosition(), Flat(p));
}

TEST_F(OyunMinimap, AnAcceptedCallIsRoutedToItsSuspectAsTheGuidanceChoseIt) {
  Start(keys::kModeOpenWorld);
  SkipTheFlyIn();
  EXPECT_EQ(minimap().targetPosition(), std::nullopt);
  engine.FindFirst<Soygun>()->Kabulet();
  Run(2);
  const GuidanceTarget& guidance = *engine.FindFirst<GuidanceTarget>();
  ASSERT_NE(guidance.current(), nullptr);
  ASSERT_TRUE(minimap().targetPosition().has_value());
  // Read by the minimap this frame; the suspect has run on a little since.
  EXPECT_LT(glm::length(*minimap().targetPosition() - Flat(guidance.current()->position())), 1.f);
  const RouteTracker& t = *minimap().tracker();
  ASSERT_EQ(t.status(), RouteStatus::Found);
  EXPECT_GT(minimap().remaining(), 0.f);
  // The route ends on the road nearest the suspect, a block's half width away at most.
  const float halfBlock = LoadCityLayout().pitch() * 0.5f;
  EXPECT_LT(glm::length(t.route().points.back() - *minimap().targetPosition()), halfBlock);
}

// Mission 1 as a new player plays it with the minimap alone: the officer walks to the car
// and gets in (E), then drives by the arrow keys towards the next point of the route the
// minimap shows, slowing for its corners, until the mission is won.
TEST_F(OyunMinimap, FollowingItsRouteByKeysBringsThePlayerToTheFinish) {
  Start(keys::kModeCheckpoint, 1);
  FinishNew* finish = engine.FindWithTag("Target")->Get<FinishNew>();
  ASSERT_NE(finish, nullptr);
  RunSeconds(10.2);  // the fly-in
  SceneObject& car = *engine.Find("Cars/test/PoliceCar1");
  // To the driver's door with the arrow keys, as the walking view looks along the car.
  const Vec2 fwd = glm::normalize(Flat(car.forward())), right(fwd.y, -fwd.x);
  const Vec2 door = Flat(car.position()) - right * 1.6f;
  for (int i = 0; i < 200 && !Active("Canvas1/BoardButton"); ++i) {
    const Vec2 d = door - Flat(engine.Find("Karakter")->position());
    Key("Up", glm::dot(d, fwd) > 0.4f);
    Key("Down", glm::dot(d, fwd) < -0.4f);
    Key("Right", glm::dot(d, right) > 0.4f);
    Key("Left", glm::dot(d, right) < -0.4f);
    Run(5);
  }
  ReleaseAll();
  for (int i = 0; i < 4 && Followed() != "PoliceCar1"; ++i) {
    Tap("E");
    RunSeconds(0.3);
  }
  ASSERT_EQ(Followed(), "PoliceCar1");
  const int routedBefore = minimap().tracker()->computations();

  const CarController& ctl = *car.Get<CarController>();
  bool won = false;
  for (int tick = 0; tick < 1500 && !won; ++tick) {
    won = finish->completed();
    const RouteTracker& t = *minimap().tracker();
    if (t.status() != RouteStatus::Found) {
      ReleaseAll();
      Run(5);
      continue;
    }
    // The next point of the route at least 8 m ahead, else its end (the finish itself).
    const Vec2 at = Flat(car.position());
    const std::vector<Vec2>& pts = t.route().points;
    std::size_t next = t.progress().segment + 1;
    while (next + 1 < pts.size() && glm::length(pts[next] - at) < 8.f) ++next;
    const Vec2 aim = next + 1 < pts.size() || glm::length(pts[next] - at) > 8.f
                         ? pts[next]
                         : *minimap().targetPosition();
    const float error = Wrap(YawOf(aim - at) - YawOf(Flat(car.forward())));
    const float dead = std::fabs(error) < 20.f ? 2.5f : 0.f;
    Key("Right", error > dead);
    Key("Left", error < -dead);
    const float v = ctl.speedKmh();
    const bool corner = next + 1 < pts.size() && glm::length(pts[next] - at) < 10.f + v * 0.55f;
    const float limit = corner || std::fabs(error) > 35.f ? 22.f : 40.f;
    Key("Up", v < limit);
    Key("Down", v > limit + 8.f);
    Run(5);
  }
  ReleaseAll();
  EXPECT_TRUE(won) << "the finish was reached by following the minimap";
  // Followed, the route is barely worked out again (a corner cut wide may leave it once).
  EXPECT_LE(minimap().tracker()->computations() - routedBefore, 2);
}

}  // namespace
}  // namespace pc
