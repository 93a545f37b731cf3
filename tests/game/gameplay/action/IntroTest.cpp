// The intro jingle and black screen, and the gameplay scene's 10-second fly-in.
#include <gtest/gtest.h>

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_gamecontroller.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/input/InputSystem.hpp"
#include "game/gameplay/action/GirisIntro.hpp"
#include "game/gameplay/action/LevelCamera.hpp"
#include "tests/game/gameplay/action/ActionTestSupport.hpp"

namespace pc {
namespace {

using test::ActionFixture;

// The engine sits in the base fixture, so it is built before the audio system and destroyed after
// it. The tests read playback through isPlaying() alone, which is why the silent backend is
// enough.
struct GirisIntroTest : ActionFixture {
  std::unique_ptr<AudioSystem> audio = AudioSystem::Install(engine, AudioBackend::Silent);
};

// At 0.02 s a frame the checks bracket both moments: frames 9 and 11 are 0.18 s and 0.22 s around
// the jingle, frames 159 and 161 are 3.18 s and 3.22 s around the black screen. Changing one Run
// count shifts all the checks after it.
TEST_F(GirisIntroTest, JingleAfterAFifthOfASecondBlackScreenAfterThreePointTwo) {
  SceneObject& screen = engine.CreateObject("Intro");
  SceneObject& black = engine.CreateObject("SiyahEkran");
  black.SetActive(false);
  auto& jingle = engine.CreateObject("Jingle").Add<AudioSource>();
  jingle.playOnAwake = false;
  // 40000 samples at 8000 Hz make five seconds of silence, so the clip cannot run out before the
  // black screen is due.
  jingle.SetClip(AudioClip::FromFloat("intro", 8000, std::vector<float>(8000 * 5, 0.f)));
  auto& intro = engine.CreateObject("GirisIntro").Add<GirisIntro>();
  intro.anaObject = &screen;
  intro.intro1 = &jingle;
  intro.siyahEkran = &black;

  Run(9);  // 0.18 s
  EXPECT_FALSE(jingle.isPlaying());
  Run(2);
  EXPECT_TRUE(jingle.isPlaying());
  Run(148);  // 3.18 s
  EXPECT_FALSE(black.activeSelf());
  EXPECT_TRUE(screen.activeSelf());
  Run(2);
  EXPECT_TRUE(black.activeSelf());
  EXPECT_FALSE(screen.activeSelf());
}

// The player cuts the intro short: every kind of fresh press does it, at once.
struct SkipCase {
  const char* name;
  // A plain function pointer: the lambdas in the suite below convert to it only as long as they
  // capture nothing.
  void (*press)(InputSystem&);
};

struct GirisIntroSkipTest : GirisIntroTest, ::testing::WithParamInterface<SkipCase> {
  // Created after the engine and audio of the base fixtures, and released in the destructor while
  // both still exist.
  std::unique_ptr<InputSystem> input = InputSystem::Install(engine);
  ~GirisIntroSkipTest() override { input.reset(); }
};

// The press comes at 0.5 s, far from the intro's own end at 3.2 s, and the five-second clip would
// still be sounding. Both the black screen and the silence one frame later can therefore only come
// from the press.
TEST_P(GirisIntroSkipTest, APressSkipsToTheBlackScreenAndStopsTheJingle) {
  SceneObject& screen = engine.CreateObject("Intro");
  SceneObject& black = engine.CreateObject("SiyahEkran");
  black.SetActive(false);
  auto& jingle = engine.CreateObject("Jingle").Add<AudioSource>();
  jingle.playOnAwake = false;
  jingle.SetClip(AudioClip::FromFloat("intro", 8000, std::vector<float>(8000 * 5, 0.f)));
  auto& intro = engine.CreateObject("GirisIntro").Add<GirisIntro>();
  intro.anaObject = &screen;
  intro.intro1 = &jingle;
  intro.siyahEkran = &black;
  Run(25);  // half a second: the jingle plays
  ASSERT_TRUE(jingle.isPlaying());
  ASSERT_FALSE(intro.done());
  GetParam().press(*input);
  Run(1);
  EXPECT_TRUE(intro.done());
  EXPECT_TRUE(black.activeSelf());
  EXPECT_FALSE(screen.activeSelf());
  EXPECT_FALSE(jingle.isPlaying());
  // Runs to about 4.5 s, past the 3.2 s at which an unskipped intro would have ended by itself.
  RunSeconds(4.0);  // the intro's own end does not come again
  EXPECT_TRUE(black.activeSelf());
  EXPECT_FALSE(jingle.isPlaying());
}

// SDL_Event is a union, so the event type decides which member may be filled: a device-added event
// carries the device number in cdevice, while the other type used here, a button press, carries
// the button in cbutton.
void ControllerButton(InputSystem& in, uint32_t type, int code) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_CONTROLLERDEVICEADDED)
    e.cdevice.which = code;
  else
    e.cbutton.button = static_cast<uint8_t>(code);
  in.HandleSdlEvent(e);
}

