#pragma once
// The patrol car's equipment panel: three sirens, a buzzer, the headlight cycle (off, dipped,
// long range), two lamp groups, the left and right indicators, a music radio and the
// police-radio chatter. Each handler flips one piece of equipment: it tints its HUD button,
// starts or stops a sound, plays or rewinds a clip on the car and switches light objects.
//
// At the start it binds itself to the chosen car ("whichCar" 0 to 12: the five groups under
// "Cars/test/PoliceCar<k+1>/Chassis/Lights"), switches every lamp of that car off, and finds
// the car's tagged tell-tales and light-bar players. Every look-up happens there; the
// handlers only touch the handles kept. A reference the scene did not give, or a look-up
// that found nothing, is skipped by every step that would use it.
//
// The police radio is the one piece of state that outlives the scene: "TelsizDurum" in the
// store, 1 on and 0 off. The scene manager's radio button switches the same key and the
// same "TelsizGarage" chatter, so a press here reads the stored state first (never a copy
// of its own) and afterwards asks the manager to show the new state on its icon.
// Main thread only.
#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Types.hpp"
#include "game/gameplay/contracts/ContractRef.hpp"
#include "game/gameplay/contracts/RadioView.hpp"

namespace pc {

class Animation;
class AudioSource;
class Light;
class MeshRenderer;
class UiImage;

class AracGenel final : public Component, public RadioView {
 public:
  PC_COMPONENT(AracGenel)
  AracGenel();

  // Button tints: on is a grey, off is white; a tell-tale that is dark shows the dim colour.
  static constexpr Color kOnTint{0.5f, 0.5f, 0.5f, 1.f};
  static constexpr Color kOffTint{1.f, 1.f, 1.f, 1.f};
  static constexpr Color kDim{0.f, 0.f, 0.f, 0.30588236f};  // black at alpha 78/255
  static constexpr Color kGreen{0.f, 1.f, 0.f, 1.f};
  static constexpr Color kBlue{0.f, 0.f, 1.f, 1.f};
  static constexpr Color kDurumLong{0.f, 0.f, 1.f, 0.5f};  // status mark at long range
  static constexpr Color kDurumOff{0.f, 1.f, 0.f, 0.5f};   // left on the mark when switched off
  // Spot lights at long range and dipped: metres of reach, degrees of cone.
  static constexpr float kLongRange = 30.f, kLongAngle = 60.f;
  static constexpr float kDippedRange = 10.f, kDippedAngle = 84.6f;
  // Clips played on the car.
  static constexpr const char* kArrowClip = "CarArrowLight";
  static constexpr const char* kLampClip = "CarLamp";
  static constexpr const char* kSirenClip = "CarSiren";

  // --- The car's light objects (looked up at start for a car index 0 to 12) -------------
  Ref<SceneObject> LambaRed;              // "Chassis/Lights/Lamps", switched by Lamp
  Ref<SceneObject> Lamba2;                // "Chassis/Lights/Lamps2", switched by Lamp2
  Ref<SceneObject> SinyalSol, SinyalSag;  // the indicator lamps
  Ref<SceneObject> isiklar;               // "Chassis/Lights/Isiklar", the headlights

  bool buton1Press = true;  // true: the left indicator is off
  bool buton2Press = true;  // true: the right indicator is off

  // --- Sounds and HUD images (from the scene) ---------------------------------------------
  Ref<AudioSource> sinyalSes, sinyalSes2;
  Ref<AudioSource> siren1Ses, siren2Ses, siren3Ses;
  Ref<AudioSource> radioSes;
  Ref<AudioSource> Click;
  Ref<UiImage> resim1, resim2;
  Ref<UiImage> Siren1I, Siren2I, Siren3I;
  Ref<UiImage> radioI;
  Ref<UiImage> LampI, LampII;
  Ref<UiImage> Buzzer2, Buzzer3, Buzzer4;
  Ref<UiImage> durum;  // the headlight status mark

  // --- Equipment state ----------------------------------------------------------------
  bool siren = false;        // Lamp
  bool siren2 = false;       // Siren1
  bool siren3 = false;       // Siren2, shared with Buzzer1
  bool siren4 = false;       // Siren3
  bool radioTelsiz = false;  // the music radio
  bool lampOK = false;       // Lamp2
  int32_t lightState = 0;    // the next step of the headlight cycle, 0 to 2

  // --- Found at start -----------------------------------------------------------------
  std::vector<Ref<Light>> spotlights;  // the headlights' spots, tag "Spotlights"
  Ref<SceneObject> carSinyalSol;       // tag "AracSinyalSol"
  Ref<Animation> carSinyalSolAnim;
  Ref<SceneObject> carSinyalSol2;  // tag "AracSinyalSol2"
  Ref<Animation> carSinyalSolAnim2;
  Ref<MeshRenderer> carLights;      // tag "AracFar": dipped-headlight tell-tale
  Ref<MeshRenderer> carLightsUzun;  // tag "AracFarUzun": long-range tell-tale
  Ref<SceneObject> carLamp;         // tag "AracLamp"
  Ref<Animation> carLampAnim;
  Ref<SceneObject> carLamp2;  // tag "AracSiren"
  Ref<Animation> carLampAnim2;

  bool telsizSiren = false;  // the police radio, as last read from the store
  Ref<UiImage> telsizImg;
  Ref<SceneObject> telsizObj;  // "TelsizGarage"
  Ref<AudioSource> telsizSesi;

  // --- Handlers (also registered by name) ---------------------------------------------
  void Siren1();
  void Siren2();
  void Siren3();
  void Buzzer1();
  void Buzzer2ON();
  void Buzzer2OFF();
  void Buzzer3ON();
  void Buzzer3OFF();
  void Buzzer4ON();
  void Buzzer4OFF();
  void Lights();
  void Lamp();
  void Lamp2();
  void SinyalSolON();
  void SinyalSagON();
  void Radio();
  void Telsiz();
  // Shows the stored police-radio state on the icon and the chatter, without switching it:
  // what the scene manager's radio button calls after its own press.
  void TelsizGoster() override;
  // The scene manager's radio button, told after each press here; only the scene sets it.
  ContractRef<RadioView> otherRadio;

  void Inspect(Inspection& out) const override;

 protected:
  void OnStart() override;

 private:
  void BindCar(int carIndex);
  // One siren-like toggle: flag, button, sound and (when `lights`) the shared siren clip.
  void ToggleSiren(bool& flag, const Ref<UiImage>& button, const Ref<AudioSource>& sound,
                   bool lights);
  void ShowTelsiz(bool on);
};

}  // namespace pc
