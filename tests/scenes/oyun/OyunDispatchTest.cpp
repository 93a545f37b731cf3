// The dispatch calls of the gameplay scene with its real suspects on foot and in vehicles.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Events.hpp"
#include "engine/core/SceneObject.hpp"
#include "game/dispatch/calls/Soygun.hpp"
#include "game/dispatch/onfoot/KarakterHareket.hpp"
#include "game/dispatch/vehicles/AICarController.hpp"
#include "tests/scenes/oyun/OyunWorld.hpp"

namespace pc {
namespace {

using test::OyunWorld;

// Open() has to run first in each test: soygun stays null until the scene is loaded, and CallFor()
// uses it unchecked.
struct Calls : OyunWorld {
  Soygun* soygun = nullptr;
  void Open() {
    Start(keys::kModeOpenWorld);
    soygun = engine.FindFirst<Soygun>();
  }
  // Lists walkers first, then drivers, and includes those under arrest whose objects still exist,
  // so its size counts more than the suspects on the run.
  std::vector<SceneObject*> Suspects() {
    std::vector<SceneObject*> out;
    for (KarakterHareket* k : engine.FindAll<KarakterHareket>()) out.push_back(&k->object());
    for (AICarController* c : engine.FindAll<AICarController>()) out.push_back(&c->object());
    return out;
  }
  // Accepts calls until one brings a suspect of the kind asked for; returns it.
  SceneObject* CallFor(bool onFoot) {
    // Bounded, so a kind that never comes up ends in null, which callers must check, instead of a
    // hang.
    for (int i = 0; i < 40; ++i) {
      soygun->Kabulet();
      Step();
      const int tur = soygun->lastTur();
      // A woman on foot when a vehicle is wanted gives true != false, so the call is passed over
      // and the next one replaces her.
      if ((tur == kTurErkek || tur == kTurKadin) != onFoot) continue;
      // A suspect caught earlier may still be listed, but its OnTheRun mark is off; requiring the
      // mark picks out the new one.
      for (SceneObject* o : Suspects())
        if ((o->Get<KarakterHareket>() != nullptr) == onFoot &&
            o->FindChild("OnTheRun")->activeSelf())
          return o;
    }
    return nullptr;
  }
};

TEST_F(Calls, EachNewCallRemovesTheSuspectThatGotAwayAndEveryCategoryMarksItself) {
  Open();
  int onFoot = 0, vehicles = 0;
  for (int call = 0; call < 12; ++call) {
    soygun->Kabulet();
    Step();
    const std::vector<SceneObject*> alive = Suspects();
    // Fatal on failure, because alive[0] is read next.
    ASSERT_EQ(alive.size(), 1u) << "only the newest call's suspect, call " << call;
    SceneObject* mark = alive[0]->FindChild("OnTheRun");
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->activeSelf());
    EXPECT_EQ(mark->tag(), Soygun::kSuspectTag);
    (alive[0]->Get<KarakterHareket>() ? onFoot : vehicles) += 1;
  }
  EXPECT_GT(onFoot, 0);
  EXPECT_GT(vehicles, 0);
}

TEST_F(Calls, ASuspectBeingArrestedOutlastsTheNextCalls) {
  Open();
  SceneObject* runner = CallFor(true);
  ASSERT_NE(runner, nullptr);
  // A Ref turns false once its object is destroyed, so it can be tested later when the raw pointer
  // may dangle.
  Ref<SceneObject> caughtOnFoot = runner;
  // The patrol car's collision reaction hands the hit over.
  runner->Get<KarakterHareket>()->EnableRagdoll(runner->position(), Vec3(0.f));
  Step(2);
  EXPECT_FALSE(runner->FindChild("OnTheRun")->activeSelf());

  SceneObject* driver = CallFor(false);
  ASSERT_NE(driver, nullptr);
  ASSERT_TRUE(caughtOnFoot) << "its arrest runs on";
  Ref<SceneObject> caughtVehicle = driver;
  AICarController& ai = *driver->Get<AICarController>();
  ContactEvent ram;
  ram.other = engine.FindWithTag("Player");
  // One contact need not wreck the car, so the ram repeats, at most 20 times, until the controller
  // reports it destroyed.
  for (int i = 0; i < 20 && !ai.isDestroyed(); ++i) ai.OnContact(ram);
  ASSERT_TRUE(ai.isDestroyed());

  soygun->Kabulet();
  Step();
  EXPECT_TRUE(caughtOnFoot);
  EXPECT_TRUE(caughtVehicle);
  EXPECT_EQ(Suspects().size(), 3u) << "both arrests and the new call's suspect";
  // Long enough for both arrests to finish, the later one having begun just before the last call.
  Seconds(8.5f);
  EXPECT_FALSE(caughtOnFoot) << "gone by the end of its own arrest";
  EXPECT_FALSE(caughtVehicle);
}

}  // namespace
}  // namespace pc
