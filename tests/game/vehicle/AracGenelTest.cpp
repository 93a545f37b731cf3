// The patrol car's equipment panel on a scene of thirteen small cars laid out as the car
// builder lays them out, with real clips, a real store and the real audio playback state.
#include "game/vehicle/AracGenel.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animation.hpp"
#include "engine/anim/AnimationSystem.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/store/PersistentStore.hpp"
#include "engine/ui/UiImage.hpp"
#include "game/core/Keys.hpp"

namespace pc {
namespace {

// Presses the handlers of the car's equipment panel and checks what they leave on the car's
// objects, animations, images, sounds and the store. PanelScene::Build lays out the cars with one
// active, puts the tagged players and lamps on that one, hands the HUD's images and sounds to the
// panel, stores the car's index and runs two frames so the panel can bind. A test then calls
// handlers directly or by name through Invoke and reads the outcome from the raw pointers Build
// kept. Each PanelScene has its own engine and in-memory store, so tests that need several starts
// make several scenes.
constexpr double kDt = 0.02;

// 16000 zero samples at 8000 a second make two seconds of silence, longer than any stretch the
// tests play.
ClipPtr Tone(const char* name) {
  return AudioClip::FromFloat(name, 8000, std::vector<float>(16000, 0.f));
}

// A looping clip that lights `track` for the second half of `length`; its first frame is
// dark, as the car's own clips are.
std::shared_ptr<const AnimationClip> Blink(const char* name, const char* track, float length) {
  AnimationClip c(name, WrapMode::Loop);
  c.Active(track, {{0.f, false}, {length * 0.5f, true}});
  // The last key sits at half the length, so the length is set by hand to give the lit state its
  // second half.
  c.SetLength(length);
  return std::make_shared<const AnimationClip>(std::move(c));
}

struct CarParts {
  SceneObject* root = nullptr;
  SceneObject *sol = nullptr, *sag = nullptr, *lamps = nullptr, *lamps2 = nullptr,
              *isiklar = nullptr;
};

struct PanelScene {
  // Declared before the engine, which is given its address, so that it is destroyed after it.
  MemoryStore store;
  Engine engine;
  std::unique_ptr<AnimationSystem> anim;
  std::unique_ptr<AudioSystem> audio;
  std::vector<CarParts> cars;
  // The tell-tales and players of the chosen car (only that car is active).
  SceneObject *arrowL = nullptr, *arrowR = nullptr, *bar = nullptr, *grille = nullptr;
  MeshRenderer *far = nullptr, *farUzun = nullptr;
  std::vector<Light*> spots;
  AracGenel* panel = nullptr;
  AudioSource *siren1 = nullptr, *siren2 = nullptr, *siren3 = nullptr, *sinyal = nullptr,
              *sinyal2 = nullptr, *radio = nullptr, *chatter = nullptr;
  UiImage *resim1 = nullptr, *resim2 = nullptr, *siren1I = nullptr, *siren2I = nullptr,
          *lampI = nullptr, *telsizImg = nullptr, *durum = nullptr;

  // Leaves the scene empty. Build is a separate step so that a test can first write to the store,
  // or lay out a scene of its own.
  PanelScene() {
    engine.SetStore(&store);
    anim = AnimationSystem::Install(engine);
    audio = AudioSystem::Install(engine, AudioBackend::Silent);
  }

  SceneObject& Child(SceneObject& parent, const std::string& name) {
    return engine.CreateObject(name, &parent);
  }

