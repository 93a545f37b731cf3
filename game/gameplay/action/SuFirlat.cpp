/*
 * Counts water contacts against four burning spots and removes each spot once its health is used
 * up. A contact event lowers the health, a spot at 0 starts its put-out sequence, and the end of
 * that sequence asks FinishCheck whether the mission can move on. The spots share one code path
 * through the table `kSpots`, whose index `k` is passed from method to method.
 */
#include "game/gameplay/action/SuFirlat.hpp"

#include <array>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "game/core/Tags.hpp"

namespace pc {
namespace {

// Where one spot's tags and fields are; the four spots differ only in these.
struct SpotSlots {
  const char* rootTag;
  const char* flameTag;
  const char* smokeTag;
  const char* hitTag;
  // These are pointers to members, not to objects: `this->*s.health` picks the field of the
  // instance at hand, so one constant table serves any SuFirlat.
  float SuFirlat::*health;
  Ref<SceneObject> SuFirlat::*root;
  Ref<SceneObject> SuFirlat::*flameObject;
  Ref<ParticleSystem> SuFirlat::*flame;
  Ref<SceneObject> SuFirlat::*smokeObject;
  Ref<ParticleSystem> SuFirlat::*smoke;
};

const std::array<SpotSlots, 4> kSpots{{
    {tags::kFireRoots[0], tags::kFireFlames[0], tags::kFireSmokes[0], tags::kFireHits[0],
     &SuFirlat::FireHP, &SuFirlat::FireGenel1, &SuFirlat::FireOwn1, &SuFirlat::Fire,
     &SuFirlat::smoke, &SuFirlat::smokeP},
    {tags::kFireRoots[1], tags::kFireFlames[1], tags::kFireSmokes[1], tags::kFireHits[1],
     &SuFirlat::FireHP2, &SuFirlat::FireGenel2, &SuFirlat::FireOwn2, &SuFirlat::Fire2,
     &SuFirlat::smoke2, &SuFirlat::smokePv2},
    {tags::kFireRoots[2], tags::kFireFlames[2], tags::kFireSmokes[2], tags::kFireHits[2],
     &SuFirlat::FireHP3, &SuFirlat::FireGenel3, &SuFirlat::FireOwn3, &SuFirlat::Fire3,
     &SuFirlat::smoke3, &SuFirlat::smokePv3},
    {tags::kFireRoots[3], tags::kFireFlames[3], tags::kFireSmokes[3], tags::kFireHits[3],
     &SuFirlat::FireHP4, &SuFirlat::FireGenel4, &SuFirlat::FireOwn4, &SuFirlat::Fire4,
     &SuFirlat::smoke4, &SuFirlat::smokePv4},
}};

// Health every spot starts the mission with, in water contacts.
constexpr float kSpotHealth = 130.f;
// Seconds between a spot going out and its removal: the last particles drift away.
constexpr float kPutOutSeconds = 3.f;

void SetActive(const Ref<SceneObject>& o, bool on) {
  if (o) o->SetActive(on);
}

}  // namespace

SuFirlat::SuFirlat() {
  Handler("FinishCheck", [this] { FinishCheck(); });
}

void SuFirlat::OnStart() {
  for (const SpotSlots& s : kSpots) this->*s.health = kSpotHealth;
  for (const SpotSlots& s : kSpots) {
    this->*s.root = engine().FindWithTag(s.rootTag);
    SceneObject* flameObject = engine().FindWithTag(s.flameTag);
    this->*s.flameObject = flameObject;
    if (flameObject) this->*s.flame = flameObject->Get<ParticleSystem>();
    SceneObject* smokeObject = engine().FindWithTag(s.smokeTag);
    this->*s.smokeObject = smokeObject;
    if (smokeObject) this->*s.smoke = smokeObject->Get<ParticleSystem>();
  }
}

// One event per object hit per particle step; it takes one point, however many particles
// of that step hit.
void SuFirlat::OnParticleContact(const ParticleContactEvent& e) {
  SceneObject* hit = e.other.get();
  for (int k = 0; k < static_cast<int>(kSpots.size()); ++k) {
    const SpotSlots& s = kSpots[static_cast<std::size_t>(k)];
    float& health = this->*s.health;
    // The hit counts only for the spot whose tag matches, but the check below runs for each spot
    // on every event. From 130, the 130th matching contact brings the health to 0 and starts the
    // put-out.
    if (hit && hit->CompareTag(s.hitTag)) health -= 1.f;
    if (health <= 0.f) {
      // Held at 0, so further hits do not drive the health negative and each one meets the same
      // condition.
      health = 0.f;
      StartPutOut(k);
    }
  }
}

void SuFirlat::StartPutOut(int k) {
  switch (k) {
    case 0: StartSequence(Example()); break;
    case 1: StartSequence(Example2()); break;
    case 2: StartSequence(Example3()); break;
    default: StartSequence(Example4()); break;
  }
}

// Not a coroutine itself: it hands back the sequence that PutOut creates, as do the three below.
Sequence SuFirlat::Example() {
  return PutOut(0);
}
Sequence SuFirlat::Example2() {
  return PutOut(1);
}
Sequence SuFirlat::Example3() {
  return PutOut(2);
}
Sequence SuFirlat::Example4() {
  return PutOut(3);
}

Sequence SuFirlat::PutOut(int k) {
  // The reference stays valid across the waits below because the table has static lifetime; `k` is
  // passed by value for the same reason.
  const SpotSlots& s = kSpots[static_cast<std::size_t>(k)];
  // The particles already in the air live out their lifetime.
  if (ParticleSystem* flame = (this->*s.flame).get()) flame->SetEmissionRate(0.f);
  if (ParticleSystem* smokeSystem = (this->*s.smoke).get()) smokeSystem->SetEmissionRate(0.f);
  co_await WaitSeconds{kPutOutSeconds};
  co_await NextFrame{};
  co_await NextFrame{};
  // The root is read again through its handle after the wait, as an earlier run of this sequence
  // may have removed it meanwhile.
  engine().Destroy((this->*s.root).get());
  // Can follow at once: SpotGone already counts a root whose removal is queued, so the last spot
  // to go passes the check here.
  FinishCheck();
}

bool SuFirlat::SpotGone(int k) const {
  const SceneObject* root = (this->*kSpots[static_cast<std::size_t>(k)].root).get();
  return root == nullptr || root->destroyQueued();
}

// Returns at the first spot still standing, so with several spots only the run that finds them all
// gone goes further. Later runs repeat the same steps.
void SuFirlat::FinishCheck() {
  for (int k = 0; k < static_cast<int>(kSpots.size()); ++k)
    if (!SpotGone(k)) return;
  if (OtoyolOk) {
    SetActive(FinishCollider, true);
    if (MissionFinish* finish = finishScript.get()) finish->GorevBitti();
    // The motorway level ends here, so the guidance back to the station is not shown.
    return;
  }
  SetActive(TargetHome, true);
  SetActive(BackStation, true);
  SetActive(FinishCollider, true);
  SetActive(DistancePanel, true);
  log::Info("Finish bitti");
}

void SuFirlat::Inspect(Inspection& out) const {
  int left = 0;
  for (int k = 0; k < static_cast<int>(kSpots.size()); ++k) {
    const SpotSlots& s = kSpots[static_cast<std::size_t>(k)];
    // The first name has no number and the others count from 2, matching the fields: k = 1 gives
    // "FireHP2".
    out.Add(k == 0 ? std::string("FireHP") : "FireHP" + std::to_string(k + 1),
            static_cast<double>(this->*s.health));
    left += SpotGone(k) ? 0 : 1;
  }
  out.Add("spotsLeft", static_cast<int64_t>(left));
  out.Add("OtoyolOk", OtoyolOk);
}

}  // namespace pc
