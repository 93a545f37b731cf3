// A built patrol car driven by the player's keys on a real road, into volumes and people.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/Animation.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/vehicle/CarController.hpp"
#include "tests/scenes/cars/CarsFixture.hpp"

namespace pc {
namespace {

using test::CarsWorld;
using test::kFrame;

// Notes the tags of what enters its trigger or touches its body.
class TagLog final : public Component {
 public:
  PC_COMPONENT(TagLog)
  std::vector<std::string> entered, touched;
  // An empty handle is skipped. Tags are kept as strings in order of arrival, repeats included, so
  // a test can ask what came first as well as whether something came at all.
  void OnTriggerEnter(const TriggerEvent& e) override {
    if (const SceneObject* o = e.other.get()) entered.push_back(o->tag());
  }
  void OnContact(const ContactEvent& e) override {
    if (const SceneObject* o = e.other.get()) touched.push_back(o->tag());
  }
};

TEST(DrivingTest, TheChosenCarDrivesSteersAndBrakesWithTheKeyboard) {
  CarsWorld w(2, {.input = true});
  // Sixty frames for the car to settle on its wheels, so that the distance below is measured from
  // rest.
  w.Run(1.0);
  const Vec3 start = w.cars.car->position();
  w.input->KeyDown("Up");
  w.Run(3.0);
  const float fast = w.cars.controller->speedKmh();
  EXPECT_GT(fast, 25.f);
  EXPECT_GT(w.cars.car->position().z - start.z, 15.f) << "forward is +Z";
  EXPECT_NEAR(DeltaAngle(0.f, w.Heading()), 0.f, 2.f) << "straight on";

  w.input->KeyDown("Left");
  w.Run(1.5);
  // Heading is 90 along +X, so a left turn from +Z takes it below 0. The arguments are swapped
  // against the check above to make that positive: at a heading of -20 the difference to 0 is +20.
  // Up is still held, so the car turns under power.
  EXPECT_GT(DeltaAngle(w.Heading(), 0.f), 15.f) << "the left arrow turns the car left";
  w.input->KeyUp("Left");
  w.input->KeyUp("Up");

  w.input->KeyDown("Space");
  // The cap of 600 frames (10 s) ends the loop if the car never slows down; the count then fails
  // the 300-frame check instead of hanging the test.
  int frames = 0;
  while (w.cars.controller->speedKmh() > 1.f && frames < 600) {
    w.engine.Frame(kFrame);
    ++frames;
  }
  EXPECT_LT(frames, 300) << "space brakes the car to a stop within 5 s";
  w.input->KeyUp("Space");
  w.Run(1.0);
  EXPECT_NEAR(w.cars.controller->speedKmh(), 0.f, 1.f) << "released, it does not creep";
}

TEST(DrivingTest, ThePlayerBodyEntersVolumesAndTouchesWhatItHits) {
  // The scene callback fills both pointers while the CarsWorld constructor loads the road, so they
  // are set by the time w exists.
  TagLog* finish = nullptr;
  TagLog* crate = nullptr;
  CarsWorld w(0, {}, [&](Scene& s) {
    SceneObject& volume = s.CreateObject("Finish");
    volume.SetPosition({0.f, 1.f, 20.f});
    volume.Add<BoxCollider>(Vec3(8.f, 2.f, 2.f)).SetTrigger(true);
    finish = &volume.Add<TagLog>();
    SceneObject& box = s.CreateObject("Crate");
    box.SetPosition({0.f, 0.5f, 40.f});
    box.Add<BoxCollider>(Vec3(2.f, 1.f, 1.f));
    box.Add<Rigidbody>(50.f);
    crate = &box.Add<TagLog>();
  });
  // This world has no input system: the throttle is set on the controller itself, once, and has to
  // stay open for the whole run.
  w.cars.controller->controls.throttle = 1.f;
  auto hit = [&] {
    return std::find(crate->touched.begin(), crate->touched.end(), "Player") !=
           crate->touched.end();
  };
  for (int i = 0; i < 600 && !hit(); ++i) w.engine.Frame(kFrame);
  ASSERT_FALSE(finish->entered.empty()) << "the car drove through the finish";
  EXPECT_EQ(finish->entered.front(), "Player");
  EXPECT_TRUE(hit()) << "the car hit the crate";
}

TEST(DrivingTest, RunningIntoAPersonReachesTheCollisionReaction) {
  CarsWorld w(0, {}, [](Scene& s) {
    // A person with no suspect logic: the reaction says so by the root's name.
    SceneObject& walker = s.CreateObject("Walker");
    walker.SetPosition({0.f, 0.9f, 15.f});
    // The collider, body and tag are on this child while the name expected in the log is the
    // root's, so the reaction has to climb from what was hit to the top of its hierarchy.
    SceneObject& hips = s.CreateObject("Hips", &walker);
    hips.SetTag("People");
    hips.Add<BoxCollider>(Vec3(0.5f, 1.8f, 0.4f));
    hips.Add<Rigidbody>(70.f);
  });
  LogCapture logs;
  w.cars.controller->controls.throttle = 1.f;
  for (int i = 0; i < 400 && !logs.Contains("NPC'de 'KarakterHareket' scripti YOK! ROOT: Walker");
       ++i)
    w.engine.Frame(kFrame);
  EXPECT_TRUE(logs.Contains("NPC'ye çarpıldı, Ragdoll açılacak: Hips"));
  EXPECT_TRUE(logs.Contains("NPC'de 'KarakterHareket' scripti YOK! ROOT: Walker"));
}

// Each lamp clip lights its lamps in turn while playing and rests dark when rewound.
TEST(DrivingTest, LampClipsBlinkWhilePlayingAndRestDarkWhenRewound) {
  struct Case {
    const char* tag;
    const char* clip;
    std::vector<const char*> lamps;
  };
  // Both indicators use the same clip and a lamp of the same name. The lamps are looked up below
  // each tagged object, so the two do not clash.
  const Case cases[] = {{"AracSiren", "CarSiren", {"RedOn", "BlueOn"}},
                        {"AracLamp", "CarLamp", {"Left", "Right"}},
                        {"AracSinyalSol", "CarArrowLight", {"Arrow"}},
                        {"AracSinyalSol2", "CarArrowLight", {"Arrow"}}};
  CarsWorld w(3, {.animation = true});
  w.Run(0.1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    SceneObject* o = w.engine.FindWithTag(c.tag);
    ASSERT_NE(o, nullptr);
    Animation* a = o->Get<Animation>();
    for (const char* l : c.lamps)
      EXPECT_FALSE(o->FindChild(l)->activeSelf()) << l << " is dark before the first press";
    ASSERT_TRUE(a->Play(c.clip));
    std::vector<int> litFrames(c.lamps.size(), 0);
    for (int f = 0; f < 120; ++f) {
      w.engine.Frame(kFrame);
      int lit = 0;
      for (std::size_t i = 0; i < c.lamps.size(); ++i) {
        const bool on = o->FindChild(c.lamps[i])->activeSelf();
        litFrames[i] += on;
        lit += on;
      }
      EXPECT_LE(lit, 1) << "one lamp at a time";
    }
    for (std::size_t i = 0; i < c.lamps.size(); ++i) {
      // Out of 120 frames (2 s) a lamp that never lights counts 0 and one that is stuck on counts
      // 120; both fall outside these limits.
      EXPECT_GT(litFrames[i], 20) << c.lamps[i] << " lights";
      EXPECT_LT(litFrames[i], 100) << c.lamps[i] << " blinks";
    }
    a->Rewind(c.clip);
    w.Run(0.5);
    for (const char* l : c.lamps) EXPECT_FALSE(o->FindChild(l)->activeSelf()) << l << " rests dark";
  }
}

TEST(DrivingTest, TheExteriorIndicatorsBlinkByThemselvesWhileSwitchedOn) {
  CarsWorld w(0, {.animation = true});
  SceneObject* left = w.cars.car->FindChild("Chassis/Lights/SinyalSol");
  // Off for six frames and on again, so that the count below starts from a fresh switch-on.
  left->SetActive(false);
  w.Run(0.1);
  left->SetActive(true);
  int lit = 0, changes = 0;
  bool was = left->FindChild("Front")->activeSelf();
  for (int f = 0; f < 144; ++f) {  // three blinks
    w.engine.Frame(kFrame);
    const bool on = left->FindChild("Front")->activeSelf();
    EXPECT_EQ(on, left->FindChild("Rear")->activeSelf()) << "front and rear together";
    lit += on;
    changes += on != was;
    was = on;
  }
  // At 75 a minute a blink takes 0.8 s, or 48 frames, so 144 frames hold three: 6 changes, one of
  // which may fall outside the window, and 3 x 24 = 72 lit frames.
  EXPECT_GE(changes, 5) << "75 blinks a minute";
  EXPECT_NEAR(lit, 72, 3) << "lit half the time";
}

TEST(DrivingTest, TheMotorbikeStandsWhereItIsPutOnAKinematicBody) {
  SceneObject* motor = nullptr;
  CarsWorld w(0, {}, [&](Scene& s) {
    motor = &BuildPoliceMotorbike(s, nullptr, {10.f, 0.f, 5.f}, 90.f);
  });
  w.Run(1.0);
  ASSERT_EQ(w.engine.Find("motor"), motor);
  const Rigidbody* body = motor->Get<Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(body->isKinematic());
  EXPECT_NEAR(glm::length(motor->position() - Vec3(10.f, 0.f, 5.f)), 0.f, 1e-4f);
  EXPECT_NEAR(Yaw(motor->forward()), 90.f, 0.01f);

  motor->SetPositionAndRotation({-20.f, 0.f, -30.f}, QuatIdentity());  // moved to a spawn point
  // The kinematic body has to follow the object to its new place; a body that kept the old pose
  // would pull it back during these 30 frames.
  w.Run(0.5);
  EXPECT_NEAR(glm::length(motor->position() - Vec3(-20.f, 0.f, -30.f)), 0.f, 1e-4f);
}

}  // namespace
}  // namespace pc
