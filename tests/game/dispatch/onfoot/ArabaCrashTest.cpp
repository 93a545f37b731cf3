// The patrol car's collision reaction, through real Bullet contacts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/dispatch/onfoot/OnFootTestWorld.hpp"

namespace pc {
namespace {

using test::Bone;
using test::LinesWith;
using test::OnFootWorld;

// Sends moving bodies into ragdolls and boxes through real contacts, then reads the result from
// the captured log, the ragdoll flag and the coin balance. One test fires a small probe at each
// bone in turn, one drives a car at people whose root has no suspect component, and one drives it
// at boxes with other tags. Every round shares its test's world, so it clears the log first, and
// at the end destroys its objects and steps one frame.
class ContactCounter final : public Component {
 public:
  PC_COMPONENT(ContactCounter)
  int contacts = 0;
  void OnContact(const ContactEvent&) override { ++contacts; }
};

// The collision reaction's own lines, in order.
std::vector<LogLine> Reaction(const LogCapture& logs) {
  std::vector<LogLine> out;
  // A search from position 0 that must match at 0 is a prefix test, so a line that mentions NPC
  // further on is left out.
  for (const LogLine& l : logs.lines())
    if (l.text.rfind("NPC", 0) == 0) out.push_back(l);
  return out;
}

// A small, heavy probe with the reaction, fired along -Z at a point.
SceneObject& Probe(Engine& engine, const Vec3& aimAt) {
  SceneObject& p = engine.CreateObject("Probe");
  // The probe starts 0.6 m out and covers 4 * 0.02 = 0.08 m a frame, so it reaches the aim point
  // in about eight frames.
  p.SetPosition(aimAt + Vec3(0.f, 0.f, 0.6f));
  auto& body = p.Add<Rigidbody>(50.f);
  body.SetUseGravity(false);
  p.Add<SphereCollider>(0.04f);
  p.Add<ArabaCrash>();
  body.SetVelocity({0.f, 0.f, -4.f});
  return p;
}

TEST_F(OnFootWorld, AHitOnAnyBoneFindsTheSuspectOnTheRoot) {
  for (const char* boneName : kRagdollBoneNames) {
    SCOPED_TRACE(boneName);
    logs.Clear();
    KarakterHareket& k = Suspect({0.f, 0.f, 0.f});
    // Ten frames carry the suspect past its warm-up, so the bone is back in its held pose when its
    // centre is read.
    Step(10);
    SceneObject* bone = Bone(k.object(), boneName);
    ASSERT_NE(bone, nullptr);
    const Vec3 centre = bone->TransformPoint(bone->Get<CapsuleCollider>()->center());
    SceneObject& probe = Probe(engine, centre);
    for (int f = 0; f < 25 && !k.isRagdoll(); ++f) Step(1);
    const std::vector<LogLine> lines = Reaction(logs);
    // Later contacts may log more lines, hence a minimum; the assertion also guards the two
    // indexed reads below.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].level, LogLevel::Info);
    EXPECT_EQ(lines[0].text, std::string("NPC'ye çarpıldı, Ragdoll açılacak: ") + boneName);
    EXPECT_EQ(lines[1].level, LogLevel::Info);
    EXPECT_EQ(lines[1].text, "NPC Ragdoll aktif ediliyor...");
    EXPECT_TRUE(k.isRagdoll());
    EXPECT_EQ(LinesWith(logs, "scripti YOK"), 0u);
    engine.Destroy(&k.object());
    engine.Destroy(&probe);
    Step(1);
  }
}

TEST_F(OnFootWorld, APersonWithoutTheSuspectComponentOnItsRootLogsTheRootAndStaysPut) {
  struct Case {
    const char* root;    // the topmost object of the hit person's hierarchy
    bool suspectInside;  // a KarakterHareket sits below the root, not on it
  };
  for (const Case c : {Case{"Yaya", false}, Case{"Suspects", true}}) {
    SCOPED_TRACE(c.root);
    logs.Clear();
    store.SetInt("coin", 0);
    SceneObject& root = engine.CreateObject(c.root);
    root.SetPosition({0.f, 0.f, 0.f});
    SceneObject* person = &root;
    if (c.suspectInside) {
      person = &engine.CreateObject("Suspect", &root);
      person->Add<KarakterHareket>();
    }
    const auto bodies = BuildRagdoll(*person);
    Step(10);
    SceneObject& car = Car({0.f, 1.f, 4.f}, {0.f, 0.f, -8.f});
    Step(40);

    EXPECT_GE(LinesWith(logs, "NPC'ye çarpıldı, Ragdoll açılacak: "), 1u);
    // One error per hit line, naming the topmost object: in the second case that is "Suspects",
    // although the component sits on its child.
    EXPECT_EQ(logs.Count(std::string("NPC'de 'KarakterHareket' scripti YOK! ROOT: ") + c.root),
              LinesWith(logs, "NPC'ye çarpıldı"));
    for (const LogLine& l : logs.lines())
      if (l.text.find("scripti YOK") != std::string::npos) {
        EXPECT_EQ(l.level, LogLevel::Error);
      }
    EXPECT_EQ(LinesWith(logs, "NPC Ragdoll aktif ediliyor..."), 0u);
    for (Rigidbody* b : bodies) EXPECT_TRUE(b->isKinematic()) << "no ragdoll";
    if (auto* k = person->Get<KarakterHareket>()) {
      EXPECT_FALSE(k->isRagdoll());
    }
    // An arrest pays 3 s after the ragdoll, so a balance still at 0 after 3.5 s shows that none
    // began.
    Seconds(3.5f);
    EXPECT_EQ(store.GetInt("coin"), 0);
    engine.Destroy(&root);
    engine.Destroy(&car);
    Step(1);
  }
}

TEST_F(OnFootWorld, ContactsWithAnythingNotTaggedPeopleLogNothing) {
  for (const char* tag : {"", "Player", "people", "BotCar", "Target"}) {
    SCOPED_TRACE(tag);
    logs.Clear();
    SceneObject& box = engine.CreateObject("Obstacle");
    box.SetTag(tag);
    box.SetPosition({0.f, 1.f, 0.f});
    // Kinematic, so the box stays at the car's height instead of dropping to the slab.
    box.Add<Rigidbody>(100.f).SetKinematic(true);
    box.Add<BoxCollider>(Vec3(1.f));
    auto& counter = box.Add<ContactCounter>();
    SceneObject& car = Car({0.f, 1.f, 4.f}, {0.f, 0.f, -8.f});
    Step(40);
    // Without a proven contact, the empty log below would also pass for a car that missed.
    EXPECT_GE(counter.contacts, 1) << "the car did touch it";
    EXPECT_EQ(LinesWith(logs, "NPC"), 0u);
    engine.Destroy(&box);
    engine.Destroy(&car);
    Step(1);
  }
}

}  // namespace
}  // namespace pc
