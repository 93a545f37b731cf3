// The fire of a numbered mission in the gameplay scene: where it burns, and the patrol car's
// water cannon putting it out from where a driver stops, seen through the water view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/particles/ParticleView.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Camera.hpp"
#include "engine/vehicle/CarController.hpp"
#include "game/gameplay/action/SuAtCamera.hpp"
#include "game/gameplay/action/SuFirlat.hpp"
#include "game/gameplay/flow/Genel.hpp"
#include "game/vehicle/WaterCannon.hpp"
#include "scenes/cars/WaterCannon.hpp"
#include "scenes/oyun/OyunMissions.hpp"
#include "scenes/oyun/OyunProps.hpp"
#include "tests/scenes/oyun/OyunWorld.hpp"

namespace pc {
namespace {

using test::OyunWorld;

// Where the jet's water lands, as the jet's own object hears of it.
class SplashLog final : public Component {
 public:
  PC_COMPONENT(SplashLog)
  std::vector<Vec3> points;
  void OnParticleContact(const ParticleContactEvent& e) override { points.push_back(e.point); }
};

struct FireWorld : OyunWorld {
  SceneObject* car = nullptr;
  WaterCannon* cannon = nullptr;
  SuFirlat* su = nullptr;
  SceneObject* jet = nullptr;

