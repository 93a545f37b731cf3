/*
 * Runs a motorbike's police lights, siren, beams and turn signals from named handlers, and keeps
 * their HUD images in step. OnStart finds the scene objects, logs what is missing and darkens the
 * lamps. The two signals share one implementation: LeftSide and RightSide bundle pointers to one
 * side's members, and ToggleSignal and StopSignal work on either bundle, with Blink as the running
 * sequence. Starting one side stops the other, so the two do not blink together. OnFrame only
 * shows or hides an object by the bike's speed.
 */
#include "game/vehicle/MotorScript.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/Light.hpp"
#include "engine/ui/UiImage.hpp"
#include "engine/vehicle/MotorbikeController.hpp"
#include "engine/vehicle/PoliceLights.hpp"
#include "game/core/Tags.hpp"

namespace pc {
namespace {

void SetAlpha(const Ref<UiImage>& image, float alpha) {
  if (UiImage* i = image.get()) {
    // Starts from the image's present colour, so a tint set elsewhere, such as the one for the
    // beam state, survives an alpha change.
    Color c = i->color();
    c.a = alpha;
    i->SetColor(c);
  }
}

void Show(const Ref<SceneObject>& o, bool on) {
  if (SceneObject* x = o.get()) x->SetActive(on);
}

// A signal lamp: its object and its light, each when set.
void SetLamp(const Ref<SceneObject>& lamp, const Ref<Light>& light, bool on) {
  Show(lamp, on);
  if (Light* l = light.get()) l->SetEnabled(on);
}

Ref<Light> FirstLight(const Ref<SceneObject>& lamp) {
  SceneObject* o = lamp.get();
  // A missing lamp gives an empty handle, which SetLamp later skips.
  return o ? o->GetInChildren<Light>(true) : nullptr;
}

}  // namespace

MotorScript::MotorScript() {
  UseSteps(kFrameStep);
  Handler("TogglePoliceLights", [this] { TogglePoliceLights(); });
  Handler("ToggleFarLights", [this] { ToggleFarLights(); });
  Handler("PlayNextSiren", [this] { PlayNextSiren(); });
  Handler("ToggleLeftSignal", [this] { ToggleLeftSignal(); });
  Handler("ToggleRightSignal", [this] { ToggleRightSignal(); });
}

void MotorScript::OnStart() {
  Engine& e = engine();
  // These look-ups overwrite whatever the handles held, so a value assigned before the start does
  // not survive it.
  policeLightsScript = e.FindFirst<PoliceLights>();
  leftSignalLightObject = e.FindWithTag(tags::kSinyalLeft);
  rightSignalLightObject = e.FindWithTag(tags::kSinyalRight);
  frontLeftSignalLightObject = e.FindWithTag(tags::kSinyalFrontLeft);
  frontRightSignalLightObject = e.FindWithTag(tags::kSinyalFrontRight);

  // Reported once, in this order; the handlers skip what is missing.
  auto check = [](bool present, const char* text) {
    // The message is passed as an argument and not as the format, so braces in it would be printed
    // as they are.
    if (!present) log::Errorf("{}", text);
  };
  check(frontLeftSignalLightObject.alive(), "Tag'i 'sinyalFrontLeft' olan obje bulunamadı!");
  check(frontRightSignalLightObject.alive(), "Tag'i 'sinyalFrontRight' olan obje bulunamadı!");
  frontLeftSignalLight = FirstLight(frontLeftSignalLightObject);
  frontRightSignalLight = FirstLight(frontRightSignalLightObject);
  // A missing lamp object has no light to look up, and only its own error.
  if (frontLeftSignalLightObject)
    check(frontLeftSignalLight.alive(), "Ön sol sinyal içinde Light bulunamadı!");
  if (frontRightSignalLightObject)
    check(frontRightSignalLight.alive(), "Ön sağ sinyal içinde Light bulunamadı!");
  check(policeLightsScript.alive(), "PoliceLights scriptine sahip obje bulunamadı!");
  check(policeLightsImage.alive(), "Police Lights Image atanmadı!");
  check(sirenImage.alive(), "Siren Image atanmadı!");
  check(leftSignalImage.alive(), "Sol sinyal Image atanmadı!");
  check(rightSignalImage.alive(), "Sağ sinyal Image atanmadı!");
  check(leftSignalLightObject.alive(), "Tag'i 'sinyalLeft' olan obje bulunamadı!");
  check(rightSignalLightObject.alive(), "Tag'i 'sinyalRight' olan obje bulunamadı!");
  check(audioSource.alive(), "AudioSource atanmadı!");
  check(signalAudioSource.alive(), "Signal AudioSource atanmadı!");
  check(!sirenSounds.empty(), "Siren sesleri atanmadı!");
  leftSignalLight = FirstLight(leftSignalLightObject);
  rightSignalLight = FirstLight(rightSignalLightObject);
  if (leftSignalLightObject)
    check(leftSignalLight.alive(), "Sol sinyal objesi içinde Light bulunamadı!");
  if (rightSignalLightObject)
    check(rightSignalLight.alive(), "Sağ sinyal objesi içinde Light bulunamadı!");

  // Kept because beam states 1 and 2 recolour the image; state 0 takes its red, green and blue
  // from here.
  if (UiImage* far = farImage.get()) normalFarColor = far->color();

  // Every lamp dark until the player switches it on. The lamp objects were found active
  // (look-ups by tag see active objects only), so they are switched off only now.
  for (Side s : {LeftSide(), RightSide()}) {
    SetLamp(*s.rear, *s.rearLight, false);
    SetLamp(*s.front, *s.frontLight, false);
    Show(*s.anim, false);
  }
  for (const Ref<SceneObject>* o :
       {&Lights, &farLowObject, &farHighObject, &extraFar1Object, &extraFar2Object})
    Show(*o, false);
}

void MotorScript::OnFrame() {
  const MotorbikeController* bike = bikeControlScript.get();
  SceneObject* slow = speedBasedObject.get();
  if (!bike || !slow) return;
  const bool show = bike->currentSpeed() < kSlowSpeed;
  // Comparing with the present state means SetActive runs only when a change is needed. A speed of
  // exactly kSlowSpeed hides the object.
  if (slow->activeSelf() != show) slow->SetActive(show);
}

void MotorScript::TogglePoliceLights() {
  PoliceLights* flasher = policeLightsScript.get();
  // Checked before the flag flips, so a press that cannot reach both the flasher and the image
  // changes nothing and the two stay in step.
  if (!flasher || !policeLightsImage) return;
  isLightActive = !isLightActive;
  flasher->lightsOn = isLightActive;
  SetAlpha(policeLightsImage, isLightActive ? kLitAlpha : kUnlitAlpha);
}

void MotorScript::PlayNextSiren() {
  AudioSource* source = audioSource.get();
  if (!source || !sirenImage || sirenSounds.empty()) return;
  // The source's own state decides, not isSirenActive, so after a clip has ended by itself the
  // next press starts the following one. While a clip plays, a press only stops it and leaves the
  // index where it is.
  if (source->isPlaying()) {
    source->Stop();
    isSirenActive = false;
    SetAlpha(sirenImage, kUnlitAlpha);
    return;
  }
  ++currentSirenIndex;
  // Wraps past the last clip: with three clips, index 2 goes to 3 and then to 0. The negative test
  // protects the cast to size_t below, where a negative index would become a huge one.
  if (currentSirenIndex >= static_cast<int32_t>(sirenSounds.size()) || currentSirenIndex < 0)
    currentSirenIndex = 0;
  source->SetClip(sirenSounds[static_cast<std::size_t>(currentSirenIndex)]);
  source->Play();
  isSirenActive = true;
  SetAlpha(sirenImage, kLitAlpha);
}

void MotorScript::ToggleFarLights() {
  // Cycles 0, 1, 2 and back to 0; a value above 2 also returns to 0.
  farState = farState + 1 >= 3 ? 0 : farState + 1;
  // The beam objects are each switched only when set: a missing one is skipped.
  switch (farState) {
    case 1:
      Show(Lights, true);
      Show(farLowObject, true);
      Show(farHighObject, false);
      Show(extraFar1Object, true);
      Show(extraFar2Object, false);
      if (UiImage* i = farImage.get()) i->SetColor({0.f, 1.f, 0.f, kUnlitAlpha});
      break;
    // A press arrives here from state 1, which has already switched Lights on, so that object is
    // not touched. A state inserted between the two would have to leave it on.
    case 2:
      Show(farLowObject, false);
      Show(farHighObject, true);
      Show(extraFar1Object, true);
      Show(extraFar2Object, true);
      if (UiImage* i = farImage.get()) i->SetColor({0.2f, 0.4f, 1.f, kUnlitAlpha});
      break;
    // State 0: all five beam objects go off and the image gets its first colour back, though with
    // kUnlitAlpha as its alpha.
    default:
      Show(Lights, false);
      Show(farLowObject, false);
      Show(farHighObject, false);
      Show(extraFar1Object, false);
      Show(extraFar2Object, false);
      if (UiImage* i = farImage.get())
        i->SetColor({normalFarColor.r, normalFarColor.g, normalFarColor.b, kUnlitAlpha});
      break;
  }
}

MotorScript::Side MotorScript::LeftSide() {
  // The entries are matched by position, so both functions must list them in the same order. They
  // are pointers, so a Side passed by value still changes this component's own members.
  return {&leftSignalLightObject, &leftSignalLight, &frontLeftSignalLightObject,
          &frontLeftSignalLight,  &leftSignalImage, &leftSignalSound,
          &isLeftSignalActive,    &leftSigAnim,     &leftBlink_};
}

MotorScript::Side MotorScript::RightSide() {
  return {&rightSignalLightObject, &rightSignalLight, &frontRightSignalLightObject,
          &frontRightSignalLight,  &rightSignalImage, &rightSignalSound,
          &isRightSignalActive,    &RightSigAnim,     &rightBlink_};
}

void MotorScript::ToggleLeftSignal() {
  ToggleSignal(LeftSide(), RightSide());
}
void MotorScript::ToggleRightSignal() {
  ToggleSignal(RightSide(), LeftSide());
}

void MotorScript::StopSignal(Side side) {
  // The sequence may be stopped in its lit half, so the lamps and the image are darkened
  // explicitly afterwards.
  StopSequence(*side.blink);
  SetLamp(*side.rear, *side.rearLight, false);
  SetLamp(*side.front, *side.frontLight, false);
  SetAlpha(*side.image, kUnlitAlpha);
  *side.active = false;
  Show(*side.anim, false);
}

void MotorScript::ToggleSignal(Side self, Side other) {
  // The rear lamp and the image are required, while the front lamp and the lights are optional. A
  // refused press leaves a signal running on the other side untouched.
  if (!*self.rear || !*self.image) return;
  // Left pressed while right blinks stops right and goes on to start left. Left pressed again
  // finds its own sequence running, cancels it and returns, and only that path silences the tick
  // source.
  if (SequenceRunning(*other.blink)) StopSignal(other);
  if (SequenceRunning(*self.blink)) {
    StopSignal(self);
    if (AudioSource* tick = signalAudioSource.get()) tick->Stop();
    return;
  }
  *self.blink = StartSequence(
      Blink(*self.rear, *self.rearLight, *self.front, *self.frontLight, *self.image, *self.tick));
  Show(*self.anim, true);
  *self.active = true;
}

// Lamps light at once, then alternate every kBlinkSeconds, ticking at each lighting.
Sequence MotorScript::Blink(Ref<SceneObject> rear, Ref<Light> rearLight, Ref<SceneObject> front,
                            Ref<Light> frontLight, Ref<UiImage> image, ClipPtr tick) {
  // The sequence keeps its own copies of the handles across each wait, so pointing a member at
  // another lamp takes effect at the next start, not in a running blink. The tick's source is read
  // from its member on every pass.
  bool on = false;
  for (;;) {
    on = !on;
    SetLamp(rear, rearLight, on);
    SetLamp(front, frontLight, on);
    SetAlpha(image, on ? kLitAlpha : kUnlitAlpha);
    if (AudioSource* source = signalAudioSource.get(); on && source && tick)
      source->PlayOneShot(tick);
    co_await WaitSeconds(kBlinkSeconds);
  }
}

void MotorScript::Inspect(Inspection& out) const {
  out.Add("isLightActive", isLightActive);
  out.Add("isSirenActive", isSirenActive);
  out.Add("isLeftSignalActive", isLeftSignalActive);
  out.Add("isRightSignalActive", isRightSignalActive);
  out.Add("currentSirenIndex", static_cast<int64_t>(currentSirenIndex));
  out.Add("farState", static_cast<int64_t>(farState));
}

}  // namespace pc
