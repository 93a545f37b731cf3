#include "scenes/oyun/OyunHud.hpp"

#include "engine/anim/Animation.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Joystick.hpp"
#include "engine/ui/UiRect.hpp"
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
SceneObject& Dialog(Scene& s, SceneObject& parent, std::string name, std::string_view title, Vec2 size) {
  SceneObject& screen = Group(s, parent, std::move(name));
  Backdrop(s, screen, "Shade");
  SceneObject& box = Panel(s, screen, "Box", kCentre, {0.f, 0.f}, size);
  Label(s, box, "Title", title, kTop, {0.f, -70.f}, {size.x - 40.f, 90.f}, 64.f, TextAlign::MiddleCenter, c::kGold);
  screen.SetActive(false);
  return screen;
}

SceneObject& BoxOf(SceneObject& dialog) { return *dialog.FindChild("Box"); }

}  // namespace

OyunHud BuildOyunHud(Scene& s, const OyunHudTargets& t) {
  OyunHud h;

  // --- The driving and walking interface --------------------------------------------
  SceneObject& canvas1 = ScreenCanvas(s, "Canvas1", 0);
  canvas1.SetTag("Canvas1");
  h.canvas1 = &canvas1;

  Panel(s, canvas1, "MissionPlate", kTopLeft, {230.f, -60.f}, {420.f, 84.f}, c::kPanel);
  h.missionText = &Label(s, canvas1, "MissionText", "MISSION 1", kTopLeft, {230.f, -60.f}, {400.f, 80.f}, 46.f,
                         TextAlign::MiddleCenter, c::kGold);
  h.remainingTimeText = &Label(s, canvas1, "RemainingTime", "", kTop, {0.f, -60.f}, {420.f, 90.f}, 60.f);

  h.pauseButton = &PushButton(s, canvas1, "PauseButton", "II", kTopRight, {-90.f, -80.f}, {120.f, 120.f},
                              t.genel, "Pause", c::kButtonGrey, "pause");
  Button& radio = PushButton(s, canvas1, "TelsizButton", "RADIO", kTopRight, {-240.f, -80.f}, {150.f, 120.f},
                             t.genel, "Telsiz", c::kButton, "radio");
  h.telsizImg = radio.object().Get<UiImage>();

  // The board button is shown by the boarding volume while the officer stands at the car.
  Button& board = PushButton(s, canvas1, "BoardButton", "GET IN", kBottomRight, {-170.f, 660.f}, {260.f, 130.f},
                             t.genel, "DurumDegistirGenel", c::kButtonGreen, "enterExit");
  h.boardButton = &board.object();
  h.boardButton->SetActive(false);

  // In the car: pedals on the right, steering on the left, leave and the water cannon; all
  // from the bottom corners, so that a short, wide phone screen keeps them apart.
  SceneObject& driving = Group(s, canvas1, "Driving");
  h.driving = &driving;
  HoldButton(s, driving, "SteerLeft", "<", kBottomLeft, {150.f, 150.f}, {190.f, 190.f}, "steer", -1.f);
  HoldButton(s, driving, "SteerRight", ">", kBottomLeft, {370.f, 150.f}, {190.f, 190.f}, "steer", 1.f);
  HoldButton(s, driving, "Brake", "BRAKE", kBottomRight, {-410.f, 130.f}, {210.f, 170.f}, "brake", 1.f,
             c::kButtonRed);
  HoldButton(s, driving, "Gas", "GAS", kBottomRight, {-160.f, 170.f}, {200.f, 250.f}, "throttle", 1.f,
             c::kButtonGreen);
  HoldButton(s, driving, "Handbrake", "P", kBottomRight, {-410.f, 290.f}, {120.f, 110.f}, "handbrake", 1.f);
  h.leaveButton = &PushButton(s, driving, "LeaveButton", "GET OUT", kBottomRight, {-170.f, 660.f}, {260.f, 130.f},
                              t.genel, "ArabadanInGenel", c::kButton, "enterExit");
  PushButton(s, driving, "ResetButton", "RESET", kBottomLeft, {150.f, 330.f}, {190.f, 90.f}, t.carReset, "ResetCar",
             c::kButtonGrey, "resetCar");
  h.speedText = &Label(s, driving, "Speed", "0 km/h", kBottom, {0.f, 60.f}, {360.f, 80.f}, 52.f);
  h.waterButtons = &Group(s, driving, "WaterCannon");
  PushButton(s, *h.waterButtons, "WaterOn", "WATER", kBottomRight, {-170.f, 400.f}, {220.f, 110.f}, t.waterCam,
             "WaterCamYes", c::kButton, "waterView");
  PushButton(s, *h.waterButtons, "WaterOff", "VIEW", kBottomRight, {-170.f, 525.f}, {220.f, 110.f}, t.waterCam,
             "WaterCamNo", c::kButtonGrey);
  HoldButton(s, *h.waterButtons, "Spray", "SPRAY", kBottomRight, {-430.f, 440.f}, {220.f, 150.f}, "spray", 1.f,
             c::kButton);

  // On foot: a stick to walk with.
  SceneObject& walking = Group(s, canvas1, "Walking");
  h.walking = &walking;
  SceneObject& stick = Panel(s, walking, "Joystick", kBottomLeft, {260.f, 260.f}, {340.f, 340.f},
                             {1.f, 1.f, 1.f, 0.18f});
  SceneObject& knob = Panel(s, stick, "Knob", kCentre, {0.f, 0.f}, {150.f, 150.f}, {1.f, 1.f, 1.f, 0.55f});
  knob.Get<UiImage>()->raycastTarget = false;
  Joystick& js = stick.Add<Joystick>();
  js.knob = knob.Get<UiRect>();
  js.radius = 110.f;
  js.xControl = "moveX";
  js.yControl = "moveY";

  h.distancePanel = &Panel(s, canvas1, "DistancePanel", kTop, {0.f, -250.f}, {520.f, 90.f});
  h.distanceText = &Label(s, *h.distancePanel, "Text", "BACK TO THE STATION", kCentre, {0.f, 0.f}, {500.f, 80.f}, 40.f);
  h.distancePanel->SetActive(false);
  SceneObject& marker = Panel(s, canvas1, "TargetMarker", kBottomLeft, {0.f, 0.f}, {70.f, 70.f}, c::kGold);
  h.targetMarker = marker.Get<UiImage>();
  h.targetMarker->raycastTarget = false;

  // --- Dispatch --------------------------------------------------------------------
  SceneObject& calls = ScreenCanvas(s, "DispatchCanvas", 4);
  SceneObject& prompt = Panel(s, calls, "CallPrompt", kTop, {0.f, -230.f}, {900.f, 300.f});
  Label(s, prompt, "Title", "EMERGENCY CALL", kTop, {0.f, -55.f}, {860.f, 80.f}, 56.f, TextAlign::MiddleCenter, c::kGold);
  Label(s, prompt, "Question", "A suspect is on the run. Take the call?", kCentre, {0.f, 10.f}, {860.f, 70.f}, 38.f);
  PushButton(s, prompt, "Accept", "ACCEPT", kBottom, {-210.f, 70.f}, {340.f, 100.f}, t.soygun, "Kabulet",
             c::kButtonGreen, "accept");
  PushButton(s, prompt, "Decline", "DECLINE", kBottom, {210.f, 70.f}, {340.f, 100.f}, t.soygun, "Reddet",
             c::kButtonRed, "decline");
  prompt.SetActive(false);
  h.callPrompt = &prompt;
  SceneObject& banner = Panel(s, calls, "Banner", kTop, {0.f, -160.f}, {1500.f, 150.f}, {0.55f, 0.05f, 0.05f, 0.88f});
  h.bannerText = &Label(s, banner, "Message", "", kCentre, {0.f, 0.f}, {1460.f, 140.f}, 38.f);
  banner.SetActive(false);
  h.banner = &banner;
  h.arrestRewardText = &Label(s, calls, "ArrestReward", "0", kCentre, {0.f, 200.f}, {700.f, 140.f}, 110.f,
                              TextAlign::MiddleCenter, c::kGold);
  h.arrestRewardText->object().SetActive(false);

  // --- Screens ---------------------------------------------------------------------
  SceneObject& screens = ScreenCanvas(s, "Screens", 10);
  SceneObject& pause = Dialog(s, screens, "PauseScreen", "PAUSED", {760.f, 620.f});
  PushButton(s, BoxOf(pause), "Resume", "RESUME", kCentre, {0.f, 100.f}, {480.f, 110.f}, t.genel, "Devam",
             c::kButtonGreen, "pause");
  PushButton(s, BoxOf(pause), "Retry", "RETRY", kCentre, {0.f, -30.f}, {480.f, 110.f}, t.genel, "Retry");
  PushButton(s, BoxOf(pause), "Garage", "GARAGE", kCentre, {0.f, -160.f}, {480.f, 110.f}, t.genel, "Garage",
             c::kButtonGrey);
  h.pauseEkran = &pause;

  SceneObject& finish = Dialog(s, screens, "FinishScreen", "MISSION COMPLETE", {900.f, 700.f});
  SceneObject& fbox = BoxOf(finish);
  h.finishMissionText = &Label(s, fbox, "Mission", "MISSION 1", kTop, {0.f, -150.f}, {800.f, 70.f}, 44.f);
  h.elapsed1 = &s.CreateObject("Elapsed1", &fbox);
  h.elapsed1->Add<UiRect>().Place(kCentre, {0.f, 60.f}, {800.f, 90.f});
  Label(s, *h.elapsed1, "Caption", "TIME", kLeft, {160.f, 0.f}, {300.f, 80.f}, 44.f, TextAlign::MiddleLeft);
  h.elapsedText = &Label(s, *h.elapsed1, "Value", "00:00", kRight, {-160.f, 0.f}, {300.f, 80.f}, 50.f,
                         TextAlign::MiddleRight);
  h.elapsed1->SetActive(false);
  h.elapsed2 = &s.CreateObject("Elapsed2", &fbox);
  h.elapsed2->Add<UiRect>().Place(kCentre, {0.f, -50.f}, {800.f, 90.f});
  Label(s, *h.elapsed2, "Caption", "REWARD", kLeft, {160.f, 0.f}, {300.f, 80.f}, 44.f, TextAlign::MiddleLeft);
  h.finishCoinText = &Label(s, *h.elapsed2, "Value", "0", kRight, {-160.f, 0.f}, {300.f, 80.f}, 56.f,
                            TextAlign::MiddleRight, c::kGold);
  h.elapsed2->SetActive(false);
  h.nextMissionButton = &PushButton(s, fbox, "NextMission", "NEXT MISSION", kBottom, {-200.f, 90.f},
                                    {360.f, 110.f}, nullptr, {}, c::kButtonGreen, "accept");
  PushButton(s, fbox, "Garage", "GARAGE", kBottom, {200.f, 90.f}, {360.f, 110.f}, t.genel, "Garage", c::kButtonGrey);
  h.finishScreen = &finish;
  h.targetEkran = &Panel(s, screens, "TargetReached", kTop, {0.f, -90.f}, {700.f, 110.f}, c::kButtonGreen);
  Label(s, *h.targetEkran, "Text", "TARGET REACHED", kCentre, {0.f, 0.f}, {680.f, 100.f}, 50.f);
  h.targetEkran->SetActive(false);

  SceneObject& timeOver = Dialog(s, screens, "TimeOver", "TIME IS UP", {760.f, 480.f});
  PushButton(s, BoxOf(timeOver), "Retry", "RETRY", kCentre, {0.f, 20.f}, {480.f, 110.f}, t.genel, "Retry",
             c::kButtonGreen, "accept");
  PushButton(s, BoxOf(timeOver), "Garage", "GARAGE", kCentre, {0.f, -110.f}, {480.f, 110.f}, t.genel, "Garage",
             c::kButtonGrey);
  h.timeOverUI = &timeOver;

  SceneObject& failed = Dialog(s, screens, "Failed", "", {760.f, 480.f});
  h.failText = failed.FindChild("Box/Title")->Get<Text>();
  PushButton(s, BoxOf(failed), "Retry", "RETRY", kCentre, {0.f, 20.f}, {480.f, 110.f}, t.genel, "Retry",
             c::kButtonGreen, "accept");
  PushButton(s, BoxOf(failed), "Garage", "GARAGE", kCentre, {0.f, -110.f}, {480.f, 110.f}, t.genel, "Garage",
             c::kButtonGrey);
  h.failedMenu = &failed;

  SceneObject& cpFinal = Dialog(s, screens, "CheckpointFinal", "CHECKPOINT RUN COMPLETE", {900.f, 520.f});
  h.checkpointCoinText = &Label(s, BoxOf(cpFinal), "Reward", "0", kCentre, {0.f, 20.f}, {600.f, 100.f}, 70.f,
                                TextAlign::MiddleCenter, c::kGold);
  PushButton(s, BoxOf(cpFinal), "Again", "NEXT RUN", kBottom, {-200.f, 90.f}, {360.f, 110.f}, t.genel, "Retry",
             c::kButtonGreen, "accept");
  PushButton(s, BoxOf(cpFinal), "Garage", "GARAGE", kBottom, {200.f, 90.f}, {360.f, 110.f}, t.genel, "Garage",
             c::kButtonGrey);
  h.checkpointFinal = &cpFinal;

  // --- Overlays --------------------------------------------------------------------
  SceneObject& news = ScreenCanvas(s, "NewsCanvas", 6);
  SceneObject& breaking = Panel(s, news, "BreakingNew", kBottom, {0.f, 90.f}, {1920.f, 150.f},
                                {0.6f, 0.04f, 0.04f, 0.92f});
  breaking.SetTag("BreakingNew");
  Label(s, breaking, "Text", "BREAKING NEWS  -  POLICE ON PATROL IN THE CITY", kCentre, {0.f, 0.f},
        {1880.f, 120.f}, 52.f);
  h.breakingNew = &breaking;

  SceneObject& fadeCanvas = ScreenCanvas(s, "FadeCanvas", 15);
  SceneObject& black = Backdrop(s, fadeCanvas, "BlackScreen", {0.f, 0.f, 0.f, 0.f});
  black.SetTag("BlackScreen");
  black.Get<UiImage>()->raycastTarget = false;
  Animation& fade = black.Add<Animation>();
  AnimationClip clip("BlackScreen");
  clip.Tint("", {{0.f, {0.f, 0.f, 0.f, 1.f}}, {0.6f, {0.f, 0.f, 0.f, 0.f}}});
  fade.AddClip(std::move(clip));
  fade.SetDefaultClip("BlackScreen");
  h.blackScreen = &fade;

  SceneObject& loadCanvas = ScreenCanvas(s, "LoadingCanvas", 20);
  SceneObject& loading = Backdrop(s, loadCanvas, "Loading", {0.02f, 0.03f, 0.06f, 1.f});
  Label(s, loading, "Text", "LOADING...", kCentre, {0.f, 0.f}, {900.f, 120.f}, 72.f);
  loading.SetActive(false);
  h.loading = &loading;
  return h;
}

}  // namespace pc