// The last argument turns each case's name into the test name suffix. GoogleTest accepts only
// letters, digits and underscores there, and the names must differ.
INSTANTIATE_TEST_SUITE_P(
    Presses, GirisIntroSkipTest,
    ::testing::Values(SkipCase{"Key", [](InputSystem& in) { in.KeyDown("Space"); }},
                      SkipCase{"Click",
                               [](InputSystem& in) {
                                 in.PointerDown(kMousePointerId, {400.f, 300.f});
                               }},
                      SkipCase{"Touch",
                               [](InputSystem& in) {
                                 in.PointerDown(0, {10.f, 10.f});
                               }},
                      SkipCase{"ControllerButton",
                               [](InputSystem& in) {
                                 // The controller is announced before its button goes down. It
                                 // gets number 0, which is also what the zeroed button event holds
                                 // as its device.
                                 ControllerButton(in, SDL_CONTROLLERDEVICEADDED, 0);
                                 ControllerButton(in, SDL_CONTROLLERBUTTONDOWN,
                                                  SDL_CONTROLLER_BUTTON_B);
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

// The whole test lasts 20 frames, 0.4 s, so done() cannot turn true through the intro's normal
// end. The key goes down while skipping is off and stays down when it is turned on, which
// separates a fresh press from a held key.
TEST_F(GirisIntroTest, AKeyHeldFromBeforeDoesNotSkipNorDoesAnythingOnceSkippingIsOff) {
  std::unique_ptr<InputSystem> input = InputSystem::Install(engine);
  SceneObject& black = engine.CreateObject("SiyahEkran");
  black.SetActive(false);
  auto& intro = engine.CreateObject("GirisIntro").Add<GirisIntro>();
  intro.siyahEkran = &black;
  intro.skippable = false;
  input->KeyDown("Return");
  Run(10);
  EXPECT_FALSE(intro.done());
  intro.skippable = true;
  Run(10);  // still held, no new press
  EXPECT_FALSE(intro.done());
  input->KeyUp("Return");
  input.reset();
}

// Only the black screen is assigned; the intro screen and the jingle stay null. The sequence has
// to get past both to show the black screen by 3.5 s.
TEST_F(GirisIntroTest, MissingPiecesLeaveTheirStepsUndone) {
  SceneObject& black = engine.CreateObject("SiyahEkran");
  black.SetActive(false);
  auto& intro = engine.CreateObject("GirisIntro").Add<GirisIntro>();
  intro.siyahEkran = &black;
  RunSeconds(3.5);
  EXPECT_TRUE(black.activeSelf());
}

// Members initialise in declaration order, and later ones use earlier ones: the camera needs its
// object and the fly-in camera needs the rig as parent. Keep that order when adding members.
struct LevelCameraTest : ActionFixture {
  std::unique_ptr<AnimationSystem> animation = AnimationSystem::Install(engine);
  SceneObject& main = engine.CreateObject("Main Camera");
  Camera& mainCamera = main.Add<Camera>();
  SceneObject& canvas = engine.CreateObject("Canvas1");
  SceneObject& fade = engine.CreateObject("BlackScreen");
  Animation& fadeClip = fade.Add<Animation>();
  SceneObject& news = engine.CreateObject("BreakingNew");
  SceneObject& rig = engine.CreateObject("LevelCameraRig");
  SceneObject& flyCam = engine.CreateObject("Camera", &rig);

  // The tags are in place before any test adds a LevelCamera, because the component finds the main
  // camera, canvas, fade and news by tag when it starts.
  LevelCameraTest() {
    main.SetTag("MainCamera");
    canvas.SetTag("Canvas1");
    fade.SetTag("BlackScreen");
    news.SetTag("BreakingNew");
    // With automatic play off, a playing fade means that the cut started it. The clip lasts one
    // second and its scale never changes.
    fadeClip.playAutomatically = false;
    fadeClip.AddClip(AnimationClip("FadeOut").Scale("", {{0.f, {1, 1, 1}}, {1.f, {1, 1, 1}}}));
    flyCam.Add<Camera>();
    rig.SetPosition({2.f, 5.f, -3.f});
  }

  // The component goes on the rig while the camera it hides is the rig's child, so the rig stays
  // active after the cut and can keep rising.
  LevelCamera& Add(float duration) {
    auto& lc = rig.Add<LevelCamera>();
    lc.levelCam = &flyCam;
    lc.duration = duration;
    return lc;
  }
  // Metres risen since the start, as the constructor puts the rig at y = 5.
  float Height() const { return rig.position().y - 5.f; }
};

// Counts the calls of the handler the fly-in's end runs.
struct CutCounter : Component, MissionCountdown {
  PC_COMPONENT(CutCounter)
  void StartCountdown() override { ++calls; }
  int calls = 0;
};

// What the scene shows once the fly-in is over, however it ended.
struct CutState {
  bool canvas, news, flyCam, skipButton, fadePlaying;
  float farClip;
  int cuts;
  // Compares every field, farClip exactly, so one EXPECT_EQ covers the whole state after a cut.
  bool operator==(const CutState&) const = default;
};

TEST_F(LevelCameraTest, FlyInHidesTheInterfaceForTenSecondsThenCutsBackAt300Metres) {
  LevelCamera& lc = Add(25.f);
  Run(1);
  EXPECT_EQ(lc.mainCam.get(), &mainCamera);
  EXPECT_EQ(lc.canvasUI.get(), &canvas);
  EXPECT_EQ(lc.blackScreen.get(), &fadeClip);
  EXPECT_EQ(lc.BreakingNew.get(), &news);
  // This is the rise, not a world height: the rig goes from y = 5 to y = 15, and Height() ends at
  // 10.
  EXPECT_EQ(lc.targetY(), 10.f);
  EXPECT_FALSE(canvas.activeSelf());
  EXPECT_TRUE(news.activeSelf());
  EXPECT_EQ(mainCamera.farClip, 0.f);
  EXPECT_FALSE(mainCamera.drawsGeometry()) << "the main camera draws nothing during the fly-in";

  RunSeconds(9.9);
  EXPECT_FALSE(canvas.activeSelf());
  EXPECT_TRUE(flyCam.activeSelf());
  EXPECT_FALSE(fadeClip.isPlaying());
  RunSeconds(0.2);  // 10.1 s after start
  EXPECT_TRUE(lc.introOver());
  EXPECT_TRUE(canvas.activeSelf());
  EXPECT_FALSE(news.activeSelf());
  EXPECT_FALSE(flyCam.activeSelf());
  EXPECT_EQ(mainCamera.farClip, 300.f);
  EXPECT_TRUE(fadeClip.IsPlaying("FadeOut")) << "the default clip of the fade covers the cut";
  // The cut comes at 10 s of a 25 s rise: 10 m x 10 / 25 = 4 m. The check runs at 10.12 s, about
  // 4.05 m, inside the tolerance.
  EXPECT_NEAR(Height(), 4.f, 0.1f) << "a 25 s rise is cut at 4 of its 10 metres";
  EXPECT_EQ(rig.position().x, 2.f);
  EXPECT_EQ(rig.position().z, -3.f);

  // The rise goes on unseen to its end and stays there.
  RunSeconds(15.5);
  EXPECT_FLOAT_EQ(Height(), 10.f);
  RunSeconds(5);
  EXPECT_FLOAT_EQ(Height(), 10.f);
  EXPECT_TRUE(canvas.activeSelf());
}

TEST_F(LevelCameraTest, ShortRiseReachesTheFullHeightAndWaitsForTheCut) {
  Add(5.f);
  RunSeconds(2.5);
  EXPECT_NEAR(Height(), 5.f, 0.1f);
  RunSeconds(2.6);
  EXPECT_FLOAT_EQ(Height(), 10.f);
  RunSeconds(4.7);  // 9.8 s
  EXPECT_FLOAT_EQ(Height(), 10.f);
  EXPECT_FALSE(canvas.activeSelf());
  RunSeconds(0.4);
  EXPECT_TRUE(canvas.activeSelf());
}

// Five seconds before the pause give 10 m x 5 / 25 = 2 m. The ten paused seconds would carry an
// unscaled clock past the cut, yet the canvas stays hidden until another 5.1 s of game time bring
// the total to 10.1 s.
TEST_F(LevelCameraTest, FlyInWaitsInGameTimeWhilePaused) {
  Add(25.f);
  RunSeconds(5);
  engine.time().timeScale = 0.f;
  RunSeconds(10);
  EXPECT_FALSE(canvas.activeSelf());
  const float held = Height();
  engine.time().timeScale = 1.f;
  EXPECT_NEAR(held, 2.f, 0.1f);
  RunSeconds(5.1);
  EXPECT_TRUE(canvas.activeSelf());
}

TEST_F(LevelCameraTest, ComponentOnTheFlyInCameraItselfStillFinishesTheCut) {
  // Hiding its own object ends the rise there, but not the rest of the cut.
  auto& lc = flyCam.Add<LevelCamera>();
  lc.levelCam = &flyCam;
  RunSeconds(10.1);
  EXPECT_FALSE(flyCam.activeSelf());
  EXPECT_TRUE(canvas.activeSelf());
  EXPECT_FALSE(news.activeSelf());
  EXPECT_EQ(mainCamera.farClip, 300.f);
  const float atCut = flyCam.position().y;
  RunSeconds(3);
  EXPECT_EQ(flyCam.position().y, atCut);
}

TEST_F(LevelCameraTest, MissingTaggedObjectsLeaveTheirStepsUndone) {
  // Only the tags are removed. The objects remain, so the checks below can show that they were
  // left alone; the fly-in camera is assigned directly and is still hidden.
  for (SceneObject* o : {&main, &canvas, &fade, &news}) o->SetTag("Untagged");
  LevelCamera& lc = Add(25.f);
  RunSeconds(10.1);
  EXPECT_FALSE(lc.mainCam);
  EXPECT_TRUE(lc.introOver());
  EXPECT_FALSE(flyCam.activeSelf());
  EXPECT_TRUE(canvas.activeSelf()) << "untouched";
  EXPECT_EQ(mainCamera.farClip, 1000.f);
}

struct LevelCameraSkipTest : LevelCameraTest {
  SceneObject& skip = engine.CreateObject("SkipIntro");
  CutCounter& counter = engine.CreateObject("Finish").Add<CutCounter>();
  // Hides the base Add rather than overriding it, so tests of this fixture get the skip button and
  // the countdown wired in, while the base tests run with both unset.
  LevelCamera& Add(float duration) {
    LevelCamera& lc = LevelCameraTest::Add(duration);
    lc.skipButton = &skip;
    lc.countdown = &counter;
    return lc;
  }
  // The values follow the field order of CutState. Take the state within a second of the cut,
  // because fadePlaying turns false when the one-second fade ends.
  CutState State() const {
    return {
        canvas.activeSelf(),           news.activeSelf(),  flyCam.activeSelf(), skip.activeSelf(),
        fadeClip.IsPlaying("FadeOut"), mainCamera.farClip, counter.calls};
  }
};

TEST_F(LevelCameraSkipTest, TheFullFlyInEndsInTheStateItsSkipWouldGiveAndRunsItsEndOnce) {
  LevelCamera& lc = Add(25.f);
  Run(1);
  EXPECT_TRUE(skip.activeSelf());
  RunSeconds(9.9);
  EXPECT_EQ(counter.calls, 0) << "nothing runs before the cut";
  RunSeconds(0.2);
  const CutState full = State();
  EXPECT_EQ(full, (CutState{true, false, false, false, true, 300.f, 1}));
  lc.Skip();  // too late: nothing more happens
  RunSeconds(5);
  EXPECT_EQ(counter.calls, 1);
}

TEST_F(LevelCameraSkipTest, ASkipCutsAtOnceToTheSameStateAndTheTenSecondCutNeverFollows) {
  LevelCamera& lc = Add(25.f);
  RunSeconds(2);
  // Calls Skip by name through the engine instead of on the component; the assertion also proves
  // that the name resolves to a handler on the rig.
  ASSERT_TRUE(engine.CallHandler(rig, "Skip"));
  EXPECT_TRUE(lc.introOver());
  EXPECT_EQ(State(), (CutState{true, false, false, false, true, 300.f, 1}));
  RunSeconds(1.5);
  EXPECT_FALSE(fadeClip.isPlaying()) << "the fade played once, at the skip";
  RunSeconds(10);
  EXPECT_FALSE(fadeClip.isPlaying()) << "and not again ten seconds after the start";
  EXPECT_EQ(counter.calls, 1);
  EXPECT_TRUE(canvas.activeSelf());
  // The rise goes on unseen, as after a full fly-in.
  EXPECT_NEAR(Height(), 10.f * 13.5f / 25.f, 0.1f);
}

TEST_F(LevelCameraSkipTest, ASkipBeforeTheStartCutsAsSoonAsTheFlyInHasStarted) {
  LevelCamera& lc = Add(25.f);
  lc.Skip();  // a tap in the scene's first frame, before the start steps
  Run(1);
  EXPECT_TRUE(lc.introOver());
  EXPECT_EQ(State(), (CutState{true, false, false, false, true, 300.f, 1}));
  // Passes the ten-second mark, where a second cut would raise the call count to 2.
  RunSeconds(11);
  EXPECT_TRUE(canvas.activeSelf()) << "the interface is not hidden again";
  EXPECT_EQ(counter.calls, 1);
}

TEST(SkipIntroBindingsTest, ReturnKeypadEnterAndSpacePressTheSkipControlAddedOnce) {
  Engine engine;
  auto input = InputSystem::Install(engine);
  ControlMap& map = input->controls();
  // Looked up before the skip bindings are added, so the later comparison shows whether adding
  // them renumbered an existing control.
  const ControlId brake = map.Find("brake");
  EXPECT_TRUE(AddSkipIntroBindings(map));
  const std::size_t after = map.bindings().size();
  // A repeated call returns false and leaves the number of bindings unchanged.
  EXPECT_FALSE(AddSkipIntroBindings(map));
  EXPECT_EQ(map.bindings().size(), after);
  EXPECT_EQ(map.Find("brake"), brake) << "the driving controls keep their ids";
  for (const char* key : {"Return", "Keypad Enter", "Space"}) {
    SCOPED_TRACE(key);
    input->KeyDown(key);
    // A frame runs after each key change before the control is read. Releasing the key and
    // checking again keeps one key's press from counting for the next.
    engine.RunFrames(1, 0.02);
    EXPECT_TRUE(map.Pressed(kSkipIntroControl));
    input->KeyUp(key);
    engine.RunFrames(1, 0.02);
    EXPECT_FALSE(map.Pressed(kSkipIntroControl));
  }
  input->KeyDown("Up");
  engine.RunFrames(1, 0.02);
  EXPECT_FALSE(map.Pressed(kSkipIntroControl)) << "driving off does not skip";
}

}  // namespace
}  // namespace pc
