// The officer on foot as the scene builds him: his parts and camera, walking with the
// keyboard on a real Bullet ground, and boarding and leaving the patrol car through the
// real switch, with his board volume, camera and listener.
#include "scenes/officer/Officer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/store/PersistentStore.hpp"
#include "engine/systems/InstallSystems.hpp"
#include "game/core/Keys.hpp"
#include "game/gameplay/action/KarakterTrigger.hpp"
#include "scenes/cars/CarLook.hpp"

namespace pc {
namespace {

constexpr double kDt = 0.02;
// Height 0 is the top of the ground box: it is 1 m thick and centred at y = -0.5.
const Vec3 kStart{5.f, 0.f, 5.f};

// Member order matters here. The store comes before the engine, which is given a pointer to it,
// and the systems come after the engine, so destruction runs systems, engine, store.
struct OfficerTest : ::testing::Test {
  MemoryStore store;
  // The fixed step equals kDt, so a frame of Run advances physics by one step.
  Engine engine{EngineConfig{.seed = 3, .fixedDeltaTime = 0.02f}};
  // Physics, input and silent audio, from the one installer.
  EngineSystemSet systems =
      InstallEngineSystems(engine, {.systems = kPhysicsSystem | kInputSystem | kAudioSystem});
  PhysicsWorld& world = *systems.physics;
  // A reference to the set's own pointer, not a second owner: resetting it through this name
  // empties the slot in `systems`.
  std::unique_ptr<AudioSystem>& audio = systems.audio;
  std::unique_ptr<InputSystem>& input = systems.input;
  OfficerHandles officer;

