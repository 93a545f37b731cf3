// Traffic lights: the 24 s cycle of both variants, the two in step, the stop and go volumes,
// and switching only what is not yet in state (checked on a real Bullet world).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/systems/InstallSystems.hpp"
#include "game/city/TrafikIsik.hpp"

namespace pc {
namespace {

constexpr double kDt = 0.02;  // one frame is one physics step

// Counts the enable and disable steps its object's components receive.
class Switches final : public Component {
 public:
  PC_COMPONENT(Switches)
  int enables = 0, disables = 0;
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
};

// Counts the trigger entries its object hears of, by the other object's tag.
class Entries final : public Component {
 public:
  PC_COMPONENT(Entries)
  std::vector<std::pair<double, std::string>> entries;  // game time, tag
  int Count(const std::string& tag) const {
    int n = 0;
    for (const auto& e : entries) n += e.second == tag;
    return n;
  }
  void OnTriggerEnter(const TriggerEvent& e) override {
    entries.emplace_back(engine().time().time, e.other ? e.other->tag() : "<dead>");
  }
};

// What a scene file may leave: which of red, yellow, green (both of each pair) and the stop
// and go volumes are active before the light's first step.
struct Start {
  bool red = false, yellow = false, green = false, stop = false, go = false;
};

struct Rig {
  SceneObject* object = nullptr;
  TrafficLight* light = nullptr;
  std::array<SceneObject*, 6> lamps{};  // red, red2, yellow, yellow2, green, green2
  SceneObject* stop = nullptr;
  SceneObject* go = nullptr;

  // "red", "yellow" or "green" when exactly that pair is lit, else what is lit.
  std::string Shown() const {
    static constexpr std::array<const char*, 3> kNames{"red", "yellow", "green"};
    std::string lit;
    for (std::size_t k = 0; k < 6; ++k)
      if (lamps[k]->activeSelf()) lit += std::string(lit.empty() ? "" : "+") + lamps[k]->name();
    for (std::size_t c = 0; c < 3; ++c)
      if (lit == std::string(kNames[c]) + "+" + kNames[c] + "2") return kNames[c];
    return lit.empty() ? "dark" : lit;
  }
  std::string Volumes() const {
    return std::string(stop->activeSelf() ? "stop" : "") + (go->activeSelf() ? "go" : "");
  }
};

enum class Variant { StartsRed, StartsGreen };

struct LightTest : ::testing::Test {
  Engine engine;
  EngineSystemSet systems = InstallEngineSystems(engine, {.systems = kPhysicsSystem});

