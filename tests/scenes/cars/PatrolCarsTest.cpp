// The patrol cars as the gameplay components find them: paths, tags, clips and bodies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animation.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/core/Log.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/vehicle/CarController.hpp"
#include "game/core/CarCatalogue.hpp"
#include "game/dispatch/onfoot/ArabaCrash.hpp"
#include "game/vehicle/PlayerCarInput.hpp"
#include "game/vehicle/SmoothFollow.hpp"
#include "scenes/cars/CarLook.hpp"
#include "tests/scenes/cars/CarsFixture.hpp"
#include "tests/support/Recorder.hpp"

namespace pc {
namespace {

using test::CarsWorld;

// Names count from 1 and indices from 0: index 0 is PoliceCar1, index 12 is PoliceCar13.
std::string CarPath(int index) {
  return "Cars/test/PoliceCar" + std::to_string(index + 1);
}

// Walks depth first, a parent before its children and o itself included. It never asks whether an
// object is active, so it also finds what the engine's FindWithTag passes over, such as the parts
// of the cars that were not chosen.
void Tagged(SceneObject& o, std::string_view tag, std::vector<SceneObject*>& out) {
  if (o.CompareTag(tag)) out.push_back(&o);
  for (const auto& c : o.children()) Tagged(*c, tag, out);
}
std::vector<SceneObject*> Tagged(SceneObject& root, std::string_view tag) {
  std::vector<SceneObject*> out;
  Tagged(root, tag, out);
  return out;
}
// An object counts as below itself, so a caller that means strictly inside must rule out equality
// first. A null object or a null ancestor gives false, because the loop stops before it would
// compare null.
bool Below(const SceneObject* o, const SceneObject* ancestor) {
  for (; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

TEST(PatrolCarsTest, EveryCarCarriesTheWholeContract) {
  CarsWorld w(0);
  ASSERT_EQ(w.cars.cars.size(), 13u);
  for (int i = 0; i < 13; ++i) {
    SCOPED_TRACE(CarPath(i));
    // Only car 0 is active in this world; the other twelve can be reached by path only through the
    // look-up that includes inactive objects.
    SceneObject* car = w.engine.FindByPathIncludingInactive(CarPath(i));
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car, w.cars.cars[static_cast<std::size_t>(i)]);
    EXPECT_TRUE(car->CompareTag("Player"));
    EXPECT_NE(car->Get<BoxCollider>(), nullptr);
    EXPECT_FALSE(car->Get<BoxCollider>()->isTrigger()) << "the Player body is solid";
    EXPECT_NE(car->Get<Rigidbody>(), nullptr);
    EXPECT_NE(car->Get<ArabaCrash>(), nullptr);
    const CarController* ctl = car->Get<CarController>();
    ASSERT_NE(ctl, nullptr);
    // The catalogue, the built cars and the numbered paths share one order: index i must mean the
    // same car in all three.
    const CarEntry& entry = CarCatalogue()[static_cast<std::size_t>(i)];
    EXPECT_EQ(ctl->settings.maxSpeedKmh, entry.settings.maxSpeedKmh);
    EXPECT_EQ(ctl->settings.engineForce, entry.settings.engineForce);
    EXPECT_EQ(ctl->wheelVisuals.size(), ctl->settings.wheels.size());

    for (const char* p :
         {"Chassis/Lights/SinyalSol", "Chassis/Lights/SinyalSag", "Chassis/Lights/Lamps",
          "Chassis/Lights/Lamps2", "Chassis/Lights/Isiklar"})
      EXPECT_NE(car->FindChild(p), nullptr) << p;
    // Every car rains in a storm: its rain waits active (for the look-up by path) and unplayed.
    const SceneObject* rain = car->FindChild("Rain");
    ASSERT_NE(rain, nullptr) << "car " << i;
    EXPECT_TRUE(rain->activeSelf());
    ASSERT_NE(rain->Get<ParticleSystem>(), nullptr);
    EXPECT_FALSE(rain->Get<ParticleSystem>()->settings.playOnAwake);
    SceneObject* waterCam = car->FindChild("SuAt/Camera");
    // Checked both ways: indices 0 to 9 must have this camera and 10 to 12 must not. The jet below
    // is required of all 13.
    EXPECT_EQ(waterCam != nullptr, i <= 9);
    if (waterCam) {
      EXPECT_FALSE(waterCam->activeSelf()) << "the water-cannon camera starts off";
      EXPECT_NE(waterCam->Get<Camera>(), nullptr);
    }
    SceneObject* jet = car->FindChild("SuAt/Jet");
    ASSERT_NE(jet, nullptr);
    const ParticleSystem* water = jet->Get<ParticleSystem>();
    ASSERT_NE(water, nullptr);
    // The jet exists from the start but emits nothing, with collisions and their contact reports
    // already set up for when it does.
    EXPECT_EQ(water->emissionRate(), 0.f) << "silent until the cannon is used";
    EXPECT_TRUE(water->settings.collision.enabled);
    EXPECT_TRUE(water->settings.collision.sendContacts);

    // Exactly one object per tag on each car, carrying what its reader expects.
    struct Expect {
      const char* tag;
      const char* clip;  // on an Animation, or null
    };
    for (const Expect& e :
         {Expect{"AracSinyalSol", "CarArrowLight"}, Expect{"AracSinyalSol2", "CarArrowLight"},
          Expect{"AracLamp", "CarLamp"}, Expect{"AracSiren", "CarSiren"}}) {
      const auto found = Tagged(*car, e.tag);
      // Asserted before found[0] is read. A second match would be as bad as none, since a look-up
      // by tag that returns one object could pick either.
      ASSERT_EQ(found.size(), 1u) << e.tag;
      const Animation* a = found[0]->Get<Animation>();
      ASSERT_NE(a, nullptr) << e.tag;
      EXPECT_TRUE(a->HasClip(e.clip)) << e.tag;
      EXPECT_FALSE(a->playAutomatically) << e.tag << " plays only when switched on";
    }
    for (const char* tag : {"AracFar", "AracFarUzun"}) {
      const auto found = Tagged(*car, tag);
      ASSERT_EQ(found.size(), 1u) << tag;
      EXPECT_NE(found[0]->Get<MeshRenderer>(), nullptr) << tag << " is a sprite the panel colours";
    }
    for (const char* tag :
         {"SolFren", "SagFren", "SolReverse", "SagReverse", "BlockIcCamera", "polisIc"})
      EXPECT_EQ(Tagged(*car, tag).size(), 1u) << tag;
    for (const char* tag : {"IcCamera", "IcCamera2", "IcCamera3", "IcCamera4", "IcCamera5"}) {
      const auto found = Tagged(*car, tag);
      ASSERT_EQ(found.size(), 1u) << tag;
      EXPECT_NE(found[0]->Get<Camera>(), nullptr) << tag;
    }
    const auto spots = Tagged(*car, "Spotlights");
    ASSERT_GE(spots.size(), 2u);
    for (SceneObject* s : spots) {
      ASSERT_NE(s->Get<Light>(), nullptr);
      EXPECT_EQ(s->Get<Light>()->type, LightType::Spot);
    }

    SceneObject* cam = car->FindChild("CarCamera");
    ASSERT_NE(cam, nullptr);
    EXPECT_NE(cam->Get<Camera>(), nullptr);
    ASSERT_NE(car->FindChild("Listener"), nullptr) << "heard in every view, apart from the cameras";
    EXPECT_NE(car->FindChild("Listener")->Get<AudioListener>(), nullptr);
    ASSERT_NE(cam->Get<SmoothFollow>(), nullptr)
        << "the follow camera, in place of the generic chase rig";
    EXPECT_EQ(cam->Get<SmoothFollow>()->target.get(), car);
    ASSERT_NE(car->FindChild("Driver"), nullptr);
    EXPECT_NE(car->FindChild("Driver")->Get<PlayerCarInput>(), nullptr);
  }
}

// The start-ups of the gameplay scene each switch some groups off and look other objects up
// among the active ones, in no fixed order: nothing that one looks up may sit inside a group
// that another switches off.
TEST(PatrolCarsTest, WhatOneStartUpSwitchesOffHidesNothingAnotherLooksUp) {
  CarsWorld w(4);
  SceneObject& car = *w.cars.car;
  std::vector<SceneObject*> switchedOff;
  for (const char* p :
       {"Chassis/Lights/SinyalSol", "Chassis/Lights/SinyalSag", "Chassis/Lights/Lamps",
        "Chassis/Lights/Lamps2", "Chassis/Lights/Isiklar", "CarCamera", "Rain"})
    switchedOff.push_back(car.FindChild(p));
  // These are found by tag instead of by path. A missing tag makes at(0) throw, which fails the
  // test rather than reading from an empty list.
  for (const char* tag :
       {"polisIc", "BlockIcCamera", "SolFren", "SagFren", "SolReverse", "SagReverse", "IcCamera",
        "IcCamera2", "IcCamera3", "IcCamera4", "IcCamera5"})
    switchedOff.push_back(Tagged(car, tag).at(0));
  const char* lookedUp[] = {
      "AracSinyalSol", "AracSinyalSol2", "AracFar",    "AracFarUzun",   "AracLamp", "AracSiren",
      "SolFren",       "SagFren",        "SolReverse", "SagReverse",    "IcCamera", "IcCamera2",
      "IcCamera3",     "IcCamera4",      "IcCamera5",  "BlockIcCamera", "polisIc"};
  for (const char* tag : lookedUp) {
    // FindWithTag sees active objects only, and the other twelve cars are inactive, so what it
    // returns should belong to the chosen car.
    SceneObject* o = w.engine.FindWithTag(tag);
    ASSERT_NE(o, nullptr) << tag << " is found among the active objects";
    EXPECT_TRUE(Below(o, &car)) << tag << " is the chosen car's";
    for (SceneObject* group : switchedOff) {
      // Several tags, IcCamera among them, are in both lists, and Below counts an object as below
      // itself. Without this skip each of them would fail against itself; only a different group
      // around it matters.
      if (group == o) continue;
      EXPECT_FALSE(Below(o, group)) << tag << " sits inside " << group->Path();
    }
  }
  // The headlight spots are collected before their group goes dark; they may sit in it.
  EXPECT_EQ(w.engine.FindAllWithTag("Spotlights").size(), Tagged(car, "Spotlights").size());
  // Find passes over inactive objects, so these groups must still be active once the car is built,
  // before any start-up switches them off.
  for (const char* p :
       {"Chassis/Lights/SinyalSol", "Chassis/Lights/Lamps", "Chassis/Lights/Isiklar"})
    EXPECT_EQ(w.engine.Find(w.cars.car->Path() + "/" + p), car.FindChild(p))
        << p << " by its full path";
}

TEST(PatrolCarsTest, OnlyTheChosenCarIsActiveAndAnUnknownChoiceShowsCarOne) {
  struct Case {
    int stored;
    int shown;
  };
  // 12 and 13 sit on either side of the upper edge, 0 and -1 on either side of the lower; 1000 is
  // far outside. A value out of range falls back to 0 and is not clamped to the nearest car: 13
  // gives 0, not 12.
  for (const Case c :
       {Case{0, 0}, Case{6, 6}, Case{12, 12}, Case{-1, 0}, Case{13, 0}, Case{1000, 0}}) {
    SCOPED_TRACE("whichCar " + std::to_string(c.stored));
    EXPECT_EQ(PatrolCarIndex(c.stored), c.shown);
    // A new world for each case, so that no car stays active from the one before.
    CarsWorld w(c.stored);
    EXPECT_EQ(w.cars.chosen, c.shown);
    for (int i = 0; i < 13; ++i)
      EXPECT_EQ(w.engine.Find(CarPath(i)) != nullptr, i == c.shown) << CarPath(i);
    EXPECT_EQ(w.engine.FindWithTag("Player"), w.cars.car);
    EXPECT_EQ(w.engine.FindAllWithTag("Player").size(), 1u);
    EXPECT_EQ(w.cars.car, w.cars.cars[static_cast<std::size_t>(c.shown)]);
    EXPECT_EQ(w.cars.body, w.cars.car->Get<Rigidbody>());
    EXPECT_EQ(w.cars.listener, w.cars.car->FindChild("Listener")->Get<AudioListener>());
    EXPECT_TRUE(w.cars.listener->enabled());
    // All 13 cars carry a listener; the count is 1 because FindAll leaves out those on inactive
    // cars.
    EXPECT_EQ(w.engine.FindAll<AudioListener>().size(), 1u) << "one car listener is heard";
  }
}

TEST(PatrolCarsTest, TheChosenCarSettlesOnItsWheelsAndStopsOrFreezesAsMissionsAsk) {
  for (int index : {0, 7, 11}) {  // a saloon, the van, the lowest sports car
    SCOPED_TRACE(CarPath(index));
    CarsWorld w(index);
    w.Run(3.0);
    EXPECT_EQ(w.cars.controller->wheelsOnGround(), 4);
    EXPECT_NEAR(w.cars.car->position().y, cars::kRideHeight, 0.03f);
    // At rest as well as at the right height: a car still bouncing could pass the check above on
    // its way through.
    EXPECT_LT(glm::length(w.cars.body->velocity()), 0.1f);

    w.cars.controller->controls.throttle = 1.f;
    w.Run(2.0);
    // The car needs real speed first, or the stop below would prove nothing.
    ASSERT_GT(w.cars.controller->speedKmh(), 20.f);
    w.cars.body->SetVelocity(Vec3(0.f));  // a mission stops the car ...
    // The throttle is still fully open, so this one frame may already add a little speed; hence a
    // limit of 5 km/h and not 0.
    w.engine.Frame(test::kFrame);
    EXPECT_LT(w.cars.controller->speedKmh(), 5.f);
    w.cars.body->SetKinematic(true);  // ... and freezes it
    // Taken after the freeze, with the throttle still open. Over the next 60 frames a dynamic body
    // would drive away, while forces do not move a kinematic one.
    const Vec3 frozen = w.cars.car->position();
    w.Run(1.0);
    EXPECT_LT(glm::length(w.cars.car->position() - frozen), 1e-3f);
  }
}

}  // namespace
}  // namespace pc