  OfficerTest() {
    engine.SetStore(&store);
    // Stored before the scene is loaded, so code that reads the mode while the scene starts
    // already finds open world.
    store.SetInt(keys::kStartGO, keys::kModeOpenWorld);
    engine.RegisterScene("Street", [this](Scene& s) {
      SceneObject& ground = s.CreateObject("Ground");
      ground.SetPosition({0.f, -0.5f, 0.f});
      ground.Add<BoxCollider>(Vec3(200.f, 1.f, 200.f));
      officer = BuildOfficer(s, kStart, AngleAxis(90.f, Up()));  // facing +X
    });
    engine.LoadScene("Street");
    engine.Frame(kDt);
  }
  // The body runs before any member is destroyed, so input goes and the physics world is
  // uninstalled while the engine is still whole.
  ~OfficerTest() override {
    input.reset();
    world.Uninstall();
  }
  // Adding 0.5 rounds to the nearest frame, because the cast alone cuts off the fraction: 0.1 s
  // gives 5 frames even if the division lands just under 5.
  void Run(double seconds) { engine.RunFrames(static_cast<int>(seconds / kDt + 0.5), kDt); }
  Vec3 Feet() const { return officer.root->position(); }
};

TEST_F(OfficerTest, IsBuiltAsKarakterWithHisCameraAndListener) {
  SceneObject* karakter = engine.Find("Karakter");
  ASSERT_NE(karakter, nullptr);
  EXPECT_EQ(karakter, officer.root.get());
  EXPECT_EQ(karakter->tag(), "Oyuncu");
  EXPECT_NE(karakter->Get<WalkingCharacter>(), nullptr);
  EXPECT_NE(karakter->Get<CapsuleCollider>(), nullptr);
  EXPECT_NEAR(glm::length(karakter->position() - kStart), 0.f, 0.01f);
  EXPECT_NEAR(officer.walker->heading(), 90.f, 0.5f);

  SceneObject* rig = engine.Find("KarakterCamera");
  ASSERT_NE(rig, nullptr);
  EXPECT_EQ(rig, officer.camera.get());
  EXPECT_EQ(rig->parent(), nullptr) << "a whole object of its own, switched on and off as one";
  EXPECT_NE(rig->Get<Camera>(), nullptr);
  ASSERT_TRUE(officer.listener);
  EXPECT_EQ(&officer.listener->object(), rig);
  EXPECT_TRUE(officer.listener->isCurrent());
  EXPECT_EQ(officer.follow->target.get(), karakter);
  // Behind him (he faces +X), above, looking at him.
  EXPECT_NEAR(rig->position().x, kStart.x - officer.follow->distance, 0.01f);
  EXPECT_NEAR(rig->position().z, kStart.z, 0.01f);
  EXPECT_GT(rig->position().y, 3.f);
  // The dot product of two unit vectors is the cosine of the angle between them, so above 0.7
  // means within about 45 degrees of +X. That leaves room for the downward tilt.
  EXPECT_GT(glm::dot(rig->forward(), Right()), 0.7f);
}

TEST_F(OfficerTest, LooksLikeAUniformedOfficer) {
  for (const char* part : {"Model/Torso", "Model/Head", "Model/Cap", "Model/CapPeak", "Model/Badge",
                           "Model/LeftArm/Sleeve", "Model/LeftArm/Hand", "Model/RightLeg/Trouser",
                           "Model/RightLeg/Shoe"}) {
    SceneObject* o = officer.root->FindChild(part);
    ASSERT_NE(o, nullptr) << part;
    EXPECT_NE(o->Get<MeshRenderer>(), nullptr) << part;
    EXPECT_EQ(o->Get<Collider>(), nullptr) << part << " is only a look";
  }
  const Color shirt = officer.root->FindChild("Model/Torso")->Get<MeshRenderer>()->material->color;
  const Color skin = officer.root->FindChild("Model/Head")->Get<MeshRenderer>()->material->color;
  // Two bounds make the colour: blue more than twice the red, and, on the next line, blue below
  // half brightness.
  EXPECT_GT(shirt.b, shirt.r * 2.f) << "dark blue";
  EXPECT_LT(shirt.b, 0.5f);
  EXPECT_GT(skin.r, skin.b) << "skin-coloured";
  const SceneObject* cap = officer.root->FindChild("Model/Cap");
  // This is a world height, which equals the height above his feet because he stands at y = 0.
  EXPECT_GT(cap->position().y, 1.7f) << "the cap sits on his head";
}

// The patrol car's driver and the officer on foot both ask for "officer-skin", each in his
// own colour; the one built second must not be given the first one's.
TEST(OfficerLookTest, HisSkinIsHisOwnThoughTheCarsDriverWasDressedFirst) {
  Engine engine;
  EngineSystemSet systems = InstallEngineSystems(engine, {.systems = kPhysicsSystem});
  PhysicsWorld& world = *systems.physics;
  SceneObject* car = nullptr;
  OfficerHandles walking;
  engine.RegisterScene("Street", [&](Scene& s) {
    car = &s.CreateObject("PoliceCar1");
    cars::BuildInterior(s, *car, cars::CarShape::From({1.85f, 1.5f, 4.6f}));
    walking = BuildOfficer(s, kStart, Quat(1.f, 0.f, 0.f, 0.f));
  });
  engine.LoadScene("Street");
  engine.Frame(kDt);
  const SceneObject* driverHead = car->FindChild("polisIc/Head");
  ASSERT_NE(driverHead, nullptr);
  const MaterialPtr& driver = driverHead->Get<MeshRenderer>()->material;
  const MaterialPtr& officer = walking.root->FindChild("Model/Head")->Get<MeshRenderer>()->material;
  // Compares the material pointers, while the next check compares colours. Both are needed, since
  // two separate materials could still hold the same colour.
  EXPECT_NE(driver, officer);
  EXPECT_NE(driver->color, officer->color) << "two skins asked for, two skins given";
  EXPECT_EQ(officer, walking.root->FindChild("Model/Neck")->Get<MeshRenderer>()->material)
      << "one colour asked for twice is one shared material";
  // No fixture destructor does this here, so the world is uninstalled by hand while the engine and
  // the systems still exist.
  world.Uninstall();
}

TEST_F(OfficerTest, WalksWithTheKeyboardAwayFromTheCameraAndSwingsHisLegs) {
  // Lets him settle on the ground before the key goes down.
  Run(0.5);
  EXPECT_NEAR(Feet().y, 0.f, 0.02f) << "stands on the ground";
  input->KeyDown("W");
  Run(1.0);
  // Sampled halfway through the walk with W still held, since by the end of the test he has been
  // given time to stop.
  const float legSwing =
      Angle(officer.root->FindChild("Model/LeftLeg")->localRotation(), QuatIdentity());
  Run(1.0);
  input->KeyUp("W");
  Run(0.5);
  // W was held for two runs of 1 s, hence twice the walking speed. The 0.4 m tolerance leaves room
  // for starting and stopping.
  EXPECT_NEAR(Feet().x - kStart.x, 2.f * officer.walker->settings.walkSpeed, 0.4f);
  EXPECT_NEAR(Feet().z, kStart.z, 0.01f);
  EXPECT_GT(legSwing, 1.f);
  EXPECT_NEAR(officer.camera->position().x, Feet().x - officer.follow->distance, 0.05f);
}

// The patrol car's switch with the officer as its on-foot state: the switch sits on the
// officer, whose volume shows the board button when the car's "Player" body is beside him.
struct OfficerCarSwitchTest : OfficerTest {
  // The base constructor has already loaded the street and built the officer when these members
  // are created.
  SceneObject& carBody = engine.CreateObject("Body");
  SceneObject& carEars = engine.CreateObject("CarCamera");
  SceneObject& button = engine.CreateObject("BoardButton");
  SceneObject& exit = engine.CreateObject("Exit");
  AudioListener& carListener = carEars.Add<AudioListener>();
  KarakterTrigger* kt = nullptr;

