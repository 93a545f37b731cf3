// Checkpoint volumes passed by a real body through real trigger volumes.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/audio/AudioSource.hpp"
#include "engine/audio/ClipLibrary.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Keys.hpp"
#include "game/gameplay/missions/Checkpoint.hpp"
#include "tests/game/gameplay/missions/MissionsTestSupport.hpp"

namespace pc {
namespace {

// Drives a car body through trigger volumes and checks what Checkpoint does to markers, sounds,
// store and car, and which gate CheckpointRun points at next. Build makes a car, one volume and
// everything the component refers to; a test then sets the remaining fields and store keys, and
// DriveThrough steps the physics until the car is past or stopped. The effects come from the
// trigger contact itself, so fields and keys must be set before driving. The last tests call
// whichCar by name instead, without any volume.
struct CheckpointTest : test::MissionFixture {
  SceneObject* car = nullptr;
  SceneObject* volume = nullptr;
  Checkpoint* cp = nullptr;
  SceneObject* kendi = nullptr;
  SceneObject* kendi2 = nullptr;
  AudioSource* ses = nullptr;
  AudioSource* success = nullptr;

  // The car at z = 0, a checkpoint volume around z = 10 and its two markers.
  void Build(bool final) {
    car = &Car("PoliceCar1", {0.f, 1.f, 0.f});
    volume = &Volume("Checkpoint", {0.f, 1.f, 10.f}, {6.f, 3.f, 1.f});
    cp = &volume->Add<Checkpoint>();
    cp->final = final;
    kendi = &engine.CreateObject("Marker");
    kendi2 = &Hidden("NextMarker");
    cp->kendi = kendi;
    cp->kendi2 = kendi2;
    ses = &Sound("Chime", "checkpoint");
    success = &Sound("Fanfare", "mission_complete");
    cp->ses = ses;
    cp->Success = success;
    // Entry 1 belongs to a stored car index of 0, so tests that expect the car to stop must store
    // that index.
    cp->carRig1 = car->Get<Rigidbody>();
  }
  AudioSource& Sound(const std::string& name, const char* clip) {
    auto& s = engine.CreateObject(name).Add<AudioSource>();
    // Silent from the start, so that isPlaying later proves that the checkpoint played the sound.
    s.playOnAwake = false;
    s.SetClip(ClipLibrary::Get(clip));
    return s;
  }
  // Forward at 10 m/s through the volume, or until something stops the car.
  void DriveThrough() {
    auto* rb = car->Get<Rigidbody>();
    rb->SetVelocity({0.f, 0.f, 10.f});
    // The step limit keeps the loop finite if the car is held up before z = 14.
    for (int i = 0; i < 200 && car->position().z < 14.f; ++i) {
      Step();
      // The car sets off at 10 m/s, so a forward speed below 1 means that something stopped it,
      // and driving on would be pointless.
      if (rb->velocity().z < 1.f) return;
    }
  }
};

TEST_F(CheckpointTest, IntermediateCheckpointSwapsMarkersAndLeavesTheStoreAlone) {
  Build(false);
  DriveThrough();
  EXPECT_FALSE(kendi->activeSelf());
  EXPECT_TRUE(kendi2->activeSelf());
  EXPECT_TRUE(ses->isPlaying());
  EXPECT_FALSE(success->isPlaying());
  EXPECT_FALSE(store.HasKey(keys::kCheckpoint));
  EXPECT_FALSE(store.HasKey(keys::kCoin));
  EXPECT_GT(glm::length(car->Get<Rigidbody>()->velocity()), 9.f)
      << "an intermediate one does not stop the car";
}

TEST_F(CheckpointTest, FinalCheckpointCountsTheRunPaysOnceAndEndsIt) {
  Build(true);
  // A second collider of the same car (its cabin) enters in the same step as the first.
  auto& cabin = engine.CreateObject("Cabin", car);
  // Tagged like the car, so that a missing tag cannot be the reason why only one payment is made.
  cabin.SetTag("Player");
  cabin.SetLocalPosition({0.f, 0.8f, -0.5f});
  cabin.Add<BoxCollider>(Vec3(1.8f, 0.6f, 2.f));
  store.SetInt(keys::kCheckpoint, 4);
  store.SetInt(keys::kCoin, 1000);
  store.SetInt(keys::kWhichCar, 0);
  cp->VerilecekCoin = 250;
  auto& coinText = engine.CreateObject("CoinText").Add<Text>("scene text");
  cp->coinText = &coinText;
  auto& finalScreen = Hidden("FinalScreen");
  cp->FinalScreen = &finalScreen;
  std::array<SceneObject*, 9> runObjects{};
  const char* names[] = {"obje1",  "obje2",  "obje3",  "yoket1", "yoket2",
                         "yoket3", "yoket4", "yoket5", "yoket6"};
  // The order of the names matters: entries 0 to 2 become the obje fields and 3 to 8 the yoket
  // fields below.
  for (std::size_t i = 0; i < runObjects.size(); ++i)
    runObjects[i] = &engine.CreateObject(names[i]);
  cp->obje1 = runObjects[0];
  cp->obje2 = runObjects[1];
  cp->obje3 = runObjects[2];
  cp->yoket1 = runObjects[3];
  cp->yoket2 = runObjects[4];
  cp->yoket3 = runObjects[5];
  cp->yoket4 = runObjects[6];
  cp->yoket5 = runObjects[7];
  cp->yoket6 = runObjects[8];
  // Read after the set-up, so that the comparison covers the drive alone.
  const int saves = store.saveCount();

  DriveThrough();
  // One run is added to the stored 4, and 250 to the balance of 1000.
  EXPECT_EQ(store.GetInt(keys::kCheckpoint), 5);
  EXPECT_EQ(store.GetInt(keys::kCoin), 1250);
  EXPECT_EQ(store.saveCount(), saves) << "a checkpoint run relies on a later save";
  EXPECT_EQ(coinText.text(), "250");
  EXPECT_TRUE(finalScreen.activeSelf());
  EXPECT_FALSE(kendi->activeSelf());
  EXPECT_TRUE(success->isPlaying());
  for (SceneObject* o : runObjects) EXPECT_FALSE(o->activeSelf()) << o->name();
  EXPECT_LT(glm::length(car->Get<Rigidbody>()->velocity()), 1e-4f) << "the chosen car is stopped";
  EXPECT_TRUE(cp->passed());

  // Backing out of the still enabled volume and driving in again pays nothing more.
  DriveUntil(*car, {0.f, 0.f, -10.f}, 2, 2.f);
  DriveThrough();
  EXPECT_EQ(store.GetInt(keys::kCheckpoint), 5);
  EXPECT_EQ(store.GetInt(keys::kCoin), 1250);
}

TEST_F(CheckpointTest, FinalCheckpointWithACarOutsideTheSevenStillPaysButStopsNothing) {
  Build(true);
  // No carRig entry answers to index 9, so the payment and the run count must not depend on
  // finding a car to stop.
  store.SetInt(keys::kWhichCar, 9);
  cp->VerilecekCoin = 300;
  DriveThrough();
  EXPECT_EQ(store.GetInt(keys::kCoin), 300);
  EXPECT_EQ(store.GetInt(keys::kCheckpoint), 1);
  EXPECT_GT(car->Get<Rigidbody>()->velocity().z, 9.f);
}

// A run of three gates 10 m apart along z, each volume inside its marker (so that only the
// next one can be passed) and a finish after them, as the gameplay scene builds it.
using CheckpointRunTest = test::MissionFixture;

TEST_F(CheckpointRunTest, PointsAtTheFirstGateNotPassedThenAtTheFinish) {
  SceneObject& car = Car("PoliceCar1", {0.f, 1.f, 0.f});
  SceneObject& runObject = engine.CreateObject("CheckpointRun");
  CheckpointRun& run = runObject.Add<CheckpointRun>();
  SceneObject& finish = engine.CreateObject("Finish");
  finish.SetPosition({0.f, 0.f, 40.f});
  run.finish = &finish;
  std::array<SceneObject*, 3> markers{};
  std::array<Checkpoint*, 3> gates{};
  for (int k = 0; k < 3; ++k) {
    markers[k] = &engine.CreateObject("Marker" + std::to_string(k + 1), &runObject);
    markers[k]->SetPosition({0.f, 1.f, 10.f * static_cast<float>(k + 1)});
    // The volume is a child of its marker, so hiding the marker also takes the volume out of play.
    SceneObject& v = engine.CreateObject("Checkpoint" + std::to_string(k + 1), markers[k]);
    v.Add<BoxCollider>(Vec3(6.f, 3.f, 1.f)).SetTrigger(true);
    gates[k] = &v.Add<Checkpoint>();
    gates[k]->final = k == 2;
    gates[k]->kendi = markers[k];
    run.gates.emplace_back(gates[k]);
  }
  // Linked in a second pass, because the marker of the following gate does not exist yet while the
  // first loop runs.
  for (int k = 0; k < 2; ++k) gates[k]->kendi2 = markers[k + 1];
  // Only the first gate is open at the start. Passing a gate hides its own marker and shows the
  // next through kendi2.
  markers[1]->SetActive(false);
  markers[2]->SetActive(false);
  Step();
  EXPECT_EQ(run.NextTarget(), &gates[0]->object());
  // Gate by gate: the next one is the first the car has not been through.
  for (int k = 0; k < 3; ++k) {
    // Stops 2 m behind each gate, at z = 12, 22 and 32, well short of the next one, so exactly one
    // gate is passed per round.
    DriveUntil(car, {0.f, 0.f, 10.f}, 2, 10.f * static_cast<float>(k + 1) + 2.f);
    EXPECT_EQ(run.gatesPassed(), k + 1);
    EXPECT_EQ(run.NextTarget(), k < 2 ? &gates[k + 1]->object() : &finish);
  }
  EXPECT_EQ(store.GetInt(keys::kCheckpoint), 1) << "the final gate counted the run";
}

TEST_F(CheckpointRunTest, KeepsPointingAtAGateTheCarDroveRoundOutsideItsVolume) {
  // At x = 8 the car goes by beside the volume, which is 6 wide and centred on x = 0.
  SceneObject& car = Car("PoliceCar1", {8.f, 1.f, 0.f});
  SceneObject& runObject = engine.CreateObject("CheckpointRun");
  CheckpointRun& run = runObject.Add<CheckpointRun>();
  SceneObject& v = Volume("Checkpoint1", {0.f, 1.f, 10.f}, {6.f, 3.f, 1.f});
  Checkpoint& gate = v.Add<Checkpoint>();
  run.gates.emplace_back(&gate);
  EXPECT_EQ(run.NextTarget(), &v) << "no finish: the last gate";
  DriveUntil(car, {0.f, 0.f, 10.f}, 2, 14.f);
  EXPECT_EQ(run.gatesPassed(), 0);
  EXPECT_EQ(run.NextTarget(), &v) << "still to be passed";
}

TEST_F(CheckpointTest, BodiesNotTaggedPlayerNeverTriggerIt) {
  Build(true);
  // Replaces the tag the car was built with. Everything else is as in the paying runs, so the tag
  // alone decides.
  car->SetTag("BotCar");
  cp->VerilecekCoin = 250;
  DriveThrough();
  EXPECT_FALSE(store.HasKey(keys::kCoin));
  EXPECT_FALSE(cp->passed());
  EXPECT_TRUE(kendi->activeSelf());
}

// whichCar() by the stored car index: the entry it stops, or none.
struct StopCase {
  int whichCar;
  int stopped;  // 1-based carRig entry, 0 for none
};

class WhichCarTest : public test::MissionFixture, public ::testing::WithParamInterface<StopCase> {};

TEST_P(WhichCarTest, StopsOnlyTheChosenCarsLinearMotion) {
  auto& cp = engine.CreateObject("Checkpoint").Add<Checkpoint>();
  std::array<Rigidbody*, 7> rigs{};
  for (int i = 0; i < 7; ++i) {
    // The cars stand 10 m apart so that they do not touch and disturb each other's speed.
    rigs[i] = Car("PoliceCar" + std::to_string(i + 1), {10.f * i, 1.f, 0.f}).Get<Rigidbody>();
  }
  cp.carRig1 = rigs[0];
  cp.carRig2 = rigs[1];
  cp.carRig3 = rigs[2];
  cp.carRig4 = rigs[3];
  cp.carRig5 = rigs[4];
  cp.carRig6 = rigs[5];
  cp.carRig7 = rigs[6];
  Step();
  for (Rigidbody* rb : rigs) {
    rb->SetVelocity({0.f, 0.f, 5.f});
    // Gives each body a spin as well, to show that only the linear part is cleared.
    rb->SetAngularVelocity({0.f, 1.f, 0.f});
  }
  store.SetInt(keys::kWhichCar, GetParam().whichCar);
  // No step follows, so the speeds compared below are just what the call left, with no physics
  // acting in between.
  cp.Invoke("whichCar");
  for (int i = 0; i < 7; ++i) {
    // The stored index counts from 0 and the entries from 1: index 3 stops carRig4, which is
    // rigs[3].
    const bool chosen = i + 1 == GetParam().stopped;
    EXPECT_FLOAT_EQ(rigs[i]->velocity().z, chosen ? 0.f : 5.f) << "carRig" << i + 1;
    EXPECT_FLOAT_EQ(rigs[i]->angularVelocity().y, 1.f) << "rotation is left alone";
  }
}

// 0 and 6 are the ends of the valid range. 7 is the first index past it, and 9 and -1 stop nothing
// either.
INSTANTIATE_TEST_SUITE_P(Cars, WhichCarTest,
                         ::testing::Values(StopCase{0, 1}, StopCase{3, 4}, StopCase{6, 7},
                                           StopCase{7, 0}, StopCase{9, 0}, StopCase{-1, 0}));

}  // namespace
}  // namespace pc
