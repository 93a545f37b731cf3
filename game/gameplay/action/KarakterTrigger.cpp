/*
 * Switches the player between being on foot and in the car. DurumDegistir boards and ArabadanIn
 * leaves; both set the listeners, the two object lists, the interior and the city sound to
 * opposite values, so an item added to one belongs in the other too. The trigger events only show
 * or hide hedefObje. OnStart applies the opening state unless a switch came first, which switched_
 * records.
 */
#include "game/gameplay/action/KarakterTrigger.hpp"

#include "engine/core/Engine.hpp"
#include "engine/store/PersistentStore.hpp"
#include "game/core/Keys.hpp"
#include "game/core/Tags.hpp"

namespace pc {
namespace {

void Show(const Ref<SceneObject>& o, bool on) {
  if (o) o->SetActive(on);
}

template <class C>
void Enable(const Ref<C>& c, bool on) {
  if (c) c->SetEnabled(on);
}

void ShowAll(const std::vector<Ref<SceneObject>>& list, bool on) {
  for (const Ref<SceneObject>& o : list) Show(o, on);  // empty entries are skipped
}

void PlayFade(const Ref<Animation>& fade) {
  if (fade) fade->Play("BlackScreen");
}

void PlaySound(const Ref<AudioSource>& s) {
  if (s) s->Play();
}

}  // namespace

KarakterTrigger::KarakterTrigger() {
  Handler("DurumDegistir", [this] { DurumDegistir(); });
  Handler("ArabadanIn", [this] { ArabadanIn(); });
}

// Called by OnStart and by both switches, since either switch may run before the start. The flag
// is set even when nothing is found, so a failed lookup is not repeated.
void KarakterTrigger::FindInterior() {
  if (interiorLookedUp_) return;
  interiorLookedUp_ = true;
  polisIcObje = engine().FindWithTag(interiorTag);
}

void KarakterTrigger::OnStart() {
  Show(RCCCamera, false);
  FindInterior();
  // The component's object may stay hidden past the scene's start (in parking mode it sits
  // on the officer, who appears only on leaving the car): a switch made before this start
  // stands, and the start state, which is the scene's first one, is not applied over it.
  if (switched_) return;
  const PersistentStore* store = engine().store();
  // Starting aboard leaves the object lists, fade and sounds alone.
  if (parkingStartsAboard && store && store->GetInt(keys::kStartGO) == keys::kModeParking) {
    Enable(karakterListener, false);
    Enable(rccListener, true);
    Show(polisIcObje, true);
    inCar_ = true;
  } else {
    Show(polisIcObje, false);
  }
}

// When hedefArac is set, the other object must be that one and still carry the tag. An empty
// hedefObje also gives false, which is why the enter and exit handlers use it unchecked.
bool KarakterTrigger::IsTarget(const TriggerEvent& e) const {
  const SceneObject* other = e.other.get();
  if (hedefArac && other != hedefArac.get()) return false;
  return other && other->CompareTag(hedefTag_) && hedefObje;
}

void KarakterTrigger::OnTriggerEnter(const TriggerEvent& e) {
  if (IsTarget(e)) hedefObje->SetActive(true);
}

void KarakterTrigger::OnTriggerExit(const TriggerEvent& e) {
  if (IsTarget(e)) hedefObje->SetActive(false);
}

void KarakterTrigger::DurumDegistir() {
  FindInterior();
  switched_ = true;
  Enable(karakterListener, false);
  Enable(rccListener, true);
  PlayFade(blackScreen);
  PlaySound(carOpen);
  ShowAll(aktifEdilecekNesneler, true);
  ShowAll(pasifEdilecekNesneler, false);
  Show(polisIcObje, true);
  Show(hedefObje, false);
  Enable(citySound, false);
  inCar_ = true;
}

void KarakterTrigger::ArabadanIn() {
  FindInterior();
  switched_ = true;
  Enable(karakterListener, true);
  Enable(rccListener, false);
  PlayFade(blackScreen);
  PlaySound(carOpen2);
  // Looked up on each exit, so the spot is wherever the tagged object stands now; without one the
  // officer keeps the old position. The move precedes the list changes, so whatever they show
  // appears with the officer already in place.
  Teleport = engine().FindWithTag(teleportTag);
  if (Teleport && karakter)
    karakter->SetPositionAndRotation(Teleport->position(), Teleport->rotation());
  ShowAll(aktifEdilecekNesneler, false);
  ShowAll(pasifEdilecekNesneler, true);
  Show(polisIcObje, false);
  Enable(citySound, true);
  inCar_ = false;
}

void KarakterTrigger::Inspect(Inspection& out) const {
  out.Add("inCar", inCar_);
  out.Add("boardButton", hedefObje && hedefObje->activeSelf());
}

}  // namespace pc
