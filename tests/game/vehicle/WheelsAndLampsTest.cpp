// The stored wheel set and the light-bar chase, on a real store and real timed sequences.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/store/PersistentStore.hpp"
#include "game/core/Keys.hpp"
#include "game/vehicle/Lamps2.hpp"
#include "game/vehicle/Wheels.hpp"

namespace pc {
namespace {

constexpr double kDt = 0.02;

// Four wheels, each carrying one rim of every set; as a car model ships, only the
// standard set is shown, unless `allShown`.
struct WheelCar {
  Engine engine;
  MemoryStore store;
  Wheels* wheels = nullptr;
  std::array<std::array<SceneObject*, 4>, Wheels::kSets> rims{};

  explicit WheelCar(bool allShown = false) {
    engine.SetStore(&store);
    SceneObject& car = engine.CreateObject("Car");
    wheels = &car.Add<Wheels>();
    std::array<Wheels::WheelSet*, Wheels::kSets> sets{
        &wheels->wheel0, &wheels->wheel1, &wheels->wheel2, &wheels->wheel3,
        &wheels->wheel4, &wheels->wheel5, &wheels->wheel6};
    for (int w = 0; w < 4; ++w) {
      SceneObject& wheel = engine.CreateObject("Wheel" + std::to_string(w), &car);
      for (int s = 0; s < Wheels::kSets; ++s) {
        SceneObject& rim = engine.CreateObject("Set" + std::to_string(s), &wheel);
        rim.SetActive(allShown || s == 0);
        rims[static_cast<std::size_t>(s)][static_cast<std::size_t>(w)] = &rim;
        sets[static_cast<std::size_t>(s)]->emplace_back(&rim);
      }
    }
  }
  void Start() { engine.RunFrames(2, kDt); }
  // The one set whose four rims show, -1 for none, -2 for a mix.
  int Shown() const {
    int shown = -1;
    for (int s = 0; s < Wheels::kSets; ++s) {
      int on = 0;
      for (const SceneObject* r : rims[static_cast<std::size_t>(s)]) on += r->activeSelf();
      if (on == 0) continue;
      if (on != 4 || shown != -1) return -2;
      shown = s;
    }
    return shown;
  }
};

TEST(WheelsTest, AtTheStartOnlyTheStoredSetIsShown) {
  struct Case {
    const char* what;
    bool stored;
    int value;
    int shown;
  };
  const Case cases[] = {
      {"nothing stored: the standard set", false, 0, 0},
      {"set 3", true, 3, 3},
      {"set 6", true, 6, 6},
      {"the standard set stored", true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WheelCar car(/*allShown=*/true);  // a model that shows every set: start decides
    if (c.stored) car.store.SetInt(keys::kWheels, c.value);
    car.Start();
    EXPECT_EQ(car.Shown(), c.shown);
  }
}

TEST(WheelsTest, ADamagedStoredValueLeavesTheModelAsItIs) {
  for (int bad : {-1, 7, 1000}) {
    SCOPED_TRACE(bad);
    WheelCar car;
    car.store.SetInt(keys::kWheels, bad);
    car.Start();
    EXPECT_EQ(car.Shown(), 0);
  }
}

TEST(WheelsTest, ChoosingASetShowsItAloneAndStoresItWithoutSaving) {
  WheelCar car;
  car.Start();
  const char* handlers[] = {"WheelNO", "Wheel1", "Wheel2", "Wheel3", "Wheel4", "Wheel5", "Wheel6"};
  for (int n : {3, 6, 1, 0}) {
    SCOPED_TRACE(n);
    const int saves = car.store.saveCount();
    ASSERT_TRUE(car.wheels->Invoke(handlers[n]));
    EXPECT_EQ(car.Shown(), n);
    EXPECT_EQ(car.store.GetInt(keys::kWheels, -1), n);
    EXPECT_EQ(car.store.saveCount(), saves);
  }
  car.wheels->Wheel3();
  WheelCar next;  // the next scene on the same save
  next.store.SetInt(keys::kWheels, car.store.GetInt(keys::kWheels));
  next.Start();
  EXPECT_EQ(next.Shown(), 3);
}

struct LightBar : ::testing::Test {
  Engine engine;
  SceneObject* group = nullptr;
  Lamps2* chase = nullptr;
  SceneObject *r1, *r2, *r3, *b1, *b2, *b3, *rs, *bs;
  LightBar() {
    group = &engine.CreateObject("Lamps2");
    auto lamp = [&](const char* n) { return &engine.CreateObject(n, group); };
    r1 = lamp("Red1"), r2 = lamp("Red2"), r3 = lamp("Red3");
    b1 = lamp("Blue1"), b2 = lamp("Blue2"), b3 = lamp("Blue3");
    rs = lamp("RedSmall"), bs = lamp("BlueSmall");
    group->SetActive(false);  // the chase starts when the group is switched on, wired
    chase = &group->Add<Lamps2>();
    chase->redLight1 = r1, chase->redLight2 = r2, chase->redLight3 = r3;
    chase->blueLight1 = b1, chase->blueLight2 = b2, chase->blueLight3 = b3;
    chase->redLightSmall = rs, chase->blueLightSmall = bs;
    group->SetActive(true);
  }
  std::string Lit() const {
    std::string s;
    for (const SceneObject* o : {r1, r2, r3, b1, b2, b3, rs, bs})
      if (o->activeSelf()) s += o->name() + " ";
    return s;
  }
};

TEST_F(LightBar, RedRunsOneTwoThreeWhileBlueRunsThreeTwoOne) {
  engine.Frame(kDt);
  EXPECT_EQ(Lit(), "Red1 Red2 Blue2 Blue3 BlueSmall ")
      << "the first step leaves 2 and 2 as the scene had them";
  // Then each 0.1 s step: exactly one red, one blue and one small lamp.
  const char* steps[] = {"Red2 Blue2 RedSmall ", "Red3 Blue1 RedSmall ", "Red1 Blue3 BlueSmall ",
                         "Red2 Blue2 RedSmall ", "Red3 Blue1 RedSmall ", "Red1 Blue3 BlueSmall "};
  engine.RunFrames(2, kDt);  // then sample in the middle of each step
  for (const char* want : steps) {
    engine.RunFrames(5, kDt);
    EXPECT_EQ(Lit(), want);
  }
}

TEST_F(LightBar, StopsWhenSwitchedOffAndStartsAgainFromTheFirstStep) {
  engine.RunFrames(6, kDt);  // into step 2
  ASSERT_EQ(Lit(), "Red2 Blue2 RedSmall ");
  group->SetActive(false);
  engine.RunFrames(20, kDt);
  const int rounds = chase->rounds();
  group->SetActive(true);
  engine.Frame(kDt);
  EXPECT_EQ(chase->rounds(), rounds + 1);
  EXPECT_EQ(Lit(), "Red1 Red2 Blue2 Blue3 BlueSmall ");
}

}  // namespace
}  // namespace pc
