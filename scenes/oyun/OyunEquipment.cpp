/*
 * Builds the patrol car's equipment controls and connects three places: sound sources under the
 * car, buttons under the driving interface and a panel component on an object of its own. A button
 * holds a target object and the name of a handler on it, while the panel keeps the images of most
 * buttons so that it can tint them. The sounds are made first because the panel switches reuse the
 * click sound. The pedals come last and are looked up by name, so the driving interface must
 * already contain them for their clips and handlers to be attached.
 */
#include "scenes/oyun/OyunEquipment.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/anim/Animation.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/ClipLibrary.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/HeldButton.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiImage.hpp"
#include "engine/ui/UiRect.hpp"
#include "engine/vehicle/CarController.hpp"
#include "game/vehicle/AracGenel.hpp"
#include "game/vehicle/Drag.hpp"
#include "game/vehicle/FrenSystem.hpp"
#include "game/vehicle/GasFrenScript.hpp"
#include "game/vehicle/StickFlick.hpp"
#include "scenes/garage/GarageUi.hpp"
#include "scenes/kit/Ui.hpp"

namespace pc {
namespace {

using namespace kit;
namespace c = kit::colors;

constexpr Vec2 kBottomLeft{0.f, 0.f};
constexpr Vec2 kTopLeft{0.f, 1.f};
constexpr Vec2 kTopRight{1.f, 1.f};
// Smaller than the 125 by 85 step between cells, which leaves a gap of 7 units both ways.
constexpr Vec2 kCell{118.f, 78.f};
constexpr Color kCaption{0.08f, 0.09f, 0.12f, 1.f};  // dark on the white (off) and grey (on) tints

// The cell's centre: three columns from the left edge, five rows from y 440 up.
Vec2 At(int column, int row) {
  // At(0, 0) gives (75, 440) and At(2, 4) gives (325, 780). With half a cell added, the block
  // spans x 16 to 384 and y 401 to 819; the side panels start at x 420, so a change of step or
  // cell size must keep that distance.
  return {75.f + 125.f * static_cast<float>(column), 440.f + 85.f * static_cast<float>(row)};
}

// Relies on the caption being a child named "Text"; a button without one is left as it is.
void DarkCaption(SceneObject& button) {
  if (SceneObject* t = button.FindChild("Text"))
    if (Text* text = t->Get<Text>()) {
      text->SetColor(kCaption);
      text->shadow.enabled = false;
      text->fontSize = std::min(text->fontSize, 25.f);  // "BUZZER", "WHEELS" on one line of a cell
    }
}

// An empty `control` leaves the button without a key or controller binding. `target` is the object
// on which `handler` is looked up, which is not the panel for the help and wheel switches.
Button& Equip(Scene& s, SceneObject& parent, std::string name, std::string_view caption, Vec2 at,
              SceneObject* target, std::string handler, std::string control = {}) {
  Button& b = PushButton(s, parent, std::move(name), caption, kBottomLeft, at, kCell, target,
                         std::move(handler), AracGenel::kOffTint, std::move(control));
  DarkCaption(b.object());
  return b;
}

// The horn buttons built here all feed the same control, "horn", so they act alike; what differs
// is the pair of panel handlers, which lets each one be tinted separately.
HeldButton& Horn(Scene& s, SceneObject& parent, std::string name, std::string_view caption,
                 Vec2 anchor, Vec2 at, Vec2 size, SceneObject& panel, const char* on,
                 const char* off) {
  HeldButton& h = HoldButton(s, parent, std::move(name), caption, anchor, at, size, "horn", 1.f,
                             AracGenel::kOffTint);
  // Press and release must be registered as a pair, or the tint set by the first would not be
  // taken back by the second.
  h.downHandlers.Add(panel, on);
  h.upHandlers.Add(panel, off);
  DarkCaption(h.object());
  return h;
}

UiImage* ImageOf(Button& b) {
  return b.object().Get<UiImage>();
}

AudioSource& CarSound(Scene& s, SceneObject& parent, const char* name, const char* clip, bool loop,
                      float volume) {
  // One object per sound lets each source be placed, played and stopped without touching the
  // others.
  SceneObject& o = s.CreateObject(name, &parent);
  AudioSource& a = o.Add<AudioSource>(ClipLibrary::Get(clip));
  a.playOnAwake = false;
  a.loop = loop;
  a.volume = volume;
  a.spatialBlend = 1.f;
  a.minDistance = 8.f;  // full volume at the chase camera, as the engine hum
  return a;
}

// A pedal lights up while pressed: "…Anim" to the pressed colour, "…Anim2" back to rest.
void PedalClips(SceneObject& pedal, const char* down, const char* up, Color rest, Color pressed) {
  Animation& a = pedal.Add<Animation>();
  // Otherwise a pedal could light up on its own when the scene starts.
  a.playAutomatically = false;
  AnimationClip press(down);
  // Both clips start from a fixed colour, not the current one: a pedal let go after 0.03 s still
  // begins its release at the full pressed tint. Lighting up takes 0.08 s, fading back 0.15 s.
  press.Tint("", {{0.f, rest}, {0.08f, pressed}});
  a.AddClip(std::move(press));
  AnimationClip release(up);
  release.Tint("", {{0.f, pressed}, {0.15f, rest}});
  a.AddClip(std::move(release));
}

// The keys and controller buttons of the equipment, as the help overlay lists them.
constexpr const char* kHelpLines[] = {
    "Q (pad X): siren 1    X (pad B): siren 2    Z (pad LB+X): siren 3",
    "B (pad LB+B): buzzer    H (pad left stick click): horn",
    "L (pad d-pad up): headlights - dipped, long range, off",
    "K (pad LB+left): lamps    J (pad LB+right): push-bar lamps",
    "M (pad LB+Y): music    , and . (pad right stick left, right): indicators",
    "R (pad right stick click): police radio    N (pad LB+up): minimap",
    "F1 (pad LB+Back): this help    drag the panel to move it",
};

SceneObject& BuildHelp(Scene& s, SceneObject& parent) {
  constexpr float kLine = 44.f;
  // Seven lines give 90 + 7 * 44 = 398. Adding half the height to the centre below keeps the
  // bottom edge at y 400, so further lines make the panel grow upwards.
  const float height = 90.f + kLine * static_cast<float>(std::size(kHelpLines));
  SceneObject& help = Panel(s, parent, "Help", kBottomLeft, {850.f, 400.f + height * 0.5f},
                            {860.f, height}, {0.02f, 0.04f, 0.09f, 0.9f});
  help.Add<Drag>();
  Label(s, help, "Title", "EQUIPMENT KEYS", kTopLeft, {430.f, -36.f}, {820.f, 56.f}, 40.f,
        TextAlign::MiddleCenter, c::kGold);
  // Measured down from the panel's top: the first line is centred at -90 and the seventh at -354,
  // whose lower edge at -376 still lies inside the height of 398.
  float y = -90.f;
  int i = 0;
  for (const char* line : kHelpLines) {
    Label(s, help, "Line" + std::to_string(++i), line, kTopLeft, {430.f, y}, {820.f, kLine}, 28.f,
          TextAlign::MiddleLeft);
    y -= kLine;
  }
  help.SetActive(false);
  return help;
}

}  // namespace

// Needs `cars.car` and `hud.driving` to be set, as both are dereferenced without a check, so the
// car and the interface have to be built beforehand.
OyunEquipment BuildOyunEquipment(Scene& s, const PatrolCars& cars, const OyunHud& hud) {
  OyunEquipment out;
  SceneObject& car = *cars.car;
  SceneObject& panelObject = s.CreateObject("AracGenel");
  AracGenel& g = panelObject.Add<AracGenel>();
  out.panel = &panelObject;

  // The sounds ride with the chosen car.
  SceneObject& sounds = s.CreateObject("Equipment", &car);
  g.siren1Ses = &CarSound(s, sounds, "Siren1", "siren1", true, 0.8f);
  g.siren2Ses = &CarSound(s, sounds, "Siren2", "siren2", true, 0.8f);
  g.siren3Ses = &CarSound(s, sounds, "Siren3", "siren3", true, 0.8f);
  // Left and right have a source each for the same clip, so one can stop while the other runs.
  g.sinyalSes = &CarSound(s, sounds, "IndicatorLeft", "indicator", true, 0.6f);
  g.sinyalSes2 = &CarSound(s, sounds, "IndicatorRight", "indicator", true, 0.6f);
  g.radioSes = &CarSound(s, sounds, "MusicRadio", "music", true, 0.5f);
  g.Click = &CarSound(s, sounds, "Click", "ui_click", false, 0.8f);

  // --- The buttons --------------------------------------------------------------------
  SceneObject& block = s.CreateObject("Equipment", hud.driving);
  // Filling the driving group makes the cell positions count from that group's bottom left corner.
  // As its child, the block also disappears whenever the driving interface is hidden.
  block.Add<UiRect>().Stretch();
  out.buttons = &block;
  SceneObject* p = &panelObject;
  g.Siren1I = ImageOf(Equip(s, block, "Siren1", "SIREN 1", At(0, 4), p, "Siren1", "siren"));
  g.Siren2I = ImageOf(Equip(s, block, "Siren2", "SIREN 2", At(1, 4), p, "Siren2", "siren2"));
  g.Siren3I = ImageOf(Equip(s, block, "Siren3", "SIREN 3", At(2, 4), p, "Siren3", "siren3"));
  Equip(s, block, "Buzzer", "BUZZER", At(0, 3), p, "Buzzer1", "buzzer");
  g.LampI = ImageOf(Equip(s, block, "Lamp", "LAMPS", At(1, 3), p, "Lamp", "lamp"));
  g.LampII = ImageOf(Equip(s, block, "Lamp2", "LAMPS 2", At(2, 3), p, "Lamp2", "lamp2"));
  Button& lights = Equip(s, block, "Lights", "LIGHTS", At(0, 2), p, "Lights", "lights");
  SceneObject& mark = Panel(s, lights.object(), "Durum", kTopRight, {-14.f, -12.f}, {18.f, 14.f},
                            AracGenel::kGreen);
  // The mark lies on top of the LIGHTS button and would otherwise take the presses that land on
  // it.
  mark.Get<UiImage>()->raycastTarget = false;
  mark.SetActive(false);
  g.durum = mark.Get<UiImage>();
  g.radioI = ImageOf(Equip(s, block, "Music", "MUSIC", At(1, 2), p, "Radio", "music"));
  // The police radio's R belongs to the manager's button beside the pause button.
  g.telsizImg = ImageOf(Equip(s, block, "Telsiz", "RADIO", At(2, 2), p, "Telsiz"));
  Button& left = Equip(s, block, "IndicatorLeft", "<", At(0, 1), p, "SinyalSolON", "indicatorLeft");
  Button& right =
      Equip(s, block, "IndicatorRight", ">", At(2, 1), p, "SinyalSagON", "indicatorRight");
  g.resim1 = ImageOf(left);
  g.resim2 = ImageOf(right);
  // Both listen to the same stick control and differ only in sign: -1 belongs to the left button,
  // 1 to the right.
  for (auto [button, direction] : {std::pair{&left, -1.f}, std::pair{&right, 1.f}}) {
    StickFlick& f = button->object().Add<StickFlick>();
    f.control = "indicatorStick";
    f.direction = direction;
    f.button = button;
  }
  g.Buzzer2 = Horn(s, block, "Horn", "HORN", kBottomLeft, At(1, 1), kCell, panelObject, "Buzzer2ON",
                   "Buzzer2OFF")
                  .object()
                  .Get<UiImage>();

  // Help and wheel sets open beside the block; their switches stay active while they hide.
  auto panelSwitch = [&](const char* name, SceneObject& panel) -> SceneObject& {
    SceneObject& o = s.CreateObject(name);
    PanelSwitch& sw = o.Add<PanelSwitch>();
    sw.panel = &panel;
    // Copies the pointer at this moment, so the click sound must have been created already.
    sw.click = g.Click;
    return o;
  };
  // Built before its button, because the switch needs the panel it is to toggle.
  out.help = &BuildHelp(s, block);
  Equip(s, block, "HelpButton", "?", At(0, 0), &panelSwitch("HelpSwitch", *out.help), "Toggle",
        "help");

  SceneObject& wheels = Panel(s, block, "WheelSets", kBottomLeft, {850.f, 500.f}, {860.f, 200.f},
                              {0.02f, 0.04f, 0.09f, 0.9f});
  Label(s, wheels, "Title", "WHEELS", kTopLeft, {430.f, -30.f}, {820.f, 50.f}, 34.f,
        TextAlign::MiddleCenter, c::kGold);
  // The index ties caption and handler together: 0 is "STD" with "WheelNO", 3 is "3" with
  // "Wheel3". The loop's 7 must match the number of entries. The target is the car itself, not the
  // equipment panel, so the component with these handlers has to be on the car object.
  const char* handlers[] = {"WheelNO", "Wheel1", "Wheel2", "Wheel3", "Wheel4", "Wheel5", "Wheel6"};
  for (int i = 0; i < 7; ++i)
    PushButton(s, wheels, "Wheel" + std::to_string(i), i == 0 ? "STD" : std::to_string(i),
               kBottomLeft, {70.f + 120.f * static_cast<float>(i), 110.f}, {104.f, 72.f}, &car,
               handlers[i]);
  // Two more horn buttons, tinted by the buzzer handlers while held.
  g.Buzzer3 = Horn(s, wheels, "Horn2", "HORN 2", kBottomLeft, {250.f, 35.f}, {180.f, 56.f},
                   panelObject, "Buzzer3ON", "Buzzer3OFF")
                  .object()
                  .Get<UiImage>();
  // The two horns sit 180 units either side of the panel's middle at 430. Their top edge at 63
  // stays below the wheel buttons, which start at 74.
  g.Buzzer4 = Horn(s, wheels, "Horn3", "HORN 3", kBottomLeft, {610.f, 35.f}, {180.f, 56.f},
                   panelObject, "Buzzer4ON", "Buzzer4OFF")
                  .object()
                  .Get<UiImage>();
  wheels.SetActive(false);
  out.wheelPanel = &wheels;
  // No control is passed, so unlike the help this panel has no key of its own.
  Equip(s, block, "WheelsButton", "WHEELS", At(1, 0), &panelSwitch("WheelSwitch", wheels),
        "Toggle");

  // --- Brake and reversing lamps, pedals -------------------------------------------------
  FrenSystem& fren = s.CreateObject("BrakeLights").Add<FrenSystem>();
  fren.car = cars.controller;
  // Added to the driving group itself, which is why the pedal handlers below name that object as
  // their target.
  GasFrenScript& pedals = hud.driving->Add<GasFrenScript>();
  SceneObject* gas = hud.driving->FindChild("Gas");
  SceneObject* brake = hud.driving->FindChild("Brake");
  // A pedal that is not found is skipped, and its animation reference then stays unset here.
  if (gas) {
    PedalClips(*gas, "GasAnim", "GasAnim2", c::kButtonGreen, {0.35f, 0.9f, 0.5f, 1.f});
    // PedalClips adds the Animation, so it has to run before this lookup.
    pedals.gasA = gas->Get<Animation>();
    if (HeldButton* h = gas->Get<HeldButton>()) {
      h->downHandlers.Add(*hud.driving, "GasPress");
      h->upHandlers.Add(*hud.driving, "GasPress2");
    }
  }
  if (brake) {
    PedalClips(*brake, "FrenAnim", "FrenAnim2", c::kButtonRed, {1.f, 0.45f, 0.4f, 1.f});
    pedals.frenA = brake->Get<Animation>();
    if (HeldButton* h = brake->Get<HeldButton>()) {
      h->downHandlers.Add(*hud.driving, "FrenPress");
      h->upHandlers.Add(*hud.driving, "FrenPress2");
      // The brake informs a second target as well: the same press starts the pedal's clip on the
      // driving group and reaches the lamp system, whose release handler has a different name.
      h->downHandlers.Add(fren.object(), "FrenPress");
      h->upHandlers.Add(fren.object(), "FrenRelease");
    }
  }
  return out;
}

}  // namespace pc