  void Mission(int level) {
    Start(keys::kModeCheckpoint, 0, level);
    car = engine.Find("Cars/test/PoliceCar1");
    cannon = engine.FindFirst<WaterCannon>();
    su = engine.FindFirst<SuFirlat>();
    jet = engine.Find("Cars/test/PoliceCar1/SuAt/Jet");
    ASSERT_TRUE(car && cannon && su && jet);
    engine.FindFirst<Genel>()->DurumDegistirGenel();  // at the wheel
    Step(2);
  }
  // The car brought to rest in the lane beside the fire's side of the road, `standOff` m
  // short of the fire's middle and facing it, as a driver stops.
  void StopShortOfTheFire(float standOff) {
    const SceneObject& fire = *engine.Find("FireNew");
    const Vec3 along = fire.rotation() * Forward(), towardsRoad = fire.rotation() * Right();
    const float ride = car->position().y;
    Vec3 at = fire.position() + towardsRoad * 5.f - along * standOff;
    at.y = ride;
    car->SetPositionAndRotation(at, LookRotation(along));
    car->Get<Rigidbody>()->SetVelocity(Vec3(0.f));
    Seconds(1.f);
  }
  void OpenWaterView() {
    ASSERT_TRUE(engine.FindFirst<SuAtCamera>()->Invoke("WaterCamYes"));
    Step(2);
  }
  // Turret yaw and pitch (degrees) that bring the jet down on `target`: the low arc of a
  // drop leaving the nozzle at the jet's speed under its share of gravity.
  Vec2 AimFor(const Vec3& target) const {
    const ParticleSettings jetSettings = WaterJetSettings();
    const float v = jetSettings.startSpeed, g = 9.81f * jetSettings.gravityModifier;
    const Vec3 local = glm::inverse(car->rotation()) * (target - jet->position());
    const float d = glm::length(Vec2(local.x, local.z)), h = local.y;
    const float root = v * v * v * v - g * (g * d * d + 2.f * h * v * v);
    return {std::atan2(local.x, local.z) * kRad2Deg,
            std::atan((v * v - std::sqrt(std::max(root, 0.f))) / (g * d)) * kRad2Deg};
  }
  // One frame of a driver steering the aim towards `target` with the arrow keys.
  void SteerAimTowards(const Vec3& target) {
    const Vec2 want = AimFor(target);
    const float dt = static_cast<float>(test::kOyunFrame);
    auto hold = [&](const char* key, bool on) {
      if (on != held_[key]) on ? input->KeyDown(key) : input->KeyUp(key);
      held_[key] = on;
    };
    const float yawBand = cannon->aim->stickYawSpeed * dt,
                pitchBand = cannon->aim->stickPitchSpeed * dt;
    hold("Right", want.x > cannon->yaw() + yawBand);
    hold("Left", want.x < cannon->yaw() - yawBand);
    hold("Up", want.y > cannon->pitch() + pitchBand);
    hold("Down", want.y < cannon->pitch() - pitchBand);
  }
  void LetGoOfTheAim() {
    for (auto& [key, on] : held_)
      if (on) input->KeyUp(key), on = false;
  }
  std::map<std::string, bool> held_;
  struct Spot {
    float* health;
    Ref<SceneObject> root;
  };
  std::vector<Spot> Spots() {
    std::vector<Spot> out;
    Ref<SceneObject>* roots[] = {&su->FireGenel1, &su->FireGenel2, &su->FireGenel3,
                                 &su->FireGenel4};
    float* healths[] = {&su->FireHP, &su->FireHP2, &su->FireHP3, &su->FireHP4};
    for (int k = 0; k < 4; ++k)
      if (*roots[k]) out.push_back({healths[k], *roots[k]});
    return out;
  }
};

// The seconds of spraying that put out every spot (each at 0 health), and the spots there
// were. The driver holds the spray and steers the aim with the arrow keys at the nearest
// spot still burning; the time spent turning the turret counts.
struct PutOut {
  int spots = 0;
  float seconds = -1.f;
};

PutOut SprayUntilOut(FireWorld& w, float limit) {
  PutOut out;
  out.spots = static_cast<int>(w.Spots().size());
  w.input->KeyDown("F");
  for (int f = 0; f < static_cast<int>(limit * test::kOyunFramesPerSecond); ++f) {
    const FireWorld::Spot* nearest = nullptr;
    const std::vector<FireWorld::Spot> spots = w.Spots();
    float best = 1e9f;
    for (const FireWorld::Spot& s : spots) {
      const float d = glm::length(s.root->position() - w.car->position());
      if (*s.health > 0.f && d < best) best = d, nearest = &s;
    }
    if (!nearest) {
      out.seconds = static_cast<float>(f) / static_cast<float>(test::kOyunFramesPerSecond);
      break;
    }
    w.SteerAimTowards(nearest->root->position() + Vec3(0.f, 0.7f, 0.f));  // the wreck's middle
    w.Step();
  }
  w.LetGoOfTheAim();
  w.input->KeyUp("F");
  return out;
}

TEST_F(FireWorld, AtItsRestingAimTheJetComesDownWhereADriverStopsShortOfAFire) {
  Mission(2);                // on the motorway: open road ahead
  StopShortOfTheFire(60.f);  // nothing but road for the jet to land on
  OpenWaterView();
  SplashLog& splashes = jet->Add<SplashLog>();
  input->KeyDown("F");
  Seconds(2.f);
  input->KeyUp("F");
  ASSERT_GT(splashes.points.size(), 20u);
  std::vector<float> reach;
  for (const Vec3& p : splashes.points)
    reach.push_back(glm::length(Vec2(p.x - jet->position().x, p.z - jet->position().z)));
  std::sort(reach.begin(), reach.end());
  const float median = reach[reach.size() / 2];
  EXPECT_GT(median, 20.f) << "m: the jet reaches past the stand-off";
  EXPECT_LT(median, 32.f) << "m: and does not overshoot it";
}

TEST_F(FireWorld, TheWaterViewLooksAlongTheJetAndShowsAllOfIt) {
  Mission(2);
  StopShortOfTheFire(60.f);
  OpenWaterView();
  SplashLog& splashes = jet->Add<SplashLog>();
  input->KeyDown("F");
  Seconds(2.f);
  const ParticleSystem& ps = *jet->Get<ParticleSystem>();
  const ParticleView& view = *jet->Get<ParticleView>();
  EXPECT_GT(ps.particleCount(), 150u);
  EXPECT_EQ(static_cast<std::size_t>(view.shown()), ps.particleCount())
      << "the far end of the jet is drawn too";
  input->KeyUp("F");

  const Camera* cam = engine.Find("Cars/test/PoliceCar1/SuAt/Camera")->Get<Camera>();
  ASSERT_NE(cam, nullptr);
  EXPECT_LT(Angle(cam->object().rotation(), jet->rotation()), 10.f)
      << "degrees between the view and the jet";
  ASSERT_FALSE(splashes.points.empty());
  const Vec2 screen(1920.f, 1080.f);
  const auto landing = cam->WorldToScreenPoint(splashes.points[splashes.points.size() / 2], screen);
  ASSERT_TRUE(landing.has_value());
  EXPECT_NEAR(landing->x / screen.x, 0.5f, 0.1f)
      << "where the water lands is in the middle of the view";
  EXPECT_NEAR(landing->y / screen.y, 0.5f, 0.2f);
}

TEST_F(FireWorld, AFireOfTwoThreeOrFourSpotsGoesOutFromTwentyFiveMetresInUnderFiveSecondsASpot) {
  struct Case {
    int level;
    int spots;
    bool motorway;
  };
  for (const Case c : {Case{2, 2, true}, Case{5, 3, false}, Case{8, 4, false}, Case{14, 3, true}}) {
    SCOPED_TRACE("mission " + std::to_string(c.level));
    Mission(c.level);
    StopShortOfTheFire(25.f);
    OpenWaterView();
    const PutOut out = SprayUntilOut(*this, 40.f);
    EXPECT_EQ(out.spots, c.spots);
    ASSERT_GE(out.seconds, 0.f) << "still burning after 40 s of spraying";
    // 130 hits a spot, one a frame, is 2.6 s a spot at 50 frames a second; a spot behind a
    // burnt-out one waits for its removal 3 s later.
    EXPECT_LT(out.seconds, 5.f * static_cast<float>(c.spots)) << "s of spraying";
    RecordProperty("spraySeconds" + std::to_string(c.spots) + (c.motorway ? "Motorway" : ""),
                   std::to_string(out.seconds));
    Seconds(3.5f);
    EXPECT_EQ(engine.FindAllWithTag("Fire").size() + engine.FindAllWithTag("Fire2").size(), 0u);
    if (c.motorway) {
      EXPECT_NE(engine.Find("Screens/FinishScreen"), nullptr) << "the fire was the whole job";
    } else {
      EXPECT_NE(engine.Find("Levels/Level" + std::to_string(c.level) + "/Finish/FinishCollider"),
                nullptr)
          << "the way back to the station opens";
    }
  }
}

TEST_F(FireWorld, TheFireBurnsBesideTheRoadOnTheWayOfItsMission) {
  for (uint64_t seed : {1u, 2u}) {
    for (int level : {2, 5, 8, 11, 14, 17, 20, 23}) {
      SCOPED_TRACE("seed " + std::to_string(seed) + ", mission " + std::to_string(level));
      engine.random() = Random(seed * 31 + static_cast<uint64_t>(level));
      Start(keys::kModeCheckpoint, 0, level, 1);
      const SceneObject* fire = engine.Find("FireNew");
      ASSERT_NE(fire, nullptr);
      const Vec3 start = engine.Find("Cars/test/PoliceCar1")->position();
      const Vec3 finish =
          engine.Find("Levels/Level" + std::to_string(level) + "/Finish")->position();
      const Vec3 at = fire->position();
      const float fromStart = glm::length(Vec2(at.x - start.x, at.z - start.z));
      const float fromFinish = glm::length(Vec2(at.x - finish.x, at.z - finish.z));
      EXPECT_GE(fromStart, kFireClearOfStart) << "room to stop short of it";
      EXPECT_GE(fromFinish, kFireClearOfFinish);
      // Within the streets between the start and the finish: no detour beyond the next road.
      const Vec3 lo = glm::min(start, finish) - Vec3(kFireRouteMargin + 1.f);
      const Vec3 hi = glm::max(start, finish) + Vec3(kFireRouteMargin + 1.f);
      EXPECT_TRUE(at.x >= lo.x && at.x <= hi.x && at.z >= lo.z && at.z <= hi.z)
          << at.x << ", " << at.z << " outside " << lo.x << ".." << hi.x << ", " << lo.z << ".."
          << hi.z;
      // Beside a road: the car-route lanes are a few metres off (the lane's on +X).
      const Vec3 lanePoint = at + fire->rotation() * Right() * 5.f;
      RaycastHit hit;
      EXPECT_TRUE(physics.Raycast(lanePoint + Vec3(0.f, 3.f, 0.f), Down(), 3.5f, hit))
          << "road under the lane";
      if (hit.object) {
        EXPECT_FALSE(hit.object->CompareTag("Bina")) << "no building in the way";
      }
    }
  }
}

}  // namespace
}  // namespace pc