  // Thirteen cars, `chosen` active; `withSpots` gives the headlights their two spots.
  void Build(int chosen, bool withSpots = true) {
    SceneObject& root = engine.CreateObject("Cars");
    SceneObject& test = Child(root, "test");
    for (int i = 0; i < 13; ++i) {
      CarParts c;
      // Names count from 1 and the stored index from 0: index 0 is PoliceCar1 and index 12 is
      // PoliceCar13.
      c.root = &Child(test, "PoliceCar" + std::to_string(i + 1));
      SceneObject& chassis = Child(*c.root, "Chassis");
      SceneObject& lights = Child(chassis, "Lights");
      c.sol = &Child(lights, "SinyalSol");
      c.sag = &Child(lights, "SinyalSag");
      c.lamps = &Child(lights, "Lamps");
      c.lamps2 = &Child(lights, "Lamps2");
      c.isiklar = &Child(lights, "Isiklar");
      // Just the chosen car gets tagged parts, so each tag leads to a part of the active car.
      if (i == chosen) {
        if (withSpots)
          for (const char* n : {"SpotL", "SpotR"}) {
            SceneObject& s = Child(*c.isiklar, n);
            s.SetTag("Spotlights");
            Light& l = s.Add<Light>(LightType::Spot);
            l.range = AracGenel::kDippedRange;
            l.spotAngle = AracGenel::kDippedAngle;
            spots.push_back(&l);
          }
        // Makes an object with its tag, a stopped Animation and one inactive child. The child has
        // to carry the track's name, since that is what the clip switches on and off, and it has
        // to be the first child, because Lit reads children()[0].
        auto player = [&](const char* name, const char* tag,
                          std::shared_ptr<const AnimationClip> clip,
                          const char* track) -> SceneObject& {
          SceneObject& o = Child(chassis, name);
          o.SetTag(tag);
          Animation& a = o.Add<Animation>();
          a.playAutomatically = false;
          a.AddClip(std::move(clip));
          Child(o, track).SetActive(false);
          return o;
        };
        arrowL =
            &player("ArrowLeft", "AracSinyalSol", Blink("CarArrowLight", "Arrow", 0.8f), "Arrow");
        // The right arrow's tag is AracSinyalSol2, although the lamp on its side is named
        // SinyalSag. The clip has the same name on both arrows, so the tag and the object's name
        // tell them apart.
        arrowR =
            &player("ArrowRight", "AracSinyalSol2", Blink("CarArrowLight", "Arrow", 0.8f), "Arrow");
        bar = &player("LightBar", "AracSiren", Blink("CarSiren", "RedOn", 0.5f), "RedOn");
        grille = &player("Grille", "AracLamp", Blink("CarLamp", "Left", 0.3f), "Left");
        SceneObject& f = Child(chassis, "Far");
        f.SetTag("AracFar");
        // Mesh and material stay null because the tests read the colour alone.
        far = &f.Add<MeshRenderer>(nullptr, nullptr, AracGenel::kDim);
        SceneObject& fu = Child(chassis, "FarUzun");
        fu.SetTag("AracFarUzun");
        farUzun = &fu.Add<MeshRenderer>(nullptr, nullptr, AracGenel::kDim);
      } else {
        c.root->SetActive(false);
      }
      cars.push_back(c);
    }
    // This source is not handed to the panel below. The radio tests find it playing, so the panel
    // has to look it up in the scene.
    SceneObject& radioObj = engine.CreateObject("TelsizGarage");
    chatter = &radioObj.Add<AudioSource>(Tone("radio"));
    chatter->playOnAwake = false;
    chatter->loop = true;

    SceneObject& hud = engine.CreateObject("Hud");
    auto image = [&](const char* n) { return &Child(hud, n).Add<UiImage>(); };
    auto sound = [&](const char* n) {
      AudioSource& a = Child(hud, n).Add<AudioSource>(Tone(n));
      // Nothing starts by itself, so a source that plays was started by the panel.
      a.playOnAwake = false;
      a.loop = true;
      return &a;
    };
    panel = &engine.CreateObject("AracGenel").Add<AracGenel>();
    panel->siren1Ses = siren1 = sound("siren1");
    panel->siren2Ses = siren2 = sound("siren2");
    panel->siren3Ses = siren3 = sound("siren3");
    panel->sinyalSes = sinyal = sound("sinyal");
    panel->sinyalSes2 = sinyal2 = sound("sinyal2");
    panel->radioSes = radio = sound("music");
    panel->resim1 = resim1 = image("Left");
    panel->resim2 = resim2 = image("Right");
    panel->Siren1I = siren1I = image("Siren1");
    panel->Siren2I = siren2I = image("Siren2");
    panel->LampI = lampI = image("Lamp");
    panel->telsizImg = telsizImg = image("Telsiz");
    panel->durum = durum = image("Durum");
    // Written before the frames run, because the panel reads the index when it starts.
    store.SetInt(keys::kWhichCar, chosen);
    engine.RunFrames(2, kDt);
  }
  void Frames(int n) { engine.RunFrames(n, kDt); }
  bool lightsPlaying() const { return bar->Get<Animation>()->isPlaying(); }
  // Valid for objects made by `player` in Build, which have the blinking child; an object without
  // children would be read out of bounds.
  static bool Lit(const SceneObject* player) { return player->children()[0]->activeSelf(); }
};

struct Panel : PanelScene, ::testing::Test {};

TEST_F(Panel, BindsToTheChosenCarAndStartsWithEveryLampOff) {
  // The first, a middle and the last index, so a mistake of one in the name lookup would show at
  // either end.
  for (int chosen : {0, 6, 12}) {
    SCOPED_TRACE(chosen);
    PanelScene p;
    p.Build(chosen);
    const CarParts& c = p.cars[static_cast<std::size_t>(chosen)];
    EXPECT_EQ(p.panel->SinyalSol.get(), c.sol);
    EXPECT_EQ(p.panel->SinyalSag.get(), c.sag);
    EXPECT_EQ(p.panel->LambaRed.get(), c.lamps);
    EXPECT_EQ(p.panel->Lamba2.get(), c.lamps2);
    EXPECT_EQ(p.panel->isiklar.get(), c.isiklar);
    // Build creates these objects active, so it is the panel's start that switches them off.
    for (const SceneObject* o : {c.sol, c.sag, c.lamps, c.lamps2, c.isiklar})
      EXPECT_FALSE(o->activeSelf()) << o->name() << " is lit before the player switched it on";
    EXPECT_EQ(p.panel->spotlights.size(), 2u)
        << "spots under the headlights are found before they go off";
    EXPECT_EQ(p.panel->carLampAnim2.get(), p.bar->Get<Animation>());
    EXPECT_EQ(p.panel->carLights.get(), p.far);
  }
}

TEST_F(Panel, ACarIndexOutsideTheThirteenKeepsTheScenesReferences) {
  // -1 and 13 are the nearest values outside 0 to 12. No car is bound for them, yet the reference
  // set by hand is still switched off at the start.
  for (int stored : {-1, 13, 99}) {
    SCOPED_TRACE(stored);
    PanelScene p;
    p.engine.SetStore(&p.store);
    SceneObject& mine = p.engine.CreateObject("MyLamps");
    p.store.SetInt(keys::kWhichCar, stored);
    AracGenel& g = p.engine.CreateObject("Panel").Add<AracGenel>();
    g.LambaRed = &mine;
    p.Frames(2);
    EXPECT_EQ(g.LambaRed.get(), &mine);
    EXPECT_FALSE(mine.activeSelf());
  }
}

TEST_F(Panel, HeadlightsCycleDippedLongOffAndTheFourthPressIsDippedAgain) {
  Build(3);
  struct Step {
    const char* what;
    bool on;
    float range, angle;
    Color far, farUzun;
    bool durumShown;
  };
  const Color g = AracGenel::kGreen, b = AracGenel::kBlue, d = AracGenel::kDim;
  // Range and angle return to the dipped values with the lamps off, so the next round starts from
  // them. The first mark stays kGreen through both lit steps and the second turns kBlue for long
  // range alone.
  const Step steps[] = {
      {"dipped", true, 10.f, 84.6f, g, d, true},
      {"long range", true, 30.f, 60.f, g, b, true},
      {"off", false, 10.f, 84.6f, d, d, false},
      {"dipped again", true, 10.f, 84.6f, g, d, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    // Goes through the handler's name, as a button in the scene would, where other tests call the
    // method directly.
    panel->Invoke("Lights");
    EXPECT_EQ(cars[3].isiklar->activeSelf(), s.on);
    for (const Light* l : spots) {
      EXPECT_FLOAT_EQ(l->range, s.range);
      EXPECT_FLOAT_EQ(l->spotAngle, s.angle);
    }
    EXPECT_EQ(far->color, s.far);
    EXPECT_EQ(farUzun->color, s.farUzun);
    EXPECT_EQ(durum->object().activeSelf(), s.durumShown);
  }
  // The dipped press shows the mark again without recolouring it, so it keeps the colour the off
  // press gave it.
  EXPECT_EQ(durum->color(), AracGenel::kDurumOff)
      << "from the second round the mark shows the colour left on it";
  // The count starts over with the fourth press and does not go on to 4.
  EXPECT_EQ(panel->lightState, 1);
}

TEST_F(Panel, WithoutSpotLightsLongRangeChangesNothingAndOffStillSwitchesOff) {
  Build(0, false);
  ASSERT_TRUE(panel->spotlights.empty());
  panel->Lights();
  ASSERT_TRUE(cars[0].isiklar->activeSelf());
  const Color durumBefore = durum->color();
  // With no spots to widen, this press leaves the lamps and both marks as they are. It still
  // counts, so the third press is the one that switches off.
  panel->Lights();
  EXPECT_TRUE(cars[0].isiklar->activeSelf());
  EXPECT_EQ(farUzun->color, AracGenel::kDim);
  EXPECT_EQ(durum->color(), durumBefore);
  panel->Lights();
  EXPECT_FALSE(cars[0].isiklar->activeSelf());
  EXPECT_EQ(far->color, AracGenel::kDim);
  EXPECT_EQ(farUzun->color, AracGenel::kDim);
}

TEST_F(Panel, OneIndicatorCancelsTheOther) {
  Build(1);
  panel->SinyalSolON();
  // The arrow's clip is 0.8 s long and lit from 0.4 s on, so 25 frames of 0.02 s land inside the
  // lit half.
  Frames(25);  // half a second: the tell-tale is in its lit half
  ASSERT_TRUE(Lit(arrowL));
  EXPECT_TRUE(cars[1].sol->activeSelf());
  EXPECT_TRUE(sinyal->isPlaying());

  panel->SinyalSagON();
  // The flag is inverted: true means the indicator is off and the next press switches it on.
  EXPECT_TRUE(panel->buton1Press) << "the left indicator is off";
  EXPECT_FALSE(sinyal->isPlaying());
  EXPECT_EQ(resim1->color(), AracGenel::kOffTint);
  // No frame has run since the press, so the handler itself puts the clip back to its dark first
  // frame. Stopping the clip alone would leave the arrow lit.
  EXPECT_FALSE(Lit(arrowL)) << "the left tell-tale rests on the clip's first frame";
  EXPECT_FALSE(arrowL->Get<Animation>()->isPlaying());
  EXPECT_FALSE(cars[1].sol->activeSelf());
  EXPECT_TRUE(cars[1].sag->activeSelf());
  EXPECT_EQ(resim2->color(), AracGenel::kOnTint);
  EXPECT_TRUE(sinyal2->isPlaying());
}

TEST_F(Panel, TheSameIndicatorTwiceIsOffAgainAndTheOtherIsUntouched) {
  struct Case {
    const char* press;
    // Pointers to the two flags let one loop body test both sides, with `mine` and `other` swapped
    // for the second case.
    bool AracGenel::*mine;
    bool AracGenel::*other;
  };
  for (const Case& c : {Case{"SinyalSolON", &AracGenel::buton1Press, &AracGenel::buton2Press},
                        Case{"SinyalSagON", &AracGenel::buton2Press, &AracGenel::buton1Press}}) {
    SCOPED_TRACE(c.press);
    PanelScene p;
    p.Build(2);
    p.panel->Invoke(c.press);
    EXPECT_FALSE(p.panel->*c.mine);
    p.panel->Invoke(c.press);
    EXPECT_TRUE(p.panel->*c.mine);
    EXPECT_TRUE(p.panel->*c.other);
    EXPECT_FALSE(p.cars[2].sol->activeSelf());
    EXPECT_FALSE(p.cars[2].sag->activeSelf());
    EXPECT_EQ(p.resim1->color(), AracGenel::kOffTint);
    EXPECT_EQ(p.resim2->color(), AracGenel::kOffTint);
  }
}

TEST_F(Panel, SirensShareOneLightClipSoAnySirenOffDarkensTheBar) {
  Build(4);
  Animation& lights = *bar->Get<Animation>();
  panel->Siren1();
  panel->Siren2();
  // The bar's clip is 0.5 s long and lit from 0.25 s on, so it is lit at 0.4 s.
  Frames(20);  // 0.4 s: the bar's clip is in its lit half
  ASSERT_TRUE(Lit(bar));
  EXPECT_EQ(siren1I->color(), AracGenel::kOnTint);

  panel->Siren1();
  EXPECT_FALSE(lights.isPlaying()) << "the siren lights stop";
  EXPECT_FALSE(Lit(bar)) << "and rest on the first frame";
  EXPECT_FALSE(siren1->isPlaying());
  EXPECT_TRUE(siren2->isPlaying()) << "siren 2 still sounds";
  // siren3 goes with the second siren's sound and, unlike the indicator flags, is true while that
  // sounds.
  EXPECT_TRUE(panel->siren3);
  EXPECT_EQ(siren1I->color(), AracGenel::kOffTint);
  EXPECT_EQ(siren2I->color(), AracGenel::kOnTint);
}

TEST_F(Panel, BuzzerAndSecondSirenShareOneFlag) {
  Build(4);
  panel->Siren2();
  ASSERT_TRUE(lightsPlaying());
  panel->Buzzer1();  // switches off what siren 2 switched on, but not the lights
  EXPECT_FALSE(panel->siren3);
  EXPECT_FALSE(siren2->isPlaying());
  EXPECT_TRUE(lightsPlaying());
  // The buzzer finds the shared flag off and starts the sound again. The lights were never
  // stopped, so the Siren2 press that follows finds the flag on and switches off both sound and
  // lights.
  panel->Buzzer1();
  EXPECT_TRUE(siren2->isPlaying());
  panel->Siren2();
  EXPECT_FALSE(siren2->isPlaying());
  EXPECT_FALSE(lightsPlaying());
}

TEST_F(Panel, LampGroupsAndMusicToggle) {
  Build(5);
  panel->Lamp();
  EXPECT_TRUE(cars[5].lamps->activeSelf());
  // Asks for the clip by name, so another clip playing on the grille would not pass.
  EXPECT_TRUE(grille->Get<Animation>()->IsPlaying("CarLamp"));
  EXPECT_EQ(lampI->color(), AracGenel::kOnTint);
  panel->Lamp();
  EXPECT_FALSE(cars[5].lamps->activeSelf());
  EXPECT_FALSE(grille->Get<Animation>()->isPlaying());
  EXPECT_FALSE(Lit(grille));

  panel->Lamp2();
  EXPECT_TRUE(cars[5].lamps2->activeSelf());
  panel->Lamp2();
  EXPECT_FALSE(cars[5].lamps2->activeSelf());

  // This is the music source given to the panel as radioSes, apart from the police radio's
  // chatter, which Telsiz controls.
  panel->Radio();
  EXPECT_TRUE(radio->isPlaying());
  panel->Radio();
  EXPECT_FALSE(radio->isPlaying());
}

// The scene gives no sounds or images and the store holds a car without lamps: every
// handler, pressed twice, does what it can and touches nothing that is not there.
TEST_F(Panel, MissingReferencesAreSkipped) {
  SceneObject& bare = engine.CreateObject("Cars");
  // The car has no Chassis, so each lookup below it comes back empty while the index itself is a
  // valid one.
  Child(Child(bare, "test"), "PoliceCar1");
  store.SetInt(keys::kWhichCar, 0);
  AracGenel& g = engine.CreateObject("Panel").Add<AracGenel>();
  Frames(2);
  // Goes through the panel's own list of handlers, so one added later is covered too. The second
  // press takes the way back of those that toggle.
  for (const std::string& h : g.HandlerNames()) {
    SCOPED_TRACE(h);
    EXPECT_TRUE(g.Invoke(h));
    EXPECT_TRUE(g.Invoke(h));
  }
  EXPECT_EQ(g.lightState, 2) << "the cycle still counts its two presses";
}

TEST_F(Panel, PoliceRadioStartsOnWhenNothingIsStoredAndThePressIsRemembered) {
  Build(0);
  EXPECT_EQ(store.GetInt(keys::kTelsizDurum), 1);
  EXPECT_FALSE(store.HasUnsavedChanges());
  EXPECT_TRUE(chatter->isPlaying());
  EXPECT_EQ(telsizImg->color(), AracGenel::kOnTint);
  panel->Telsiz();
  EXPECT_EQ(store.GetInt(keys::kTelsizDurum), 0);
  EXPECT_FALSE(store.HasUnsavedChanges());
  // Paused and not stopped, so that the next press can go on from the same point.
  EXPECT_TRUE(chatter->isPaused());
  EXPECT_EQ(telsizImg->color(), AracGenel::kOffTint);

  PanelScene next;  // the next scene, on the same save
  // The stores live in memory and are not shared, so the value is carried over by hand, and before
  // Build, whose frames run the panel's start.
  next.store.SetInt(keys::kTelsizDurum, store.GetInt(keys::kTelsizDurum));
  next.Build(0);
  EXPECT_FALSE(next.chatter->isPlaying());
  EXPECT_FALSE(next.panel->telsizSiren);
}

// The scene manager's radio button writes the same key: a press here goes from what is
// stored now, not from what this panel last saw.
TEST_F(Panel, PoliceRadioPressReadsTheStoredStateTheOtherButtonLeft) {
  Build(0);
  ASSERT_TRUE(panel->telsizSiren);
  store.SetInt(keys::kTelsizDurum, 0);  // the manager's button switched it off
  // Together with the stored 0 this is the state the other button leaves, while telsizSiren here
  // still says on. A press that flipped that field would write 0 again.
  chatter->Pause();
  panel->Telsiz();
  EXPECT_EQ(store.GetInt(keys::kTelsizDurum), 1) << "switched back on, not 'off' a second time";
  EXPECT_TRUE(chatter->isPlaying());
  EXPECT_EQ(telsizImg->color(), AracGenel::kOnTint);
}

TEST_F(Panel, PoliceRadioResumesFromItsPausePoint) {
  Build(0);
  Frames(30);  // 0.6 s of chatter
  panel->Telsiz();
  const double pausedAt = chatter->time();
  // About 0.6 s have played by now; the low limit of 0.3 just makes sure the clip is well past its
  // beginning, so a restart from zero could not pass below.
  ASSERT_GT(pausedAt, 0.3);
  // Frames go by while the source is paused, and its time must not move with them.
  Frames(10);
  panel->Telsiz();
  EXPECT_TRUE(chatter->isPlaying());
  // Read straight after the press with no frame between, so the position can be compared almost
  // exactly.
  EXPECT_NEAR(chatter->time(), pausedAt, 1e-6);
}

}  // namespace
}  // namespace pc
