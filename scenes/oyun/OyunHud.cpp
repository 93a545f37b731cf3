#include "scenes/oyun/OyunHud.hpp"

#include <string_view>

#include "engine/anim/Animation.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Joystick.hpp"
#include "engine/ui/ModalPanel.hpp"
#include "engine/ui/UiRect.hpp"
#include "game/core/Tags.hpp"
#include "game/vehicle/FollowSettings.hpp"
#include "game/vehicle/StickFlick.hpp"
#include "scenes/kit/Guidance.hpp"
#include "scenes/kit/Ui.hpp"

namespace pc {
namespace {

using namespace kit;
namespace c = kit::colors;

constexpr Vec2 kTopLeft{0.f, 1.f}, kTop{0.5f, 1.f}, kTopRight{1.f, 1.f};
constexpr Vec2 kLeft{0.f, 0.5f}, kCentre{0.5f, 0.5f}, kRight{1.f, 0.5f};
constexpr Vec2 kBottomLeft{0.f, 0.f}, kBottom{0.5f, 0.f}, kBottomRight{1.f, 0.f};

SceneObject& Group(Scene& s, SceneObject& parent, std::string name) {
  SceneObject& o = s.CreateObject(std::move(name), &parent);
  o.Add<UiRect>().Stretch();
  return o;
}

// A centred dialog on a dimmed backdrop, hidden at first.
SceneObject& Dialog(Scene& s, SceneObject& parent, std::string name, std::string_view title,
                    Vec2 size) {
  SceneObject& screen = Group(s, parent, std::move(name));
  Backdrop(s, screen, "Shade");
  SceneObject& box = Panel(s, screen, "Box", kCentre, {0.f, 0.f}, size);
  Label(s, box, "Title", title, kTop, {0.f, -70.f}, {size.x - 40.f, 90.f}, 64.f,
        TextAlign::MiddleCenter, c::kGold);
  screen.SetActive(false);
  return screen;
}

SceneObject& BoxOf(SceneObject& dialog) {
  return *dialog.FindChild("Box");
}

// The motorbike's interface, from the same corners as the car's: steering and pedals where
// the car has them, the equipment in a row above the steering, get off where the car's
// leave button is. Each equipment button's mark starts unlit (alpha 150/255).
RidingHud BuildRidingHud(Scene& s, SceneObject& canvas1, const OyunHudTargets& t,
                         const OyunTexts& tx) {
  RidingHud r;
  Button& ride =
      PushButton(s, canvas1, "RideButton", tx.ride, kBottomRight, {-170.f, 520.f}, {260.f, 130.f},
                 t.bikeBoarding, "DurumDegistir", c::kButtonGreen, "enterExit");
  r.rideButton = &ride.object();
  r.rideButton->SetActive(false);

  SceneObject& riding = Group(s, canvas1, "Riding");
  r.riding = &riding;
  HoldButton(s, riding, "SteerLeft", tx.steerLeft, kBottomLeft, {150.f, 150.f}, {190.f, 190.f},
             "steer", -1.f);
  HoldButton(s, riding, "SteerRight", tx.steerRight, kBottomLeft, {370.f, 150.f}, {190.f, 190.f},
             "steer", 1.f);
  HoldButton(s, riding, "Brake", tx.brake, kBottomRight, {-410.f, 130.f}, {210.f, 170.f}, "brake",
             1.f, c::kButtonRed);
  HoldButton(s, riding, "Gas", tx.gas, kBottomRight, {-160.f, 170.f}, {200.f, 250.f}, "throttle",
             1.f, c::kButtonGreen);
  r.getOffButton =
      &PushButton(s, riding, "GetOffButton", tx.getOff, kBottomRight, {-170.f, 660.f},
                  {260.f, 130.f}, t.bikeBoarding, "ArabadanIn", c::kButton, "enterExit")
           .object();
  r.speedText = &Label(s, riding, "Speed", tx.speed, kBottom, {0.f, 60.f}, {360.f, 80.f}, 52.f);

  struct Equipment {
    const char* name;
    const std::string& caption;
    const char* handler;
    const char* control;
    UiImage** mark;
  };
  const Equipment row[] = {
      {"PoliceLights", tx.policeLights, "TogglePoliceLights", "lamp", &r.policeLightsImage},
      {"Siren", tx.siren, "PlayNextSiren", "siren", &r.sirenImage},
      {"Headlights", tx.headlights, "ToggleFarLights", "lights", &r.farImage},
      {"LeftSignal", tx.leftSignal, "ToggleLeftSignal", "indicatorLeft", &r.leftSignalImage},
      {"RightSignal", tx.rightSignal, "ToggleRightSignal", "indicatorRight", &r.rightSignalImage},
  };
  float x = 110.f;
  for (const Equipment& e : row) {
    Color tint = c::kButton;
    tint.a = 150.f / 255.f;
    Button& b = PushButton(s, riding, e.name, e.caption, kBottomLeft, {x + 20.f, 330.f},
                           {170.f, 100.f}, t.bikePanel, e.handler, tint, e.control);
    *e.mark = b.object().Get<UiImage>();
    // On a controller the indicators are the right stick flicked left or right, as at the
    // patrol car's wheel.
    const std::string_view name = e.name;
    if (name == "LeftSignal" || name == "RightSignal") {
      StickFlick& f = b.object().Add<StickFlick>();
      f.control = "indicatorStick";
      f.direction = name == "LeftSignal" ? -1.f : 1.f;
      f.button = &b;
    }
    x += 180.f;
  }
  // The horn at the end of the row, held like the car's (H, the left stick's click).
  HoldButton(s, riding, "Horn", "HORN", kBottomLeft, {x + 20.f, 330.f}, {170.f, 100.f}, "horn",
             1.f);
  // The arrows beside the speed, lit while their indicator runs.
  r.leftArrow = &Label(s, riding, "LeftArrow", "<", kBottom, {-230.f, 60.f}, {80.f, 80.f}, 60.f,
                       TextAlign::MiddleCenter, Color{0.2f, 1.f, 0.3f, 1.f})
                     .object();
  r.rightArrow = &Label(s, riding, "RightArrow", ">", kBottom, {230.f, 60.f}, {80.f, 80.f}, 60.f,
                        TextAlign::MiddleCenter, Color{0.2f, 1.f, 0.3f, 1.f})
                      .object();
  riding.SetActive(false);
  return r;
}

// The water view's four aiming arrows, a cross left of the middle of the screen, clear of
// the steering (bottom left) and the spray and view buttons (bottom right). Hidden until
// the water view opens; the scene binds each to the turret's held flags.
WaterAimHud BuildWaterAim(Scene& s, SceneObject& water, const OyunTexts& tx) {
  WaterAimHud a;
  SceneObject& panel = Group(s, water, "Aim");
  a.panel = &panel;
  constexpr Vec2 kCross{560.f, 430.f};  // its middle, from the bottom left
  constexpr Vec2 kArrow{150.f, 130.f};
  a.left = &HoldButton(s, panel, "AimLeft", tx.aimLeft, kBottomLeft, kCross + Vec2(-160.f, 0.f),
                       kArrow, {});
  a.right = &HoldButton(s, panel, "AimRight", tx.aimRight, kBottomLeft, kCross + Vec2(160.f, 0.f),
                        kArrow, {});
  a.up =
      &HoldButton(s, panel, "AimUp", tx.aimUp, kBottomLeft, kCross + Vec2(0.f, 140.f), kArrow, {});
  a.down = &HoldButton(s, panel, "AimDown", tx.aimDown, kBottomLeft, kCross + Vec2(0.f, -140.f),
                       kArrow, {});
  panel.SetActive(false);
  return a;
}

// The follow camera's settings, opened from the pause screen: a row each for the
// distance, the height and the field of view, - and + either side of the value (keys Left
// and Right, Down and Up, - and =; a controller's pad and shoulders), and BACK (Escape,
// start) to the pause screen. The panel's component sits on `screens`, always active.
FollowSettings& BuildFollowSettings(Scene& s, SceneObject& screens, SceneObject& panel,
                                    SceneObject& pause, const OyunTexts& tx) {
  FollowSettings& f = screens.Add<FollowSettings>();
  f.panel = &panel;
  f.back = &pause;
  SceneObject& box = BoxOf(panel);
  struct Row {
    const char* name;
    const std::string& caption;
    const char* down;
    const char* up;
    const char* downControl;
    const char* upControl;
    Ref<Text>* value;
  };
  const Row rows[] = {
      {"Distance", tx.followDistance, "DistanceDown", "DistanceUp", "followDistanceDown",
       "followDistanceUp", &f.distanceText},
      {"Height", tx.followHeight, "HeightDown", "HeightUp", "followHeightDown", "followHeightUp",
       &f.heightText},
      {"Fov", tx.followFov, "FovDown", "FovUp", "followFovDown", "followFovUp", &f.fovText},
  };
  float y = 140.f;
  for (const Row& r : rows) {
    SceneObject& row = s.CreateObject(r.name, &box);
    row.Add<UiRect>().Place(kCentre, {0.f, y}, {840.f, 110.f});
    Label(s, row, "Name", r.caption, kLeft, {140.f, 0.f}, {260.f, 100.f}, 40.f);
    PushButton(s, row, "Minus", "-", kCentre, {40.f, 0.f}, {110.f, 100.f}, &screens, r.down,
               c::kButtonGrey, r.downControl);
    *r.value = &Label(s, row, "Value", "", kCentre, {200.f, 0.f}, {200.f, 100.f}, 44.f,
                      TextAlign::MiddleCenter, c::kGold);
    PushButton(s, row, "Plus", "+", kCentre, {360.f, 0.f}, {110.f, 100.f}, &screens, r.up,
               c::kButtonGrey, r.upControl);
    y -= 125.f;
  }
  PushButton(s, box, "Back", tx.back, kBottom, {0.f, 90.f}, {360.f, 110.f}, &screens, "Close",
             c::kButtonGreen, "pause");
  return f;
}

}  // namespace

OyunHud BuildOyunHud(Scene& s, const OyunHudTargets& t, const OyunTexts& tx) {
  OyunHud h;

  // --- The driving and walking interface --------------------------------------------
  SceneObject& canvas1 = ScreenCanvas(s, "Canvas1", 0);
  canvas1.SetTag(tags::kCanvas1);
  h.canvas1 = &canvas1;

  // On foot a finger dragged on the open screen turns the view round the officer. The
  // panel that takes such a drag is clear and lies under everything else of the interface
  // (the first child, drawn first), so that every button and stick over it keeps its
  // presses; the boarding lists show it with the walking controls.
  h.touchPanel = &Backdrop(s, canvas1, "TouchPanel", {0.f, 0.f, 0.f, 0.f});

  Panel(s, canvas1, "MissionPlate", kTopLeft, {230.f, -60.f}, {420.f, 84.f}, c::kPanel);
  h.missionText = &Label(s, canvas1, "MissionText", tx.mission, kTopLeft, {230.f, -60.f},
                         {400.f, 80.f}, 46.f, TextAlign::MiddleCenter, c::kGold);
  h.remainingTimeText =
      &Label(s, canvas1, "RemainingTime", "", kTop, {0.f, -60.f}, {420.f, 90.f}, 60.f);

  h.pauseButton = &PushButton(s, canvas1, "PauseButton", tx.pause, kTopRight, {-90.f, -80.f},
                              {120.f, 120.f}, t.genel, "Pause", c::kButtonGrey, "pause");
  Button& radio = PushButton(s, canvas1, "TelsizButton", tx.radio, kTopRight, {-240.f, -80.f},
                             {150.f, 120.f}, t.genel, "Telsiz", c::kButton, "radio");
  h.telsizImg = radio.object().Get<UiImage>();

  // The board button is shown by the boarding volume while the officer stands at the car.
  Button& board =
      PushButton(s, canvas1, "BoardButton", tx.getIn, kBottomRight, {-170.f, 660.f}, {260.f, 130.f},
                 t.genel, "DurumDegistirGenel", c::kButtonGreen, "enterExit");
  h.boardButton = &board.object();
  h.boardButton->SetActive(false);

  // In the car: pedals on the right, steering on the left, leave and the water cannon; all
  // from the bottom corners, so that a short, wide phone screen keeps them apart.
  SceneObject& driving = Group(s, canvas1, "Driving");
  h.driving = &driving;
  HoldButton(s, driving, "SteerLeft", tx.steerLeft, kBottomLeft, {150.f, 150.f}, {190.f, 190.f},
             "steer", -1.f);
  HoldButton(s, driving, "SteerRight", tx.steerRight, kBottomLeft, {370.f, 150.f}, {190.f, 190.f},
             "steer", 1.f);
  HoldButton(s, driving, "Brake", tx.brake, kBottomRight, {-410.f, 130.f}, {210.f, 170.f}, "brake",
             1.f, c::kButtonRed);
  HoldButton(s, driving, "Gas", tx.gas, kBottomRight, {-160.f, 170.f}, {200.f, 250.f}, "throttle",
             1.f, c::kButtonGreen);
  HoldButton(s, driving, "Handbrake", tx.handbrake, kBottomRight, {-410.f, 290.f}, {120.f, 110.f},
             "handbrake", 1.f);
  // Usable only while the car nearly stands; otherwise drawn in the solid disabled tint.
  h.leaveButton = &PushButton(s, driving, "LeaveButton", tx.getOut, kBottomRight, {-170.f, 660.f},
                              {260.f, 130.f}, t.genel, "ArabadanInGenel", c::kButton, "enterExit");
  PushButton(s, driving, "ResetButton", tx.reset, kBottomLeft, {150.f, 330.f}, {190.f, 90.f},
             t.carReset, "ResetCar", c::kButtonGrey, "resetCar");
  // The car's views, under the radio and the pause button and clear of GET OUT on a
  // phone-shaped screen: the key C and a controller's right shoulder too.
  PushButton(s, driving, "ViewButton", tx.camera, kTopRight, {-165.f, -200.f}, {300.f, 80.f},
             t.cameraSwitch, "CameraDegis", c::kButtonGrey, "camera");
  h.speedText = &Label(s, driving, "Speed", tx.speed, kBottom, {0.f, 60.f}, {360.f, 80.f}, 52.f);
  h.waterButtons = &Group(s, driving, "WaterCannon");
  h.waterOn = &PushButton(s, *h.waterButtons, "WaterOn", tx.water, kBottomRight, {-170.f, 400.f},
                          {220.f, 110.f}, t.waterCam, "WaterCamYes", c::kButton, "waterView");
  h.waterOff =
      &PushButton(s, *h.waterButtons, "WaterOff", tx.waterView, kBottomRight, {-170.f, 525.f},
                  {220.f, 110.f}, t.waterCam, "WaterCamNo", c::kButtonGrey);
  HoldButton(s, *h.waterButtons, "Spray", tx.spray, kBottomRight, {-430.f, 440.f}, {220.f, 150.f},
             "spray", 1.f, c::kButton);
  h.waterAim = BuildWaterAim(s, *h.waterButtons, tx);

  h.bike = BuildRidingHud(s, canvas1, t, tx);

  // On foot: a stick to walk with (bottom left), JUMP beside it, and a stick that turns the
  // view round the officer (bottom right, under where GET IN shows). Each stick takes only
  // a finger that comes down on it, so a finger that lands on a button never walks or turns.
  SceneObject& walking = Group(s, canvas1, "Walking");
  h.walking = &walking;
  auto stick = [&](const char* name, Vec2 anchor, Vec2 position) -> Joystick& {
    SceneObject& pad =
        Panel(s, walking, name, anchor, position, {340.f, 340.f}, {1.f, 1.f, 1.f, 0.18f});
    SceneObject& knob =
        Panel(s, pad, "Knob", kCentre, {0.f, 0.f}, {150.f, 150.f}, {1.f, 1.f, 1.f, 0.55f});
    knob.Get<UiImage>()->raycastTarget = false;
    Joystick& js = pad.Add<Joystick>();
    js.knob = knob.Get<UiRect>();
    js.radius = 110.f;
    return js;
  };
  Joystick& walk = stick("Joystick", kBottomLeft, {260.f, 260.f});
  walk.xControl = "moveX";
  walk.yControl = "moveY";
  h.walkStick = &walk;
  h.jumpButton = &HoldButton(s, walking, "JumpButton", tx.jump, kBottomLeft, {560.f, 150.f},
                             {180.f, 140.f}, "jump", 1.f, c::kButtonGrey);
  Joystick& look = stick("LookStick", kBottomRight, {-260.f, 260.f});
  look.xControl = "lookX";  // its knob shows a controller's right stick too
  h.lookStick = &look;

  // Under the countdown: what a mission asks now. The fire banner while a fire burns, the
  // way back once it is out; never both. High enough to leave the arrow over the car in
  // sight from the chase camera.
  h.distancePanel = &Panel(s, canvas1, "DistancePanel", kTop, {0.f, -150.f}, {520.f, 90.f});
  h.distanceText = &Label(s, *h.distancePanel, "Text", tx.backToStation, kCentre, {0.f, 0.f},
                          {500.f, 80.f}, 40.f);
  h.distancePanel->SetActive(false);
  SceneObject& fire = Panel(s, canvas1, "FireBanner", kTop, {0.f, -150.f}, {640.f, 90.f},
                            {0.62f, 0.18f, 0.03f, 0.92f});
  fire.Get<UiImage>()->raycastTarget = false;
  Label(s, fire, "Title", tx.fire, kTop, {0.f, -24.f}, {620.f, 46.f}, 42.f, TextAlign::MiddleCenter,
        c::kGold);
  Label(s, fire, "Hint", tx.fireHint, kBottom, {0.f, 22.f}, {620.f, 36.f}, 26.f);
  fire.SetActive(false);
  h.fireBanner = &fire;

  // The marker of the current target with the distance under it.
  const TargetMarkerWidgets marker = TargetMarker(s, canvas1);
  h.targetMarker = marker.icon;
  h.targetMeters = marker.meters;

  // --- Dispatch --------------------------------------------------------------------
  // Free drive has no mission plate or countdown: the report banner takes the top band's
  // middle, between the corners, and the prompt hangs from the top under it (the banner
  // hides 12 s after an accept, long before the next call can come in).
  SceneObject& calls = ScreenCanvas(s, "DispatchCanvas", 4);
  h.dispatchCanvas = &calls;
  SceneObject& prompt = Panel(s, calls, "CallPrompt", kTop, {0.f, -230.f}, {900.f, 300.f});
  Label(s, prompt, "Title", tx.callTitle, kTop, {0.f, -55.f}, {860.f, 80.f}, 56.f,
        TextAlign::MiddleCenter, c::kGold);
  Label(s, prompt, "Question", tx.callQuestion, kCentre, {0.f, 10.f}, {860.f, 70.f}, 38.f);
  PushButton(s, prompt, "Accept", tx.accept, kBottom, {-210.f, 70.f}, {340.f, 100.f}, t.soygun,
             "Kabulet", c::kButtonGreen, "accept");
  PushButton(s, prompt, "Decline", tx.decline, kBottom, {210.f, 70.f}, {340.f, 100.f}, t.soygun,
             "Reddet", c::kButtonRed, "decline");
  prompt.SetActive(false);
  h.callPrompt = &prompt;
  SceneObject& banner =
      Panel(s, calls, "Banner", kTop, {0.f, -85.f}, {1000.f, 130.f}, {0.55f, 0.05f, 0.05f, 0.9f});
  banner.Get<UiImage>()->raycastTarget = false;
  h.bannerText = &Label(s, banner, "Message", "", kCentre, {0.f, 0.f}, {960.f, 120.f}, 36.f);
  banner.SetActive(false);
  h.banner = &banner;
  // In the middle of the screen, under the prompt and the banner and clear of the pedals.
  h.arrestRewardText = &Label(s, calls, "ArrestReward", "0", kCentre, {0.f, 20.f}, {520.f, 130.f},
                              110.f, TextAlign::MiddleCenter, c::kGold);
  h.arrestRewardText->object().SetActive(false);

  // --- Screens ---------------------------------------------------------------------
  // Each has the player's input to itself while it shows: the game behind it takes no key,
  // button or finger.
  SceneObject& screens = ScreenCanvas(s, "Screens", 10);
  auto dialog = [&](std::string name, std::string_view title, Vec2 size) -> SceneObject& {
    SceneObject& d = Dialog(s, screens, std::move(name), title, size);
    d.Add<ModalPanel>();
    return d;
  };
  SceneObject& pause = dialog("PauseScreen", tx.paused, {760.f, 740.f});
  PushButton(s, BoxOf(pause), "Resume", tx.resume, kCentre, {0.f, 160.f}, {480.f, 110.f}, t.genel,
             "Devam", c::kButtonGreen, "pause");
  PushButton(s, BoxOf(pause), "Retry", tx.retry, kCentre, {0.f, 35.f}, {480.f, 110.f}, t.genel,
             "Retry");
  PushButton(s, BoxOf(pause), "Camera", tx.cameraSettings, kCentre, {0.f, -90.f}, {480.f, 110.f},
             &screens, "Open", c::kButton, "camera");
  PushButton(s, BoxOf(pause), "Garage", tx.garage, kCentre, {0.f, -215.f}, {480.f, 110.f}, t.genel,
             "Garage", c::kButtonGrey, "decline");
  h.pauseEkran = &pause;
  h.followSettings = &BuildFollowSettings(
      s, screens, dialog("CameraSettings", tx.cameraSettings, {900.f, 700.f}), pause, tx);

  SceneObject& finish = dialog("FinishScreen", tx.missionComplete, {900.f, 700.f});
  SceneObject& fbox = BoxOf(finish);
  h.finishMissionText =
      &Label(s, fbox, "Mission", tx.mission, kTop, {0.f, -150.f}, {800.f, 70.f}, 44.f);
  h.elapsed1 = &s.CreateObject("Elapsed1", &fbox);
  h.elapsed1->Add<UiRect>().Place(kCentre, {0.f, 60.f}, {800.f, 90.f});
  Label(s, *h.elapsed1, "Caption", tx.time, kLeft, {160.f, 0.f}, {300.f, 80.f}, 44.f,
        TextAlign::MiddleLeft);
  h.elapsedText = &Label(s, *h.elapsed1, "Value", "00:00", kRight, {-160.f, 0.f}, {300.f, 80.f},
                         50.f, TextAlign::MiddleRight);
  h.elapsed1->SetActive(false);
  h.elapsed2 = &s.CreateObject("Elapsed2", &fbox);
  h.elapsed2->Add<UiRect>().Place(kCentre, {0.f, -50.f}, {800.f, 90.f});
  Label(s, *h.elapsed2, "Caption", tx.reward, kLeft, {160.f, 0.f}, {300.f, 80.f}, 44.f,
        TextAlign::MiddleLeft);
  h.finishCoinText = &Label(s, *h.elapsed2, "Value", "0", kRight, {-160.f, 0.f}, {300.f, 80.f},
                            56.f, TextAlign::MiddleRight, c::kGold);
  h.elapsed2->SetActive(false);
  h.nextMissionButton = &PushButton(s, fbox, "NextMission", tx.nextMission, kBottom, {-200.f, 90.f},
                                    {360.f, 110.f}, nullptr, {}, c::kButtonGreen, "accept");
  PushButton(s, fbox, "Garage", tx.garage, kBottom, {200.f, 90.f}, {360.f, 110.f}, t.genel,
             "Garage", c::kButtonGrey, "decline");
  h.finishScreen = &finish;
  h.targetEkran =
      &Panel(s, screens, "TargetReached", kTop, {0.f, -90.f}, {700.f, 110.f}, c::kButtonGreen);
  Label(s, *h.targetEkran, "Text", tx.targetReached, kCentre, {0.f, 0.f}, {680.f, 100.f}, 50.f);
  h.targetEkran->SetActive(false);

  // A retry and the garage: the time-over screen and the failure panel of a checkpoint run.
  auto retryOrGarage = [&](std::string name, std::string_view title) -> SceneObject& {
    SceneObject& d = dialog(std::move(name), title, {760.f, 480.f});
    PushButton(s, BoxOf(d), "Retry", tx.retry, kCentre, {0.f, 20.f}, {480.f, 110.f}, t.genel,
               "Retry", c::kButtonGreen, "accept");
    PushButton(s, BoxOf(d), "Garage", tx.garage, kCentre, {0.f, -110.f}, {480.f, 110.f}, t.genel,
               "Garage", c::kButtonGrey, "decline");
    return d;
  };
  h.timeOverUI = &retryOrGarage("TimeOver", tx.timeIsUp);
  h.failedMenu = &retryOrGarage("Failed", "");
  h.failText = h.failedMenu->FindChild("Box/Title")->Get<Text>();

  SceneObject& cpFinal = dialog("CheckpointFinal", tx.runComplete, {900.f, 520.f});
  h.checkpointCoinText = &Label(s, BoxOf(cpFinal), "Reward", "0", kCentre, {0.f, 20.f},
                                {600.f, 100.f}, 70.f, TextAlign::MiddleCenter, c::kGold);
  PushButton(s, BoxOf(cpFinal), "Again", tx.nextRun, kBottom, {-200.f, 90.f}, {360.f, 110.f},
             t.genel, "Retry", c::kButtonGreen, "accept");
  PushButton(s, BoxOf(cpFinal), "Garage", tx.garage, kBottom, {200.f, 90.f}, {360.f, 110.f},
             t.genel, "Garage", c::kButtonGrey, "decline");
  h.checkpointFinal = &cpFinal;

  // --- Overlays --------------------------------------------------------------------
  SceneObject& news = ScreenCanvas(s, "NewsCanvas", 6);
  // As wide as the screen, whatever its shape.
  SceneObject& breaking = s.CreateObject("BreakingNew", &news);
  UiRect& band = breaking.Add<UiRect>();
  band.anchorMin = {0.f, 0.f};
  band.anchorMax = {1.f, 0.f};
  band.anchoredPosition = {0.f, 90.f};
  band.sizeDelta = {0.f, 150.f};
  breaking.Add<UiImage>(Color{0.6f, 0.04f, 0.04f, 0.92f});
  breaking.SetTag(tags::kBreakingNew);
  Text& headline =
      Label(s, breaking, "Text", tx.breakingNews, kCentre, {0.f, 0.f}, {0.f, 120.f}, 52.f);
  headline.rect()->anchorMin = {0.f, 0.5f};
  headline.rect()->anchorMax = {1.f, 0.5f};
  headline.rect()->sizeDelta = {-40.f, 120.f};
  h.breakingNew = &breaking;

  SceneObject& fadeCanvas = ScreenCanvas(s, "FadeCanvas", 15);
  SceneObject& black = Backdrop(s, fadeCanvas, "BlackScreen", {0.f, 0.f, 0.f, 0.f});
  black.SetTag(tags::kBlackScreen);
  black.Get<UiImage>()->raycastTarget = false;
  Animation& fade = black.Add<Animation>();
  AnimationClip clip("BlackScreen");
  clip.Tint("", {{0.f, {0.f, 0.f, 0.f, 1.f}}, {0.6f, {0.f, 0.f, 0.f, 0.f}}});
  fade.AddClip(std::move(clip));
  fade.SetDefaultClip("BlackScreen");
  h.blackScreen = &fade;

  SceneObject& loadCanvas = ScreenCanvas(s, "LoadingCanvas", 20);
  SceneObject& loading = Backdrop(s, loadCanvas, "Loading", {0.02f, 0.03f, 0.06f, 1.f});
  Label(s, loading, "Text", tx.loading, kCentre, {0.f, 0.f}, {900.f, 120.f}, 72.f);
  loading.Add<ModalPanel>();
  loading.SetActive(false);
  h.loading = &loading;
  return h;
}

}  // namespace pc