  OfficerCarSwitchTest() {
    carBody.SetTag("Player");
    // About 35 m from the officer at (5, 5), so the board button starts hidden.
    carBody.SetPosition({30.f, 0.8f, 30.f});
    carBody.Add<BoxCollider>(Vec3(1.8f, 1.2f, 4.2f));
    // Kinematic, so the body stays where the test puts it instead of falling or being pushed.
    carBody.Add<Rigidbody>(1400.f).SetKinematic(true);
    carListener.SetEnabled(false);
    button.SetActive(false);
    carEars.SetActive(false);
    exit.SetTag("Teleport");
    // A half turn about the up axis faces -Z, which the heading, camera and walking checks after
    // leaving rely on.
    exit.SetPositionAndRotation({-10.f, 0.f, -3.f}, AngleAxis(180.f, Up()));
    officer.listener->SetEnabled(false);  // hand the ears back to him: the last enabled is heard
    officer.listener->SetEnabled(true);

    // The switch sits on the object it turns off. That object is only deactivated, not destroyed,
    // so `kt` can still be called to bring him back.
    kt = &officer.root->Add<KarakterTrigger>();
    kt->karakter = officer.root;
    kt->hedefObje = &button;
    kt->aktifEdilecekNesneler = {&carEars};
    // Both go inactive on boarding and active again on leaving.
    kt->pasifEdilecekNesneler = {officer.root, officer.camera};
    kt->karakterListener = officer.listener;
    kt->rccListener = &carListener;
    Run(0.1);
  }
};

TEST_F(OfficerCarSwitchTest, BoardsTheCarStandingBesideItAndLeavesAtTheExitPoint) {
  EXPECT_FALSE(button.activeSelf());
  // The body is 4.2 m long, so its near end is at z = 5 + 3 - 2.1 = 5.9, 0.9 m from him.
  carBody.SetPosition(kStart + Vec3(0.f, 0.8f, 3.f));  // parked beside him
  Run(0.1);
  EXPECT_TRUE(button.activeSelf()) << "the car's body is inside his board volume";
  carBody.SetPosition({30.f, 0.8f, 30.f});
  Run(0.1);
  EXPECT_FALSE(button.activeSelf()) << "and drives off";

  carBody.SetPosition(kStart + Vec3(0.f, 0.8f, 3.f));
  Run(0.1);
  kt->DurumDegistir();
  EXPECT_FALSE(officer.root->activeSelf());
  EXPECT_FALSE(officer.camera->activeSelf());
  EXPECT_TRUE(carListener.isCurrent());
  input->KeyDown("W");  // driving keys while in the car move no officer
  Run(1.0);
  // Released before he gets out, otherwise he would walk off the exit point and miss the 1 cm
  // position checks.
  input->KeyUp("W");

  // Drive to the exit point and get out there.
  carBody.SetPosition(exit.position() + Vec3(2.f, 0.8f, 0.f));
  Run(0.1);
  kt->ArabadanIn();
  Run(0.5);
  EXPECT_TRUE(officer.root->activeSelf());
  EXPECT_TRUE(officer.camera->activeSelf());
  EXPECT_TRUE(officer.listener->isCurrent());
  EXPECT_NEAR(Feet().x, -10.f, 0.01f);
  EXPECT_NEAR(Feet().z, -3.f, 0.01f);
  EXPECT_NEAR(Feet().y, 0.f, 0.02f);
  EXPECT_NEAR(officer.walker->heading(), 180.f, 0.5f) << "facing the exit point's way";
  // He faces -Z, so behind him is +Z and the distance is added. In the first test he faced +X and
  // it was subtracted from x.
  EXPECT_NEAR(officer.camera->position().z, -3.f + officer.follow->distance, 0.01f)
      << "behind him at once";
  EXPECT_TRUE(button.activeSelf()) << "he is beside the car again";

  input->KeyDown("W");
  Run(1.0);
  // From z = -3 this asks for more than 1.5 m in one second, towards -Z.
  EXPECT_LT(Feet().z, -4.5f) << "walks on, away from the camera";
}

}  // namespace
}  // namespace pc
