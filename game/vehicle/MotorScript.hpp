#pragma once
// The police motorbike's equipment panel: the flashing police lights, the siren playlist,
// the headlights (off, low beam, high beam), the left and right indicators, and one object
// shown only while the bike is slow.
//
// The HUD buttons call the handlers below (also registered by name). Each button's mark
// keeps its colour and shows on at alpha 230/255, off at 150/255. The indicators blink
// their rear and front lamps every 0.5 s, ticking at each lighting; at most one runs, and
// starting one stops the other. All states start off and are not stored; the lamps are
// switched dark at the start, so nothing shines until the player switches it on.
//
// Every reference is optional: a missing one is reported once at the start (the error
// texts in MotorScript.cpp, in the order they are checked) and the handlers that need it
// do nothing. The lamps are found by tag ("sinyalLeft", "sinyalRight", "sinyalFrontLeft",
// "sinyalFrontRight") and the flasher (PoliceLights) by type when the component starts.
// Main thread only.
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Sequence.hpp"
#include "engine/core/Types.hpp"

namespace pc {

class AudioSource;
class Light;
class MotorbikeController;
class PoliceLights;
class SceneObject;
class UiImage;

class MotorScript final : public Component {
 public:
  PC_COMPONENT(MotorScript)
  MotorScript();

  static constexpr float kLitAlpha = 230.f / 255.f;    // 0.9019608
  static constexpr float kUnlitAlpha = 150.f / 255.f;  // 0.5882353
  static constexpr float kSlowSpeed = 20.f;            // km/h: `speedBasedObject` shows below it
  static constexpr float kBlinkSeconds = 0.5f;         // each phase of an indicator

  // --- Scene references ----------------------------------------------------------------
  Ref<MotorbikeController> bikeControlScript;  // the speed (km/h, unsigned)
  Ref<SceneObject> speedBasedObject;           // shown only below kSlowSpeed
  Ref<PoliceLights> policeLightsScript;        // looked up at start
  Ref<UiImage> policeLightsImage, sirenImage, leftSignalImage, rightSignalImage, farImage;
  Ref<AudioSource> audioSource;        // the sirens
  Ref<AudioSource> signalAudioSource;  // the indicator ticks
  std::vector<ClipPtr> sirenSounds;    // the siren playlist
  ClipPtr leftSignalSound, rightSignalSound;
  // Looked up at start by tag.
  Ref<SceneObject> leftSignalLightObject, rightSignalLightObject;
  Ref<SceneObject> frontLeftSignalLightObject, frontRightSignalLightObject;
  // The first Light in each lamp object or its children, looked up at start.
  Ref<Light> leftSignalLight, rightSignalLight, frontLeftSignalLight, frontRightSignalLight;
  Ref<SceneObject> Lights;  // the headlight group
  Ref<SceneObject> farLowObject, farHighObject, extraFar1Object, extraFar2Object;
  Ref<SceneObject> leftSigAnim, RightSigAnim;  // shown while the matching indicator runs

  // --- State ---------------------------------------------------------------------------
  bool isLightActive = false;
  bool isSirenActive = false;
  bool isLeftSignalActive = false;
  bool isRightSignalActive = false;
  int32_t currentSirenIndex = -1;            // the siren last started
  int32_t farState = 0;                      // 0 off, 1 low beam, 2 high beam
  Color normalFarColor{1.f, 1.f, 1.f, 1.f};  // `farImage`'s colour as the scene set it

  // --- Button handlers -----------------------------------------------------------------
  void TogglePoliceLights();
  void ToggleFarLights();
  void PlayNextSiren();
  void ToggleLeftSignal();
  void ToggleRightSignal();

  void Inspect(Inspection& out) const override;

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  // One side's indicator: its lamps, mark, tick clip and flags.
  struct Side {
    Ref<SceneObject>* rear;
    Ref<Light>* rearLight;
    Ref<SceneObject>* front;
    Ref<Light>* frontLight;
    Ref<UiImage>* image;
    ClipPtr* tick;
    bool* active;
    Ref<SceneObject>* anim;
    SequenceHandle* blink;
  };
  Side LeftSide();
  Side RightSide();
  void ToggleSignal(Side self, Side other);
  void StopSignal(Side side);
  Sequence Blink(Ref<SceneObject> rear, Ref<Light> rearLight, Ref<SceneObject> front,
                 Ref<Light> frontLight, Ref<UiImage> image, ClipPtr tick);

  SequenceHandle leftBlink_;
  SequenceHandle rightBlink_;
};

}  // namespace pc