  // A light whose volumes are real trigger boxes (4 x 2 x 8 m) on children of the two
  // volume objects, centred on `at`.
  // A light made disabled starts when it is enabled.
  Rig Make(Variant v, const std::string& name, Start start = {}, bool enabled = true) {
    Rig r;
    r.object = &engine.CreateObject(name);
    static constexpr std::array<const char*, 6> kLamps{"red",     "red2",  "yellow",
                                                       "yellow2", "green", "green2"};
    for (std::size_t k = 0; k < 6; ++k) {
      r.lamps[k] = &engine.CreateObject(kLamps[k], r.object);
      r.lamps[k]->Add<Switches>();
      const bool on = k < 2 ? start.red : k < 4 ? start.yellow : start.green;
      r.lamps[k]->SetActive(on);
    }
    const auto volume = [&](const char* tag, bool on) {
      SceneObject& holder = engine.CreateObject(tag, r.object);
      holder.SetTag(tag);
      SceneObject& box = engine.CreateObject(std::string(tag) + "Box", &holder);
      box.SetTag(tag);
      box.SetPosition({0.f, 1.f, 0.f});
      box.Add<BoxCollider>(Vec3(4.f, 2.f, 8.f)).SetTrigger(true);
      holder.SetActive(on);
      return &holder;
    };
    r.stop = volume("TrafikDur", start.stop);
    r.go = volume("TrafikGec", start.go);
    if (v == Variant::StartsRed) {
      r.light = &r.object->Add<TrafikIsik>();
    } else {
      r.light = &r.object->Add<TrafikIsik2>();
    }
    TrafficLight& l = *r.light;
    l.red = r.lamps[0];
    l.red2 = r.lamps[1];
    l.yellow = r.lamps[2];
    l.yellow2 = r.lamps[3];
    l.green = r.lamps[4];
    l.green2 = r.lamps[5];
    l.TrafikDur = r.stop;
    l.TrafikGec = r.go;
    l.SetEnabled(enabled);
    return r;
  }
  void Frame() { engine.Frame(kDt); }
  double Now() const { return engine.time().time; }
};

// A change seen at a time (seconds after the light's first step) to a state.
using Change = std::pair<double, std::string>;

// Runs `seconds` of frames after the first one and records when `read` changes.
template <class Read>
std::vector<Change> Watch(LightTest& t, double seconds, Read read) {
  t.Frame();  // the light's first step
  const double t0 = t.Now();
  std::vector<Change> seen{{0.0, read()}};
  while (t.Now() - t0 < seconds) {
    t.Frame();
    if (std::string now = read(); now != seen.back().second) seen.emplace_back(t.Now() - t0, now);
  }
  return seen;
}

void ExpectChanges(const std::vector<Change>& seen, const std::vector<Change>& want,
                   const std::string& what) {
  ASSERT_EQ(seen.size(), want.size()) << what;
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(seen[i].second, want[i].second) << what << " change " << i;
    // A wait ends in the first frame at or after its time.
    EXPECT_NEAR(seen[i].first, want[i].first, kDt * 1.01) << what << " change " << i;
  }
}

struct CycleCase {
  const char* name;
  Variant variant;
  std::vector<Change> lamps, volumes;  // over two cycles and the start of a third
};

class LightCycleTest : public LightTest, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(LightCycleTest, RunsTheTwentyFourSecondCycleWithItsPhaseTimes) {
  Rig r = Make(GetParam().variant, "Light");
  ExpectChanges(Watch(*this, 48.5, [&] { return r.Shown(); }), GetParam().lamps, "lamps");
}

TEST_P(LightCycleTest, StopVolumeIsOnFromTheStartOfRedToTheStartOfGreen) {
  Rig r = Make(GetParam().variant, "Light");
  ExpectChanges(Watch(*this, 48.5, [&] { return r.Volumes(); }), GetParam().volumes, "volumes");
}

INSTANTIATE_TEST_SUITE_P(
    Variants, LightCycleTest,
    ::testing::Values(CycleCase{"TrafikIsik",
                                Variant::StartsRed,
                                {{0, "red"},
                                 {10, "yellow"},
                                 {12, "green"},
                                 {22, "yellow"},
                                 {24, "red"},
                                 {34, "yellow"},
                                 {36, "green"},
                                 {46, "yellow"},
                                 {48, "red"}},
                                {{0, "stop"}, {12, "go"}, {24, "stop"}, {36, "go"}, {48, "stop"}}},
                      CycleCase{"TrafikIsik2",
                                Variant::StartsGreen,
                                {{0, "green"},
                                 {10, "yellow"},
                                 {12, "red"},
                                 {22, "yellow"},
                                 {24, "green"},
                                 {34, "yellow"},
                                 {36, "red"},
                                 {46, "yellow"},
                                 {48, "green"}},
                                {{0, "go"}, {12, "stop"}, {24, "go"}, {36, "stop"}, {48, "go"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LightTest, APairStartedTogetherShowsRedAgainstGreenAndBothYellowTogether) {
  Rig one = Make(Variant::StartsRed, "NorthSouth");
  Rig two = Make(Variant::StartsGreen, "EastWest");
  Frame();
  const double t0 = Now();
  int bothYellow = 0;
  while (Now() - t0 < 72.5) {  // three cycles
    const std::string a = one.Shown(), b = two.Shown();
    const double inCycle = std::fmod(Now() - t0, 24.0);
    if (a == "red") {
      EXPECT_EQ(b, "green") << "at " << Now() - t0;
    } else if (a == "green") {
      EXPECT_EQ(b, "red") << "at " << Now() - t0;
    } else {
      EXPECT_EQ(a, "yellow") << "at " << Now() - t0;
      EXPECT_EQ(b, "yellow") << "at " << Now() - t0;
      const bool inWindow =
          (inCycle >= 10.0 - kDt && inCycle < 12.0 + kDt) || inCycle >= 22.0 - kDt;
      EXPECT_TRUE(inWindow) << "yellow at " << inCycle << " s of the cycle";
      ++bothYellow;
    }
    EXPECT_NE(one.Volumes(), two.Volumes())
        << "one way stops while the other goes, at " << Now() - t0;
    Frame();
  }
  // Two 2 s yellows a cycle, three cycles, at 50 frames a second.
  EXPECT_NEAR(bothYellow, 3 * 2 * 100, 6);
}

struct StartCase {
  const char* name;
  Start start;
};

class FirstStepTest : public LightTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(FirstStepTest, SetsAllSixLampsAndBothVolumesWhateverTheSceneLeft) {
  Rig red = Make(Variant::StartsRed, "StartsRed", GetParam().start);
  Rig green = Make(Variant::StartsGreen, "StartsGreen", GetParam().start);
  Frame();
  EXPECT_EQ(red.Shown(), "red");
  EXPECT_EQ(red.Volumes(), "stop");
  EXPECT_EQ(red.light->phase(), TrafficLight::Phase::Red);
  EXPECT_EQ(green.Shown(), "green");
  EXPECT_EQ(green.Volumes(), "go");
  EXPECT_EQ(green.light->phase(), TrafficLight::Phase::Green);
}

INSTANTIATE_TEST_SUITE_P(
    SceneStates, FirstStepTest,
    ::testing::Values(StartCase{"AllOff", {}}, StartCase{"AllOn", {true, true, true, true, true}},
                      StartCase{"YellowAndGo", {false, true, false, false, true}},
                      StartCase{"RedGreenAndStop", {true, false, true, true, false}}),
    [](const auto& info) { return std::string(info.param.name); });

struct InStateCase {
  const char* name;
  Variant variant;
  Start start;  // the light's first phase, as the scene left it
};

class InStateTest : public LightTest, public ::testing::WithParamInterface<InStateCase> {};

TEST_P(InStateTest, AnObjectAlreadyInStateGetsNoDisableEnablePair) {
  // A traffic car (a kinematic body, its trigger its only collider) stands inside both
  // volumes, and is inside the one the scene left on before the light starts; then two
  // whole cycles run.
  Rig r = Make(GetParam().variant, "Light", GetParam().start, /*enabled=*/false);
  SceneObject& car = engine.CreateObject("BotCar");
  car.SetPosition({0.f, 0.75f, 0.f});
  car.Add<Rigidbody>(1200.f).SetKinematic(true);
  car.Add<BoxCollider>(Vec3(2.f, 1.5f, 4.5f)).SetTrigger(true);
  auto& entries = car.Add<Entries>();
  engine.RunFrames(10, kDt);
  ASSERT_EQ(entries.entries.size(), 1u) << "the car is in the volume the scene left on";
  for (SceneObject* lamp : r.lamps) {
    Switches& s = *lamp->Get<Switches>();
    s.enables = s.disables = 0;
  }
  r.light->SetEnabled(true);

  std::array<int, 6> changes{};
  std::array<bool, 6> was{};
  for (std::size_t k = 0; k < 6; ++k) was[k] = r.lamps[k]->activeSelf();
  Frame();
  const double t0 = Now();
  while (Now() - t0 < 47.0) {
    for (std::size_t k = 0; k < 6; ++k) {
      changes[k] += r.lamps[k]->activeSelf() != was[k];
      was[k] = r.lamps[k]->activeSelf();
    }
    Frame();
  }
  for (std::size_t k = 0; k < 6; ++k) {
    const Switches& s = *r.lamps[k]->Get<Switches>();
    EXPECT_EQ(s.enables + s.disables, changes[k])
        << r.lamps[k]->name() << ": a switch for every change seen, and no more";
  }
  // The volume the light starts with was on already: the first step leaves it alone, so
  // the car's entry before the start is its only one until the light comes round to that
  // volume again (once in 47 s); the other volume comes on twice.
  const bool startsRed = GetParam().variant == Variant::StartsRed;
  EXPECT_EQ(entries.Count("TrafikDur"), 2)
      << (startsRed ? "in at the start, again at 24 s" : "on at 12 s and at 36 s");
  EXPECT_EQ(entries.Count("TrafikGec"), 2)
      << (startsRed ? "on at 12 s and at 36 s" : "in at the start, again at 24 s");
  for (const auto& [at, tag] : entries.entries) {
    if (at < t0) continue;                                  // the one before the light started
    const double t = std::fmod(at - t0 + 1.0, 12.0) - 1.0;  // seconds after a 12 s boundary
    EXPECT_LT(std::fabs(t), 3 * kDt) << tag << " entered at " << at - t0 << " s";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Variants, InStateTest,
    ::testing::Values(
        InStateCase{"TrafikIsik", Variant::StartsRed, {true, false, false, true, false}},
        InStateCase{"TrafikIsik2", Variant::StartsGreen, {false, false, true, false, true}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LightTest, APausedGameHoldsTheLightInItsPhase) {
  Rig r = Make(Variant::StartsRed, "Light");
  engine.RunFrames(250, kDt);  // 5 s into red
  engine.time().timeScale = 0.f;
  engine.RunFrames(1000, kDt);  // 20 s of real time
  EXPECT_EQ(r.Shown(), "red");
  engine.time().timeScale = 1.f;
  engine.RunFrames(260, kDt);
  EXPECT_EQ(r.Shown(), "yellow");
}

}  // namespace
}  // namespace pc
