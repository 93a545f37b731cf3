// The police motorbike's equipment panel, on a small scene with real audio capture, a real
// Bullet body for the speed and the lamps as scene objects with lights.
#include "game/vehicle/MotorScript.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/ClipLibrary.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Light.hpp"
#include "engine/ui/UiImage.hpp"
#include "engine/vehicle/MotorbikeController.hpp"
#include "engine/vehicle/PoliceLights.hpp"

namespace pc {
namespace {

// Builds a motorbike, its lamps, images, sounds and headlight objects around a MotorScript, then
// presses the script's handlers and reads what changed. Panel's constructor assembles the scene,
// with Parts saying what to leave out, and each test makes its own Panel so that no state carries
// over. Lamps, marks and headlights react within the handler call, while blinking, flashing and
// the speed check advance only with engine frames. Results are read from the objects themselves,
// from captured audio events and from captured log lines.
constexpr double kDt = 0.02;
const Color kMark{0.9f, 0.8f, 0.2f, 0.5f};  // a mark's colour as the scene sets it

// What the scene provides; each part can be left out.
struct Parts {
  // Everything is present by default, so a test names only what it removes. The images flag covers
  // all five marks, and beams covers the headlight parent with its four children.
  bool frontLamps = true, rearLamps = true, lightsInLamps = true, flasher = true, images = true;
  bool sources = true, sirens = true, beams = true;
};

struct Panel {
  explicit Panel(Parts p = {}) {
    // Some tests provoke errors on purpose; they are read from the capture and need not show on
    // stderr.
    log::SetEchoToStderr(false);
    physics.Install(engine);
    audio = AudioSystem::Install(engine, AudioBackend::Capture);
    SceneObject& bike = engine.CreateObject("motor");
    // No road: the bike hangs in the air, so its speed is only what the test gives it.
    bike.Add<BoxCollider>(Vec3(0.6f, 0.9f, 1.9f));
    body = &bike.Add<Rigidbody>(320.f);
    body->SetUseGravity(false);
    controller = &bike.Add<MotorbikeController>();
    if (p.flasher) {
      flasher = &bike.Add<PoliceLights>();
      flasher->redLamps = {&engine.CreateObject("Red", &bike)};
      flasher->blueLamps = {&engine.CreateObject("Blue", &bike)};
    }
    // Returns the lamp object and not its Light, since a lamp may have none. The script is given
    // no pointer to it and has to find it by tag.
    auto lamp = [&](const char* name, const char* tag) -> SceneObject* {
      SceneObject& o = engine.CreateObject(name, &bike);
      o.SetTag(tag);
      // The light sits one level down, as on the model.
      if (p.lightsInLamps) engine.CreateObject("Glow", &o).Add<Light>(LightType::Point);
      return &o;
    };
    // The rear pair carries the plain tags sinyalLeft and sinyalRight; only the front tags name
    // their position. The comma joins both assignments into the single statement under the if.
    if (p.rearLamps)
      rearLeft = lamp("RearLeft", "sinyalLeft"), rearRight = lamp("RearRight", "sinyalRight");
    if (p.frontLamps)
      frontLeft = lamp("FrontLeft", "sinyalFrontLeft"),
      frontRight = lamp("FrontRight", "sinyalFrontRight");
    SceneObject& script = engine.CreateObject("Panel");
    m = &script.Add<MotorScript>();
    m->bikeControlScript = controller;
    slow = &engine.CreateObject("Slow");
    m->speedBasedObject = slow;
    if (p.images) {
      for (UiImage** i : {&lightsImage, &sirenImage, &leftImage, &rightImage, &farImage})
        *i = &engine.CreateObject("Mark").Add<UiImage>(kMark);
      m->policeLightsImage = lightsImage;
      m->sirenImage = sirenImage;
      m->leftSignalImage = leftImage;
      m->rightSignalImage = rightImage;
      m->farImage = farImage;
    }
    // Neither source plays on awake, so any sound a test hears comes from a handler.
    if (p.sources) {
      siren = &engine.CreateObject("Siren").Add<AudioSource>();
      siren->playOnAwake = false;
      siren->loop = true;
      tick = &engine.CreateObject("Tick").Add<AudioSource>();
      tick->playOnAwake = false;
      m->audioSource = siren;
      m->signalAudioSource = tick;
    }
    // The order matters: the siren test expects the clips to play in this sequence.
    if (p.sirens)
      m->sirenSounds = {ClipLibrary::Get("siren1"), ClipLibrary::Get("siren2"),
                        ClipLibrary::Get("siren3")};
    m->leftSignalSound = ClipLibrary::Get("indicator");
    m->rightSignalSound = ClipLibrary::Get("ui_click");
    if (p.beams) {
      lights = &engine.CreateObject("Lights");
      low = &engine.CreateObject("Low", lights);
      high = &engine.CreateObject("High", lights);
      extra1 = &engine.CreateObject("Extra1", lights);
      extra2 = &engine.CreateObject("Extra2", lights);
      m->Lights = lights;
      m->farLowObject = low;
      m->farHighObject = high;
      m->extraFar1Object = extra1;
      m->extraFar2Object = extra2;
    }
    leftAnim = &engine.CreateObject("LeftArrow");
    rightAnim = &engine.CreateObject("RightArrow");
    m->leftSigAnim = leftAnim;
    m->RightSigAnim = rightAnim;
    // The script starts up in this first frame, so every reference has to be assigned above it.
    // Anything set later would already have been reported as missing.
    engine.Frame(kDt);
  }
  // Rounds to the nearest whole frame: 0.5 s is 25 frames, and a length that is no multiple of
  // 0.02 ends at most half a frame off.
  void Seconds(double s) { engine.RunFrames(static_cast<int>(s / kDt + 0.5), kDt); }
  // A lamp can be dark in two ways, by its object being inactive or by its Light being disabled,
  // and it counts as on only if neither holds. Without a Light the active flag decides alone. The
  // pointer must not be null, so this does not suit a Panel built without lamps.
  static bool On(const SceneObject* lamp) {
    const Light* l = lamp->GetInChildren<Light>(true);
    return lamp->activeSelf() && (!l || l->enabled());
  }
  // A running total since the Panel was made, so tests compare it with an earlier reading.
  std::size_t Ticks() const { return audio->Events(AudioEventKind::OneShot).size(); }

