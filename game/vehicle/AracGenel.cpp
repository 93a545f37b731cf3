/*
 * Works the switches of a police car: sirens, radios, lamps, headlights and indicators. The
 * constructor registers the handlers by name, OnStart finds the car's parts and puts its lamps
 * out, and a toggle handler then flips a member flag and brings the icon tint, sound, clip and
 * scene object in line with it. The next press is judged by that flag, not by what the scene
 * shows, so state changed around the handlers would get out of step. The Telsiz radio differs: its
 * state comes from the persistent store, which other code may change too.
 */
#include "game/vehicle/AracGenel.hpp"

#include <string>

#include "engine/anim/Animation.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/store/PersistentStore.hpp"
#include "engine/ui/UiImage.hpp"
#include "game/core/CarCatalogue.hpp"
#include "game/core/Keys.hpp"
#include "game/core/PoliceRadio.hpp"
#include "game/core/Tags.hpp"

namespace pc {
namespace {

// Like the helpers below, does nothing on an empty reference, so a car or scene that lacks a part
// still gets the rest of a handler's work.
void Tint(const Ref<UiImage>& image, const Color& c) {
  if (UiImage* i = image.get()) i->SetColor(c);
}
void Colour(const Ref<MeshRenderer>& sprite, const Color& c) {
  if (MeshRenderer* r = sprite.get()) r->color = c;
}
void SetActive(const Ref<SceneObject>& o, bool on) {
  if (SceneObject* x = o.get()) x->SetActive(on);
}
void PlaySound(const Ref<AudioSource>& s) {
  if (AudioSource* a = s.get()) a->Play();
}
void StopSound(const Ref<AudioSource>& s) {
  if (AudioSource* a = s.get()) a->Stop();
}
void PlayClip(const Ref<Animation>& anim, const char* clip) {
  if (Animation* a = anim.get()) a->Play(clip);
}
// The object rests on the clip's first frame, where every lamp of the car's clips is dark.
void RewindClip(const Ref<Animation>& anim, const char* clip) {
  if (Animation* a = anim.get()) a->Rewind(clip);
}

// The first active object with the tag, and the animation player on it.
void FindPlayer(Engine& e, const char* tag, Ref<SceneObject>& object, Ref<Animation>& anim) {
  // With no tagged object both references are emptied; an object without an Animation keeps
  // `object` set and leaves `anim` empty.
  SceneObject* o = e.FindWithTag(tag);
  object = o;
  anim = o ? o->Get<Animation>() : nullptr;
}

}  // namespace

// The handlers capture `this`, so they are valid only as long as the component lives.
AracGenel::AracGenel() {
  Handler("Siren1", [this] { Siren1(); });
  Handler("Siren2", [this] { Siren2(); });
  Handler("Siren3", [this] { Siren3(); });
  Handler("Buzzer1", [this] { Buzzer1(); });
  Handler("Buzzer2ON", [this] { Buzzer2ON(); });
  Handler("Buzzer2OFF", [this] { Buzzer2OFF(); });
  Handler("Buzzer3ON", [this] { Buzzer3ON(); });
  Handler("Buzzer3OFF", [this] { Buzzer3OFF(); });
  Handler("Buzzer4ON", [this] { Buzzer4ON(); });
  Handler("Buzzer4OFF", [this] { Buzzer4OFF(); });
  Handler("Lights", [this] { Lights(); });
  Handler("Lamp", [this] { Lamp(); });
  Handler("Lamp2", [this] { Lamp2(); });
  Handler("SinyalSolON", [this] { SinyalSolON(); });
  Handler("SinyalSagON", [this] { SinyalSagON(); });
  Handler("Radio", [this] { Radio(); });
  Handler("Telsiz", [this] { Telsiz(); });
  Handler("TelsizGoster", [this] { TelsizGoster(); });
}

// `k` counts from 0 and the scene's cars from 1: index 0 binds the lamps under PoliceCar1. All
// five references are overwritten, so the caller checks the index first.
void AracGenel::BindCar(int k) {
  const std::string root = "Cars/test/PoliceCar" + std::to_string(k + 1) + "/Chassis/Lights/";
  Engine& e = engine();
  SinyalSol = e.Find(root + "SinyalSol");
  SinyalSag = e.Find(root + "SinyalSag");
  LambaRed = e.Find(root + "Lamps");
  Lamba2 = e.Find(root + "Lamps2");
  isiklar = e.Find(root + "Isiklar");
}

void AracGenel::OnStart() {
  Engine& e = engine();
  PersistentStore* store = e.store();
  // Without a store the index is -1, which fails the range test below and leaves the scene's
  // references; a store without the key gives car 0.
  const int car = store ? store->GetInt(keys::kWhichCar, 0) : -1;
  // Another index keeps the references the scene gave.
  if (car >= 0 && car < kCarCount) BindCar(car);

  // Every lamp dark until the player switches it on.
  for (const Ref<SceneObject>* o : {&LambaRed, &Lamba2, &SinyalSol, &SinyalSag})
    SetActive(*o, false);

  // Tag searches see active objects only: the spots under the headlight group are collected
  // before the group is switched off.
  spotlights.clear();
  // Only objects that carry a Light are kept. An empty list later tells Lights that this car has
  // no long range.
  for (SceneObject* o : e.FindAllWithTag(tags::kSpotlights))
    if (Light* l = o->Get<Light>()) spotlights.emplace_back(l);
  SetActive(isiklar, false);

  FindPlayer(e, tags::kAracSinyalSol, carSinyalSol, carSinyalSolAnim);
  FindPlayer(e, tags::kAracSinyalSol2, carSinyalSol2, carSinyalSolAnim2);
  FindPlayer(e, tags::kAracLamp, carLamp, carLampAnim);
  FindPlayer(e, tags::kAracSiren, carLamp2, carLampAnim2);
  SceneObject* far = e.FindWithTag(tags::kAracFar);
  carLights = far ? far->Get<MeshRenderer>() : nullptr;
  SceneObject* farUzun = e.FindWithTag(tags::kAracFarUzun);
  carLightsUzun = farUzun ? farUzun->Get<MeshRenderer>() : nullptr;

  telsizObj = e.Find(paths::kTelsizGarage);
  telsizSesi = telsizObj ? telsizObj->Get<AudioSource>() : nullptr;
  if (!store) return;
  // First run: the radio is stored as 1 and saved, so that the later read finds a value.
  if (!store->HasKey(keys::kTelsizDurum)) {
    store->SetInt(keys::kTelsizDurum, 1);
    store->Save();
  }
  // Comes last because it plays or stops the chatter on telsizSesi, which is looked up above.
  TelsizGoster();
}

// Shared on/off switch: `flag` is the state before the press and is turned over by reference.
// `lights` says whether the light bar's clip follows the sound.
void AracGenel::ToggleSiren(bool& flag, const Ref<UiImage>& button, const Ref<AudioSource>& sound,
                            bool lights) {
  if (!flag) {
    Tint(button, kOnTint);
    flag = true;
    if (lights) PlayClip(carLampAnim2, kSirenClip);
    PlaySound(sound);
  } else {
    Tint(button, kOffTint);
    flag = false;
    // One light clip for the three sirens: any siren switched off darkens the light bar.
    if (lights) RewindClip(carLampAnim2, kSirenClip);
    StopSound(sound);
  }
}

// The flag numbers run one ahead of the handler names here: Siren1 uses siren2, Siren2 uses siren3
// and Siren3 uses siren4. The plain `siren` belongs to Lamp.
void AracGenel::Siren1() {
  ToggleSiren(siren2, Siren1I, siren1Ses, true);
}
void AracGenel::Siren2() {
  ToggleSiren(siren3, Siren2I, siren2Ses, true);
}
void AracGenel::Siren3() {
  ToggleSiren(siren4, Siren3I, siren3Ses, true);
}
// Shares its flag, icon and sound with Siren2, so the two handlers act on one state; this one
// leaves the light clip alone.
void AracGenel::Buzzer1() {
  ToggleSiren(siren3, Siren2I, siren2Ses, false);
}
void AracGenel::Radio() {
  ToggleSiren(radioTelsiz, radioI, radioSes, false);
}

// The ON and OFF handlers of Buzzer2 to Buzzer4 only tint the button. They keep no flag, so
// repeating one changes nothing.
void AracGenel::Buzzer2ON() {
  Tint(Buzzer2, kOnTint);
}
void AracGenel::Buzzer2OFF() {
  Tint(Buzzer2, kOffTint);
}
void AracGenel::Buzzer3ON() {
  Tint(Buzzer3, kOnTint);
}
void AracGenel::Buzzer3OFF() {
  Tint(Buzzer3, kOffTint);
}
void AracGenel::Buzzer4ON() {
  Tint(Buzzer4, kOnTint);
}
void AracGenel::Buzzer4OFF() {
  Tint(Buzzer4, kOffTint);
}

// `siren` is the state of this lamp. The clip and the lamp object are switched together, and the
// click sounds on both on and off.
void AracGenel::Lamp() {
  if (AudioSource* c = Click.get()) c->Play();
  if (!siren) {
    Tint(LampI, kOnTint);
    siren = true;
    PlayClip(carLampAnim, kLampClip);
    SetActive(LambaRed, true);
  } else {
    Tint(LampI, kOffTint);
    siren = false;
    RewindClip(carLampAnim, kLampClip);
    SetActive(LambaRed, false);
  }
}

void AracGenel::Lamp2() {
  if (AudioSource* c = Click.get()) c->Play();
  // The tint is chosen from the old value and the object from the new one, so the flip has to stay
  // between these two lines.
  Tint(LampII, lampOK ? kOffTint : kOnTint);
  lampOK = !lampOK;
  SetActive(Lamba2, lampOK);
}

void AracGenel::Lights() {
  auto setSpots = [this](float range, float angle) {
    for (const Ref<Light>& r : spotlights)
      if (Light* l = r.get()) {
        l->range = range;
        l->spotAngle = angle;
      }
  };
  // lightState names what this press will do, not what is lit now: 0 switches to dipped, 1 to long
  // range, 2 to off.
  switch (lightState) {
    case 0:  // dipped: the mark keeps the colour it has
      if (UiImage* d = durum.get()) d->object().SetActive(true);
      Colour(carLights, kGreen);
      Colour(carLightsUzun, kDim);
      SetActive(isiklar, true);
      break;
    case 1:  // long range, only for a car with spots
      // Without spots this press changes nothing to see, yet the state still moves on, so the next
      // press switches the lights off.
      if (!spotlights.empty()) {
        setSpots(kLongRange, kLongAngle);
        if (UiImage* d = durum.get()) {
          d->object().SetActive(true);
          d->SetColor(kDurumLong);
        }
        Colour(carLightsUzun, kBlue);
        Colour(carLights, kGreen);
      }
      break;
    default:  // off
      if (!spotlights.empty()) {
        // Puts back the dipped range, angle and mark colour. Case 0 does not set them itself, so
        // after a long-range round the next dipped press relies on this reset.
        setSpots(kDippedRange, kDippedAngle);
        Tint(durum, kDurumOff);
      }
      SetActive(isiklar, false);
      if (UiImage* d = durum.get()) d->object().SetActive(false);
      Colour(carLights, kDim);
      Colour(carLightsUzun, kDim);
      break;
  }
  // Steps 0, 1, 2 and back to 0, since (2 + 1) % 3 is 0.
  lightState = (lightState + 1) % 3;
}

// The flags read the other way round: buton1Press is true while the left indicator is off and
// false while it flashes. A press on a flashing side takes the else branch and only switches that
// side off.
void AracGenel::SinyalSolON() {
  if (buton1Press) {
    PlaySound(sinyalSes);
    buton1Press = false;
    Tint(resim1, kOnTint);
    PlayClip(carSinyalSolAnim, kArrowClip);
    SetActive(SinyalSol, true);
    // False means the right side is flashing; its sound, icon, clip and lamp are all put out, and
    // its flag is set back so that its next press switches it on.
    if (!buton2Press) {  // one indicator at a time
      StopSound(sinyalSes2);
      buton2Press = true;
      Tint(resim2, kOffTint);
      RewindClip(carSinyalSolAnim2, kArrowClip);
      SetActive(SinyalSag, false);
    }
  } else {
    StopSound(sinyalSes);
    buton1Press = true;
    Tint(resim1, kOffTint);
    RewindClip(carSinyalSolAnim, kArrowClip);
    SetActive(SinyalSol, false);
  }
}

// Mirror of SinyalSolON with the two sides exchanged; a change to one must be made in the other to
// keep a single side flashing.
void AracGenel::SinyalSagON() {
  if (buton2Press) {
    PlaySound(sinyalSes2);
    buton2Press = false;
    Tint(resim2, kOnTint);
    PlayClip(carSinyalSolAnim2, kArrowClip);
    SetActive(SinyalSag, true);
    if (!buton1Press) {
      StopSound(sinyalSes);
      buton1Press = true;
      Tint(resim1, kOffTint);
      RewindClip(carSinyalSolAnim, kArrowClip);
      SetActive(SinyalSol, false);
    }
  } else {
    StopSound(sinyalSes2);
    buton2Press = true;
    Tint(resim2, kOffTint);
    RewindClip(carSinyalSolAnim2, kArrowClip);
    SetActive(SinyalSag, false);
  }
}

// Shows a state without storing it, so both the display and the toggle path can use it.
void AracGenel::ShowTelsiz(bool on) {
  Tint(telsizImg, on ? kOnTint : kOffTint);
  PlayChatter(telsizSesi.get(), on);
}

// Copies the stored state into telsizSiren and shows it. It writes nothing to the store, so
// another component may call it at any time to refresh this view.
void AracGenel::TelsizGoster() {
  PersistentStore* store = engine().store();
  if (!store) return;
  telsizSiren = StoredRadioOn(*store);
  ShowTelsiz(telsizSiren);
}

// Without a store the press does nothing, since there is no state to flip.
void AracGenel::Telsiz() {
  PersistentStore* store = engine().store();
  if (!store) return;
  // The stored state, which the scene manager's button may have changed since.
  telsizSiren = FlipStoredRadio(*store);
  ShowTelsiz(telsizSiren);
  // The manager's own radio icon shows the new state too.
  if (RadioView* other = otherRadio.get()) other->TelsizGoster();
}

void AracGenel::Inspect(Inspection& out) const {
  out.Add("siren", siren);
  out.Add("siren2", siren2);
  out.Add("siren3", siren3);
  out.Add("siren4", siren4);
  out.Add("radioTelsiz", radioTelsiz);
  out.Add("lampOK", lampOK);
  // This is the step the next press will take: after a press for dipped light it reads 1.
  out.Add("lightState", int64_t{lightState});
  // True here means the indicator is off, for both buttons.
  out.Add("buton1Press", buton1Press);
  out.Add("buton2Press", buton2Press);
  out.Add("telsizSiren", telsizSiren);
  out.Add("spotlights", static_cast<int64_t>(spotlights.size()));
  // Taken from the scene object itself, not from lightState; false when the car has no headlight
  // group.
  out.Add("headlights", isiklar && isiklar->activeSelf());
}

}  // namespace pc
