// The weather presets of a gameplay scene and the sun's colour, on a small scene with the
// thirteen cars' rain effects, a rain sound and a thunder sound, stepped at 0.02 s.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.hpp"
#include "engine/audio/ClipLibrary.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/SceneLook.hpp"
#include "engine/store/PersistentStore.hpp"
#include "engine/systems/InstallSystems.hpp"
#include "game/city/DirectionalLightColorChanger.hpp"
#include "game/city/HavaDurumu.hpp"
#include "game/core/Keys.hpp"
#include "game/core/Tags.hpp"

namespace pc {
namespace {

// Also the unit of the timing tolerances below: a change can be seen only at a frame's end, so it
// may show up to one frame after its nominal time.
constexpr double kDt = 0.02;
// What the scene file set before the weather starts: neither clear nor storm.
constexpr Color kSceneAmbient{0.5f, 0.4f, 0.3f, 1.f};
// Differs from the clear and storm skies, so an untouched sky can be told from one that a preset
// has written.
const SkyMaterial kSceneSky{{0.9f, 0.1f, 0.1f, 1.f}, {0.1f, 0.9f, 0.1f, 1.f}, {0, 0, 0, 1}, 2.f};

// Exact comparison works because the tests expect preset colours to be copied in whole; a blended
// or recomputed colour would fail here.
bool Same(const Color& a, const Color& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
// Compares the three colours alone, so a difference in another setting, such as the fourth value
// of kSceneSky, goes unnoticed.
bool SameSky(const SkyMaterial& a, const SkyMaterial& b) {
  return Same(a.top, b.top) && Same(a.horizon, b.horizon) && Same(a.bottom, b.bottom);
}

// Builds the scene with the weather object still switched off. A test may change the fields of
// `hava` after construction, then calls Start() once, and reads the results through the pointers
// kept here.
class WeatherScene {
 public:
  WeatherScene(int preset, int whichCar) : engine(EngineConfig{1}) {
    engine.SetStore(&store);
    store.SetInt(keys::kWhichCar, whichCar);
    SceneObject& env = engine.CreateObject("Environment");
    look = &env.Add<SceneLook>();
    look->look.ambient = kSceneAmbient;
    look->look.sky = kSceneSky;
    // Every car with its rain, active and unplayed, as the car builder leaves them.
    SceneObject& group = engine.CreateObject(paths::kCarsGroup, &engine.CreateObject(paths::kCars));
    // The index in `rains` is the zero-based car number that goes into the store, while object
    // names count from one: index 3 is PoliceCar4.
    for (int i = 0; i < 13; ++i) {
      SceneObject& car = engine.CreateObject(paths::PoliceCarName(i), &group);
      SceneObject& r = engine.CreateObject(paths::kRain, &car);
      ParticleSettings p;
      // With no play on awake, a rain effect that is found playing was started by the weather.
      p.playOnAwake = false;
      r.Add<ParticleSystem>(p);
      rains.push_back(&r);
    }
    // The sounds are set up switched off, so that no source plays on being added.
    SceneObject& sound = engine.CreateObject("RainSound");
    // This object stays off after the setup, so its active flag later tells whether the weather
    // switched the rain sound on.
    sound.SetActive(false);
    sound.Add<AudioSource>(ClipLibrary::Get("rain")).loop = true;
    SceneObject& thunderObject = engine.CreateObject("Thunder");
    thunderObject.SetActive(false);
    thunder = &thunderObject.Add<AudioSource>(ClipLibrary::Get("thunder"));
    // Cleared before the object is switched on below, which would otherwise sound a thunder that
    // the tests would count.
    thunder->playOnAwake = false;
    thunderObject.SetActive(true);

    weather = &engine.CreateObject("Weather");
    weather->SetActive(false);  // fields are set before its creation, as a scene file does
    hava = &weather->Add<HavaDurumu>();
    hava->yazi = preset;
    hava->ThunderSes = thunder;
    hava->rainSes = &sound;
    rainSound = &sound;
  }
  // The body runs before any member is destroyed, so the systems are reset while the engine, its
  // objects and the store still exist.
  ~WeatherScene() { systems.Reset(); }

  // Starts the weather: its start step runs in the next frame.
  void Start() {
    weather->SetActive(true);
    engine.RunFrames(1, kDt);
    // Read after the frame that ran the start step, so the delays in the tests count from that
    // step and not from the scene's creation.
    startTime = engine.time().time;
  }
  // Adding 0.5 before the cast rounds to the nearest frame: 30 s gives 1500 even if the division
  // lands just below it.
  void RunFor(double seconds) { engine.RunFrames(static_cast<int>(seconds / kDt + 0.5), kDt); }

  bool Playing(int car) const { return rains[car]->Get<ParticleSystem>()->isPlaying(); }
  // Game times, from the weather's start, of every start of the clip.
  std::vector<double> Starts(const std::string& clip) const {
    // Nothing is filtered by time: a start before the weather's own would be kept too, with a
    // negative time, and would upset the counts.
    std::vector<double> out;
    for (const SoundStart& s : systems.audio->plays().starts())
      if (s.clip == clip) out.push_back(s.time - startTime);
    return out;
  }

  // Declared before the engine, which is given a pointer to it: members are destroyed in reverse
  // order, so the store outlives the engine.
  MemoryStore store;
  Engine engine;
  EngineSystemSet systems =
      InstallEngineSystems(engine, {.systems = kParticleSystem | kAudioSystem});
  SceneLook* look = nullptr;
  std::vector<SceneObject*> rains;
  SceneObject* rainSound = nullptr;
  AudioSource* thunder = nullptr;
  SceneObject* weather = nullptr;
  HavaDurumu* hava = nullptr;
  double startTime = 0.0;
};

TEST(HavaDurumu, StormOnCarThreeRainsOnCarFourWithItsSoundAndTheStormSky) {
  WeatherScene w(2, 3);
  w.Start();
  EXPECT_TRUE(Same(w.look->look.ambient, HavaDurumu::kStormAmbient));
  EXPECT_TRUE(SameSky(w.look->look.sky, SkyMaterial::Storm()));
  // The fixture never sets `rain`, so the weather itself must have found it from the stored car
  // number.
  EXPECT_EQ(w.hava->rain.get(), w.engine.Find("Cars/test/PoliceCar4/Rain"));
  EXPECT_TRUE(w.rains[3]->activeSelf());
  EXPECT_TRUE(w.Playing(3)) << "the rain is played, not only switched on";
  // Cars 2 and 4 would catch a number that is off by one; 0 and 12 are the two ends of the row.
  for (int car : {0, 2, 4, 12}) EXPECT_FALSE(w.Playing(car)) << "car " << car;
  EXPECT_TRUE(w.rainSound->activeSelf());
  // Exactly one start also rules out a doubled one, say by switching the object on and then
  // playing its source as well.
  EXPECT_EQ(w.Starts("rain").size(), 1u);
  w.RunFor(1.0);
  EXPECT_GT(w.rains[3]->Get<ParticleSystem>()->particleCount(), 0u) << "and it falls";
}

TEST(HavaDurumu, ThunderComesFourSecondsAfterTheStartThenEvery25_4Seconds) {
  WeatherScene w(2, 3);
  w.Start();
  // The ambient light frame by frame over the first cycle: blue flash, white, storm.
  struct Change {
    double at;
    Color ambient;
  };
  std::vector<Change> changes;
  // Taken after the start step, so the storm ambient set there is not recorded as a change.
  Color last = w.look->look.ambient;
  while (w.engine.time().time - w.startTime < 5.0) {
    w.engine.RunFrames(1, kDt);
    if (!Same(w.look->look.ambient, last))
      changes.push_back({w.engine.time().time - w.startTime, last = w.look->look.ambient});
  }
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_TRUE(Same(changes[0].ambient, HavaDurumu::kFlashBlue));
  EXPECT_TRUE(Same(changes[1].ambient, HavaDurumu::kFlashWhite));
  EXPECT_TRUE(Same(changes[2].ambient, HavaDurumu::kStormAmbient));
  const double expected[] = {4.0, 4.2, 4.4};
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(changes[i].at, expected[i], kDt + 1e-6) << i;

  // With the 5 s already run this reaches about 65 s: the third thunder at 54.8 s is in, a fourth
  // at 80.2 s is not.
  w.RunFor(60.0);
  const std::vector<double> thunders = w.Starts("thunder");
  ASSERT_EQ(thunders.size(), 3u) << "at 4, 29.4 and 54.8 s";
  // Times from the start get two frames of slack, since lateness can add up over the cycles; the
  // gap checked afterwards gets one, which keeps the period itself tight.
  for (std::size_t i = 0; i < thunders.size(); ++i)
    EXPECT_NEAR(thunders[i], 4.0 + 25.4 * static_cast<double>(i), 2 * kDt) << i;
  EXPECT_NEAR(thunders[2] - thunders[1], 25.4, kDt + 1e-6);
  EXPECT_EQ(w.hava->thunders(), 3);
}

TEST(HavaDurumu, ThunderEndsWithItsObject) {
  WeatherScene w(2, 0);
  w.Start();
  w.RunFor(10.0);
  w.engine.Destroy(w.weather);
  // Runs to about 40 s, past 29.4 s, when a second thunder would have come had the weather lived
  // on.
  w.RunFor(30.0);
  EXPECT_EQ(w.Starts("thunder").size(), 1u);
}

TEST(HavaDurumu, FairPresetsSetTheirAmbientUnderTheClearSkyAndStayDry) {
  struct Case {
    int preset;
    Color ambient;
  };
  for (const Case c : {Case{0, HavaDurumu::kClearAmbient}, Case{1, HavaDurumu::kClearAmbient},
                       Case{3, HavaDurumu::kClearAmbient}, Case{4, HavaDurumu::kBlueAmbient}}) {
    WeatherScene w(c.preset, 3);
    w.Start();
    // Long enough to pass both 4 s and 29.4 s, so a storm cycle running by mistake would be heard.
    w.RunFor(30.0);
    EXPECT_TRUE(Same(w.look->look.ambient, c.ambient)) << c.preset;
    EXPECT_TRUE(SameSky(w.look->look.sky, SkyMaterial::Clear())) << c.preset;
    // The rain object was active at the start, so the weather has to switch it off, not merely
    // leave it unplayed.
    EXPECT_FALSE(w.rains[3]->activeSelf()) << c.preset;
    EXPECT_FALSE(w.rainSound->activeSelf()) << c.preset;
    EXPECT_TRUE(w.Starts("rain").empty()) << c.preset;
    EXPECT_TRUE(w.Starts("thunder").empty()) << c.preset;
  }
}

TEST(HavaDurumu, APresetOutsideZeroToFourChangesNothing) {
  // -1 and 5 lie directly beside the valid range, 1000 far beyond it.
  for (int preset : {-1, 5, 1000}) {
    WeatherScene w(preset, 3);
    w.Start();
    w.RunFor(30.0);
    EXPECT_TRUE(Same(w.look->look.ambient, kSceneAmbient)) << preset;
    EXPECT_TRUE(SameSky(w.look->look.sky, kSceneSky)) << preset;
    EXPECT_TRUE(w.rains[3]->activeSelf()) << "the rain stays as the scene set it";
    EXPECT_FALSE(w.rainSound->activeSelf());
    EXPECT_TRUE(w.Starts("thunder").empty()) << preset;
  }
}

TEST(HavaDurumu, CarsFromSixOnRainOnWhatTheSceneSupplies) {
  WeatherScene w(2, 8);
  // Must come before Start(), as the start step is where the weather settles which rain to play.
  w.hava->rain = w.rains[8];  // the scene's own pick for "Cars/test/PoliceCar9"
  w.Start();
  EXPECT_EQ(w.hava->rain.get(), w.rains[8]);
  EXPECT_TRUE(w.Playing(8));
  for (int car = 0; car < 6; ++car) EXPECT_FALSE(w.Playing(car)) << car;

  WeatherScene none(2, 6);  // nothing supplied: the storm comes without rain, and safely
  none.Start();
  // Covers the first thunder and its flashes, which end at 4.4 s, so the ambient is back at the
  // storm colour when it is checked.
  none.RunFor(5.0);
  EXPECT_TRUE(Same(none.look->look.ambient, HavaDurumu::kStormAmbient));
  EXPECT_EQ(none.Starts("thunder").size(), 1u);
  for (int car = 0; car < 13; ++car) EXPECT_FALSE(none.Playing(car)) << car;
}

TEST(DirectionalLightColorChanger, TheSunTakesWhiteAndLogsItsHexDigits) {
  Engine engine;
  SceneObject& sun = engine.CreateObject("Sun");
  Light& light = sun.Add<Light>(LightType::Directional);
  light.color = {1.f, 0.5f, 0.2f, 1.f};
  DirectionalLightColorChanger& d =
      engine.CreateObject("Changer").Add<DirectionalLightColorChanger>();
  d.directionalLight = &light;
  // Capturing begins after the objects are made, so the line count below covers just the frame
  // that follows.
  LogCapture log;
  engine.RunFrames(1, kDt);
  EXPECT_TRUE(Same(light.color, {1.f, 1.f, 1.f, 1.f}));
  EXPECT_EQ(log.Count("En İyi Seçilen Renk: FFFFFF"), 1u);
  EXPECT_EQ(log.lines().size(), 1u);
  // The table's ends, as eight-bit values over 255 with alpha 1.
  EXPECT_EQ(DirectionalLightColorChanger::Hex(d.realisticDaylightColors[0]), "FFDFBA");
  EXPECT_EQ(DirectionalLightColorChanger::Hex(d.realisticDaylightColors[19]), "000080");
  // The hex string has no alpha digits, so alpha needs this check of its own.
  for (const Color& c : d.realisticDaylightColors) EXPECT_EQ(c.a, 1.f);
}

TEST(DirectionalLightColorChanger, NoSunOrOneThatIsNotDirectionalIsReportedAndLeftAlone) {
  // The first pass leaves the light unset, the second sets a point light; both must end in the
  // same error.
  for (const bool set : {false, true}) {
    Engine engine;
    Light& lamp = engine.CreateObject("Lamp").Add<Light>(LightType::Point);
    lamp.color = {1.f, 0.5f, 0.2f, 1.f};
    auto& d = engine.CreateObject("Changer").Add<DirectionalLightColorChanger>();
    if (set) d.directionalLight = &lamp;
    LogCapture log;
    engine.RunFrames(1, kDt);
    EXPECT_TRUE(log.Contains(DirectionalLightColorChanger::kNoSunError)) << set;
    // A single line also means that no chosen colour was logged after the error.
    EXPECT_EQ(log.lines().size(), 1u) << "the error alone: " << set;
    EXPECT_TRUE(Same(lamp.color, {1.f, 0.5f, 0.2f, 1.f})) << set;
  }
}

}  // namespace
}  // namespace pc