  // Members are destroyed in reverse order, so this order matters: the log capture exists before
  // the engine and outlives it, while physics and audio, both installed into the engine, go before
  // it does.
  LogCapture log;
  Engine engine;
  PhysicsWorld physics;
  std::unique_ptr<AudioSystem> audio;
  Rigidbody* body = nullptr;
  MotorbikeController* controller = nullptr;
  PoliceLights* flasher = nullptr;
  MotorScript* m = nullptr;
  SceneObject *rearLeft = nullptr, *rearRight = nullptr, *frontLeft = nullptr,
              *frontRight = nullptr;
  SceneObject *slow = nullptr, *lights = nullptr, *low = nullptr, *high = nullptr,
              *extra1 = nullptr, *extra2 = nullptr, *leftAnim = nullptr, *rightAnim = nullptr;
  UiImage *lightsImage = nullptr, *sirenImage = nullptr, *leftImage = nullptr,
          *rightImage = nullptr, *farImage = nullptr;
  AudioSource *siren = nullptr, *tick = nullptr;
};

TEST(MotorScriptTest, EverythingStartsOffAndDark) {
  Panel p;
  for (SceneObject* lamp : {p.rearLeft, p.rearRight, p.frontLeft, p.frontRight})
    EXPECT_FALSE(Panel::On(lamp));
  for (SceneObject* o : {p.lights, p.leftAnim, p.rightAnim}) EXPECT_FALSE(o->activeSelf());
  EXPECT_FALSE(p.flasher->redShown());
  EXPECT_FALSE(p.flasher->blueShown());
  EXPECT_FALSE(p.siren->isPlaying());
  EXPECT_EQ(p.m->farState, 0);
  // No siren has been played yet; the first press moves the index to 0.
  EXPECT_EQ(p.m->currentSirenIndex, -1);
  // A complete scene must start without a single error, which is the baseline for the
  // missing-reference test.
  for (const LogLine& l : p.log.lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

TEST(MotorScriptTest, SirenPressesAlternateStartAndStopAndEachStartPlaysTheNextClipRoundTheList) {
  Panel p;
  struct Press {
    bool playing;
    const char* clip;  // on the source after the press
    int index;
  };
  // A stop leaves clip and index where they were, and the next start steps on from there. The
  // indices run 0, 0, 1, 1, 2, 2 and, on the seventh press, wrap back to 0.
  const Press presses[] = {{true, "siren1", 0},  {false, "siren1", 0}, {true, "siren2", 1},
                           {false, "siren2", 1}, {true, "siren3", 2},  {false, "siren3", 2},
                           {true, "siren1", 0}};
  int n = 0;
  for (const Press& want : presses) {
    SCOPED_TRACE("press " + std::to_string(++n));
    p.m->PlayNextSiren();
    p.engine.Frame(kDt);
    EXPECT_EQ(p.siren->isPlaying(), want.playing);
    EXPECT_EQ(p.m->isSirenActive, want.playing);
    EXPECT_EQ(p.m->currentSirenIndex, want.index);
    // Ends the test here if no clip is set, because the next line dereferences it.
    ASSERT_TRUE(p.siren->clip());
    EXPECT_EQ(p.siren->clip()->name(), want.clip);
    EXPECT_FLOAT_EQ(p.sirenImage->color().a,
                    want.playing ? MotorScript::kLitAlpha : MotorScript::kUnlitAlpha);
    EXPECT_FLOAT_EQ(p.sirenImage->color().r, kMark.r) << "the mark keeps its colour";
  }
}

TEST(MotorScriptTest, PoliceLightsSwitchTheFlasherWhichAlternatesItsColours) {
  Panel p;
  p.m->TogglePoliceLights();
  EXPECT_TRUE(p.flasher->lightsOn);
  EXPECT_FLOAT_EQ(p.lightsImage->color().a, MotorScript::kLitAlpha);
  p.engine.Frame(kDt);
  // Which colour comes first is left open; the test only asks that exactly one shows and that the
  // other has taken over later.
  const bool redFirst = p.flasher->redShown();
  EXPECT_NE(p.flasher->redShown(), p.flasher->blueShown());
  // One and a half intervals end midway between the first change and the second, so a frame more
  // or less cannot tip the result.
  p.Seconds(p.flasher->flashInterval * 1.5);
  EXPECT_NE(p.flasher->redShown(), redFirst) << "the colours take turns";
  p.m->TogglePoliceLights();
  p.engine.Frame(kDt);
  EXPECT_FALSE(p.flasher->lightsOn);
  EXPECT_FALSE(p.flasher->redShown() || p.flasher->blueShown());
  EXPECT_FLOAT_EQ(p.lightsImage->color().a, MotorScript::kUnlitAlpha);
}

TEST(MotorScriptTest, ThreeHeadlightPressesGoLowHighOffAndOffGivesTheMarkBackItsColour) {
  Panel p;
  struct Step {
    int state;
    bool lights, low, high, extra1, extra2;
    Color mark;
  };
  const float unlit = MotorScript::kUnlitAlpha;
  // The first extra lamp burns with both beams, the second only with the high one. Off must clear
  // each child's own flag, not just hide the children through their parent. Alpha is the same in
  // all states, so the mark tells them apart by red, green and blue alone. The fourth press shows
  // that the cycle begins again at low after off.
  const Step steps[] = {{1, true, true, false, true, false, {0.f, 1.f, 0.f, unlit}},
                        {2, true, false, true, true, true, {0.2f, 0.4f, 1.f, unlit}},
                        {0, false, false, false, false, false, {kMark.r, kMark.g, kMark.b, unlit}},
                        {1, true, true, false, true, false, {0.f, 1.f, 0.f, unlit}}};
  for (const Step& s : steps) {
    SCOPED_TRACE("state " + std::to_string(s.state));
    // No frame is run after the press: the whole switch has to be done when the call returns.
    p.m->ToggleFarLights();
    EXPECT_EQ(p.m->farState, s.state);
    EXPECT_EQ(p.lights->activeSelf(), s.lights);
    EXPECT_EQ(p.low->activeSelf(), s.low);
    EXPECT_EQ(p.high->activeSelf(), s.high);
    EXPECT_EQ(p.extra1->activeSelf(), s.extra1);
    EXPECT_EQ(p.extra2->activeSelf(), s.extra2);
    const Color c = p.farImage->color();
    EXPECT_FLOAT_EQ(c.r, s.mark.r);
    EXPECT_FLOAT_EQ(c.g, s.mark.g);
    EXPECT_FLOAT_EQ(c.b, s.mark.b);
    EXPECT_FLOAT_EQ(c.a, s.mark.a);
  }
}

TEST(MotorScriptTest, AnIndicatorLightsAtOnceBlinksEveryHalfSecondAndTicksAtEachLighting) {
  Panel p;
  // Taken before the press, so that only the indicator's own ticks are counted.
  const std::size_t before = p.Ticks();
  p.m->ToggleLeftSignal();
  EXPECT_TRUE(p.m->isLeftSignalActive);
  EXPECT_TRUE(p.leftAnim->activeSelf());
  // Read before any frame has run, so the first lighting must come from the press itself and not
  // from the blink timer.
  EXPECT_TRUE(Panel::On(p.rearLeft));
  EXPECT_TRUE(Panel::On(p.frontLeft));
  EXPECT_FLOAT_EQ(p.leftImage->color().a, MotorScript::kLitAlpha);
  p.engine.Frame(kDt);
  EXPECT_EQ(p.Ticks(), before + 1);
  // With the frame above this makes 26 frames, or 0.52 s, just past the change at 0.5 s. The next
  // half second ends at 1.02 s, just past the change back to lit.
  p.Seconds(0.5);
  EXPECT_FALSE(Panel::On(p.rearLeft));
  EXPECT_FALSE(Panel::On(p.frontLeft));
  EXPECT_FLOAT_EQ(p.leftImage->color().a, MotorScript::kUnlitAlpha);
  p.Seconds(0.5);
  EXPECT_TRUE(Panel::On(p.rearLeft));
  EXPECT_EQ(p.Ticks(), before + 2) << "one tick per lighting, none when going dark";
  // The right side was not pressed and must take no part in the blinking.
  for (SceneObject* lamp : {p.rearRight, p.frontRight}) EXPECT_FALSE(Panel::On(lamp));
}

TEST(MotorScriptTest, OneIndicatorCancelsTheOtherAndItsLampsStayDark) {
  struct Case {
    const char* name;
    bool leftFirst;
  };
  // Both orders are run, since each side has its own handler and each must cancel the other.
  for (const Case c : {Case{"left then right", true}, Case{"right then left", false}}) {
    SCOPED_TRACE(c.name);
    Panel p;
    auto first = [&] { c.leftFirst ? p.m->ToggleLeftSignal() : p.m->ToggleRightSignal(); };
    auto second = [&] { c.leftFirst ? p.m->ToggleRightSignal() : p.m->ToggleLeftSignal(); };
    SceneObject* firstLamps[] = {c.leftFirst ? p.rearLeft : p.rearRight,
                                 c.leftFirst ? p.frontLeft : p.frontRight};
    SceneObject* secondLamps[] = {c.leftFirst ? p.rearRight : p.rearLeft,
                                  c.leftFirst ? p.frontRight : p.frontLeft};
    UiImage* firstImage = c.leftFirst ? p.leftImage : p.rightImage;
    SceneObject* firstAnim = c.leftFirst ? p.leftAnim : p.rightAnim;
    first();
    // 0.3 s falls inside the first side's lit half second, so its next blink change is still to
    // come when the second side takes over. That pending change must not touch the old lamps
    // again.
    p.Seconds(0.3);
    second();
    for (SceneObject* lamp : secondLamps)
      EXPECT_TRUE(Panel::On(lamp)) << "the new side lights at once";
    for (int i = 0; i < 100; ++i) {  // two seconds: the old side never lights again
      p.engine.Frame(kDt);
      // Checked in each of the 100 frames, because a short relight between two blink changes would
      // be missed by a single look at the end. The assertion leaves the test at the first bad
      // frame and so does not repeat the same failure.
      for (SceneObject* lamp : firstLamps) ASSERT_FALSE(Panel::On(lamp)) << "frame " << i;
    }
    EXPECT_FLOAT_EQ(firstImage->color().a, MotorScript::kUnlitAlpha);
    EXPECT_FALSE(firstAnim->activeSelf());
    EXPECT_FALSE(c.leftFirst ? p.m->isLeftSignalActive : p.m->isRightSignalActive);
    EXPECT_TRUE(c.leftFirst ? p.m->isRightSignalActive : p.m->isLeftSignalActive);
  }
}

TEST(MotorScriptTest, PressingARunningIndicatorStopsItDarkAndCutsTheTick) {
  Panel p;
  p.m->ToggleRightSignal();
  p.engine.Frame(kDt);
  ASSERT_TRUE(Panel::On(p.rearRight));
  p.m->ToggleRightSignal();
  // The lamps must go dark within the call, with no frame run since the second press.
  EXPECT_FALSE(Panel::On(p.rearRight));
  EXPECT_FALSE(Panel::On(p.frontRight));
  EXPECT_FALSE(p.m->isRightSignalActive);
  EXPECT_FALSE(p.rightAnim->activeSelf());
  EXPECT_FLOAT_EQ(p.rightImage->color().a, MotorScript::kUnlitAlpha);
  // The capture records a stop as an event of its own, so this shows that the source was told to
  // stop and did not merely run out.
  EXPECT_FALSE(p.audio->Events(AudioEventKind::Stop).empty()) << "the tick source was stopped";
  p.Seconds(1.5);
  EXPECT_FALSE(Panel::On(p.rearRight)) << "the blinking has ended";
}

TEST(MotorScriptTest, TheSlowObjectShowsBelowTwentyAndHidesFromTwenty) {
  Panel p;
  struct Case {
    float kmh;
    bool shown;
  };
  // The limit itself already hides the object: 19.9 shows it, 20 does not. Going from 35 to 0
  // shows that it comes back, and -25 that speed counts by size, whatever the direction.
  for (const Case c : {Case{19.9f, true}, Case{20.f, false}, Case{35.f, false}, Case{0.f, true},
                       Case{-25.f, false}}) {
    SCOPED_TRACE(c.kmh);
    // Set just before the step that reads it: no gravity, no road, so nothing changes it.
    p.body->SetVelocity(Vec3(0.f, 0.f, c.kmh / 3.6f));
    // Dividing km/h by 3.6 gives the metres per second the body takes, so 35 becomes about 9.72
    // along z.
    p.engine.Frame(kDt);
    EXPECT_NEAR(p.controller->speedKmh(), c.kmh, 0.01f);
    EXPECT_EQ(p.slow->activeSelf(), c.shown);
  }
}

TEST(MotorScriptTest, MissingReferencesAreReportedOnceAtStartInOrderAndTheHandlersSkipThem) {
  struct Case {
    const char* name;
    Parts parts;
    std::vector<std::string> errors;
  };
  Parts none;
  // All seven flags that add a part are cleared; lightsInLamps stays true but has no effect
  // without lamps.
  none.frontLamps = none.rearLamps = none.flasher = none.images = none.sources = none.sirens =
      none.beams = false;
  Parts noLights;
  noLights.lightsInLamps = false;
  // The bare scene reports twelve lines. The headlight objects and their mark are missing too but
  // have no line here, so the script has to pass over them silently. In the second case the tags
  // are found and only the Light inside each lamp is missing, which gives four lines, front pair
  // first.
  const Case cases[] = {
      {"everything missing",
       none,
       {"Tag'i 'sinyalFrontLeft' olan obje bulunamadı!",
        "Tag'i 'sinyalFrontRight' olan obje bulunamadı!",
        "PoliceLights scriptine sahip obje bulunamadı!", "Police Lights Image atanmadı!",
        "Siren Image atanmadı!", "Sol sinyal Image atanmadı!", "Sağ sinyal Image atanmadı!",
        "Tag'i 'sinyalLeft' olan obje bulunamadı!", "Tag'i 'sinyalRight' olan obje bulunamadı!",
        "AudioSource atanmadı!", "Signal AudioSource atanmadı!", "Siren sesleri atanmadı!"}},
      {"lamps without lights",
       noLights,
       {"Ön sol sinyal içinde Light bulunamadı!", "Ön sağ sinyal içinde Light bulunamadı!",
        "Sol sinyal objesi içinde Light bulunamadı!",
        "Sağ sinyal objesi içinde Light bulunamadı!"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Panel p(c.parts);
    // Runs 25 frames beyond the first, so an error repeated per frame would show up as extra
    // lines.
    p.Seconds(0.5);
    std::vector<std::string> got;
    for (const LogLine& l : p.log.lines())
      if (l.level == LogLevel::Error) got.push_back(l.text);
    // Compares whole vectors, so the wording, the number and the order of the messages all count.
    EXPECT_EQ(got, c.errors);
    // Every handler, pressed twice, with its references missing: nothing breaks and nothing
    // more is logged.
    for (int i = 0; i < 2; ++i) {
      p.m->TogglePoliceLights();
      p.m->PlayNextSiren();
      p.m->ToggleFarLights();
      p.m->ToggleLeftSignal();
      p.m->ToggleRightSignal();
      // The right press cancels the left indicator just started and leaves its own side running.
      // 0.6 s then carries it past a blink change, so the blinking meets the missing references as
      // well as the handlers do.
      p.Seconds(0.6);
    }
    std::size_t errors = 0;
    // Each comparison adds 1 for an error line and 0 for any other. The total covers the whole
    // run, so it must still equal the number reported at start.
    for (const LogLine& l : p.log.lines()) errors += l.level == LogLevel::Error;
    EXPECT_EQ(errors, c.errors.size());
  }
}

TEST(MotorScriptTest, LampsWithoutLightsStillBlinkAsObjects) {
  Parts parts;
  parts.lightsInLamps = false;
  Panel p(parts);
  p.m->ToggleLeftSignal();
  // Read straight from the objects and not through Panel::On: with no Light to switch, the blink
  // has to show in the active flag itself.
  EXPECT_TRUE(p.rearLeft->activeSelf());
  EXPECT_TRUE(p.frontLeft->activeSelf());
  // 25 frames reach the first change at 0.5 s, where the lit half ends.
  p.Seconds(0.5);
  EXPECT_FALSE(p.rearLeft->activeSelf());
}

}  // namespace
}  // namespace pc
