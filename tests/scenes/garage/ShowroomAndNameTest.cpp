// The garage as the game builds it: the showroom camera circling the car on every screen
// shape, and the officer's name typed, saved in a real save file and found after a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Platform.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/render/Camera.hpp"
#include "engine/store/PersistentStore.hpp"
#include "engine/store/SqliteStore.hpp"
#include "engine/systems/InstallSystems.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiRect.hpp"
#include "game/core/CarCatalogue.hpp"
#include "game/core/Keys.hpp"
#include "game/garage/CameraLookAtCar.hpp"
#include "game/garage/Turntable.hpp"
#include "scenes/garage/GarageScene.hpp"
#include "tests/scenes/kit/UiTestSupport.hpp"
#include "tests/support/TempRoot.hpp"

namespace pc {
namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Screen final : ScreenInfo {
  Vec2 size{1920.f, 1080.f};
  Vec2 ScreenSize() const override { return size; }
};

// One run of the game on a store: the garage with real input and widget events.
struct Garage {
  Screen screen;
  Engine engine;
  EngineSystemSet systems = InstallEngineSystems(engine, {.systems = kInputSystem | kEventSystem});
  InputSystem& input = *systems.input;

  Garage(PersistentStore& store, Vec2 size) {
    screen.size = size;
    engine.SetService<ScreenInfo>(&screen);
    engine.SetStore(&store);
    engine.RegisterScene("Garage", BuildGarageScene);
    engine.RegisterScene("Oyun", [](Scene& s) { s.CreateObject("GameplayStandIn"); });
    engine.LoadScene("Garage");
    Frames(2);
  }
  ~Garage() { systems.Reset(); }

  void Frames(int n) { engine.RunFrames(n, kFrame); }
  SceneObject& At(const std::string& path) const {
    SceneObject* o = engine.FindByPathIncludingInactive(path);
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
  }
  bool Shown(const std::string& path) const { return At(path).activeInHierarchy(); }
  UiBox Box(const std::string& path) const { return At(path).Get<UiRect>()->ScreenBox(); }
  std::string Plate() const {
    return At("OfficerCanvas/OfficerName/policeName").Get<Text>()->text();
  }
  InputField& Field() const { return *At("OfficerCanvas/NamePanel/inputText").Get<InputField>(); }
  CameraLookAtCar& Camera() const { return *At("ShowroomCamera").Get<CameraLookAtCar>(); }
  void Tap(const std::string& path) {
    const Vec2 at = Box(path).center();
    input.PointerDown(kMousePointerId, at);
    Frames(1);
    input.PointerUp(kMousePointerId, at);
    Frames(1);
  }
  void Press(const char* key) {
    input.KeyDown(key);
    Frames(1);
    input.KeyUp(key);
    Frames(1);
  }
};

const Vec2 kScreens[] = {
    {1920.f, 1080.f}, {2340.f, 1080.f}, {1280.f, 960.f}, {1280.f, 720.f}, {2400.f, 1080.f}};

// Round the whole circle, a twelfth at a time: the camera stays inside the hall and the
// car on show stays between the name and price above, the buy row below and the arrows.
TEST(ShowroomCameraTest, RoundTheCircleTheCarStaysFramedAndTheCameraInsideTheHall) {
  for (const Vec2 size : kScreens) {
    SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
    MemoryStore store;
    store.SetInt(keys::kIlkDefaSaveField, 1);  // the name panel shut, the car in full view
    Garage g(store, size);
    const pc::Camera& lens = *g.At("ShowroomCamera").Get<pc::Camera>();
    SceneObject& car = g.At("Showroom3D/Turntable/Cars/car1");
    const float start = g.Camera().targetRotation();
    g.input.KeyDown("E");
    for (int step = 0; step < 12; ++step) {
      g.Frames(20);  // 30 degrees at 90 a second
      SCOPED_TRACE(g.Camera().targetRotation() - start);
      const Vec3 eye = g.At("ShowroomCamera").position();
      EXPECT_LT(std::abs(eye.x), 10.5f);
      EXPECT_GT(eye.z, -9.5f) << "in front of the back wall's shutters";
      EXPECT_LT(eye.z, 13.5f);
      const auto seen = lens.WorldToScreenPoint(car.TransformPoint(Vec3(0.f, 0.7f, 0.f)), size);
      ASSERT_TRUE(seen.has_value());
      EXPECT_GT(seen->y, g.Box("GarageCanvas/Locked").max.y);
      EXPECT_LT(seen->y, g.Box("GarageCanvas/Buton4").min.y);
      EXPECT_GT(seen->x, g.Box("GarageCanvas/Back").max.x);
      EXPECT_LT(seen->x, g.Box("GarageCanvas/Next").min.x);
    }
    g.input.KeyUp("E");
    g.Frames(1);
    EXPECT_GE(g.Camera().targetRotation() - start, 360.f);
  }
}

TEST(ShowroomCameraTest, ADragOnTheShowroomTurnsItAndOneThatBeginsOnAButtonDoesNot) {
  MemoryStore store;
  store.SetInt(keys::kIlkDefaSaveField, 1);
  Garage g(store, Vec2(2340.f, 1080.f));
  Turntable& turntable = *g.At("Showroom3D/Turntable").Get<Turntable>();
  for (const char* from : {"GarageCanvas/FreeDrive", "GarageCanvas/Buton4",
                           "OfficerCanvas/OfficerName", "GarageCanvas/eklentiler"}) {
    SCOPED_TRACE(from);
    const Vec2 at = g.Box(from).center();
    g.input.PointerDown(0, at);
    g.Frames(1);
    const float before = g.Camera().targetRotation();
    g.input.PointerMove(0, at + Vec2(-300.f, 0.f));
    g.Frames(1);
    EXPECT_FALSE(g.Camera().isUserInteracting());
    EXPECT_FALSE(turntable.stopped());
    EXPECT_NEAR(g.Camera().targetRotation() - before, 5.f / 60.f, 1e-3f);
    g.input.PointerUp(0, at + Vec2(-300.f, 0.f));
    g.Frames(1);
  }
  EXPECT_FALSE(g.Shown("GarageCanvas/loading")) << "no mode started by the drags";

  // Over the car, where nothing lies on the screen.
  const Vec2 open =
      (g.Box("GarageCanvas/Back").center() + g.Box("GarageCanvas/Next").center()) * 0.5f;
  g.input.PointerDown(0, open);
  g.Frames(1);
  const float before = g.Camera().targetRotation();
  g.input.PointerMove(0, open + Vec2(120.f, 0.f));
  g.Frames(1);
  EXPECT_TRUE(g.Camera().isUserInteracting());
  EXPECT_TRUE(turntable.stopped());
  EXPECT_NEAR(g.Camera().targetRotation() - before, 20.f, 1e-3f);
  g.input.PointerUp(0, open + Vec2(120.f, 0.f));
  g.Frames(1);
  EXPECT_FALSE(turntable.stopped());
}

// The plate and the first-run panel, on every screen shape, against every other widget, for a car
// owned (with and without the extras panel) and one for sale: on the screen and clear of everything
// the garage draws.
TEST(OfficerNameLayoutTest, ThePlateAndThePanelKeepClearOfTheGaragesWidgets) {
  for (const Vec2 size : kScreens) {
    SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
    MemoryStore store;
    Garage g(store, size);
    ASSERT_TRUE(g.Shown("OfficerCanvas/NamePanel"));
    for (const char* state : {"owned", "owned without extras", "for sale"}) {
      SCOPED_TRACE(state);
      if (std::string(state) == "owned without extras") g.Tap("GarageCanvas/Buton4");
      if (std::string(state) == "for sale") g.Tap("GarageCanvas/Next");
      // Everything else on the screen: the garage's canvas and any other of the scene's.
      std::vector<test::Drawn> garage, mine;
      for (const auto& root : g.engine.activeScene().roots())
        if (root->Get<pc::Canvas>() && root->name() != "OfficerCanvas")
          test::CollectDrawn(*root, garage);
      test::CollectDrawn(g.At("OfficerCanvas"), mine);
      ASSERT_EQ(mine.size(), 2u) << mine.size() << (mine.empty() ? "" : mine[0].path);
      for (const test::Drawn& m : mine) {
        EXPECT_TRUE(test::Inside(m.box, size)) << m.path;
        for (const test::Drawn& d : garage)
          EXPECT_TRUE(test::Apart(m.box, d.box)) << m.path << " overlaps " << d.path;
      }
    }
  }
}

struct HostileName {
  const char* label;
  const char* name;
};

// Typed into the field, saved with Enter while a car for sale is on show (so Enter, were it
// to leak, would press BUY and open the not-enough-coins notice), saved into the file, and
// shown exactly so after a restart.
TEST(OfficerNameTest, AHostileNameRoundTripsVerbatimThroughTheSaveFileAndARestart) {
  const HostileName names[] = {
      {"quotes", "O'Brien \"Ace\" `x`"},
      {"sql", "'); DROP TABLE kv;--"},
      {"printf", "%s%n%x%d %%"},
      {"fmt", "{} {0} {:>99}"},
      {"turkish", "Çağrı Şahinoğlu İĞÜŞ"},
      {"markup and escapes", "<b>\\n\\\\</b> &amp;"},
      {"beyond the basic plane", "Ali \xF0\x9F\x91\xAE Veli"},
  };
  for (const HostileName& n : names) {
    SCOPED_TRACE(n.label);
    const auto file = test::TempRoot() / (std::string("officer-name-") + n.label + ".db");
    std::filesystem::remove(file);
    {
      auto store = SqliteStore::Open(file);
      Garage g(*store, Vec2(1920.f, 1080.f));
      ASSERT_TRUE(g.Shown("OfficerCanvas/NamePanel"));
      g.Tap("GarageCanvas/Next");
      ASSERT_TRUE(g.Shown("GarageCanvas/BuyButton"));
      g.Tap("OfficerCanvas/NamePanel/inputText");
      ASSERT_TRUE(g.Field().focused());
      g.input.TextInput(n.name);
      g.Frames(1);
      g.Press("Return");
      EXPECT_FALSE(g.Shown("OfficerCanvas/NamePanel"));
      EXPECT_FALSE(g.Shown("GarageCanvas/NotEnough")) << "Enter pressed BUY behind the field";
      EXPECT_EQ(g.Plate(), n.name);
      ASSERT_TRUE(store->Save());
    }
    auto store = SqliteStore::Open(file);
    EXPECT_EQ(store->GetString(keys::kTutorialTextKeyName), n.name);
    Garage g(*store, Vec2(1920.f, 1080.f));
    EXPECT_FALSE(g.Shown("OfficerCanvas/NamePanel"));
    EXPECT_EQ(g.Plate(), n.name);
    EXPECT_EQ(g.Field().text(), n.name);
    store.reset();
    std::filesystem::remove(file);
  }
}

// Keys and a controller reach the name as fingers do: N puts the keyboard in the field,
// Escape drops the edit (and asks nothing of the garage behind), the controller's RB opens
// the field and RB again saves and closes.
TEST(OfficerNameTest, KeysAndAControllerOpenEditAndCloseTheName) {
  MemoryStore store;
  store.SetInt(keys::kIlkDefaSaveField, 1);
  store.SetString(keys::kTutorialTextKeyName, "Deniz");
  Garage g(store, Vec2(1280.f, 720.f));
  ASSERT_FALSE(g.Shown("OfficerCanvas/NamePanel"));
  g.Press("N");
  EXPECT_TRUE(g.Shown("OfficerCanvas/NamePanel"));
  EXPECT_TRUE(g.Field().focused());
  EXPECT_EQ(g.Field().text(), "Deniz") << "the N that opened it is not typed";
  g.input.TextInput(" Kaya");
  g.Frames(1);
  g.Press("Escape");
  EXPECT_FALSE(g.Shown("OfficerCanvas/NamePanel"));
  EXPECT_FALSE(g.Shown("GarageCanvas/QuitQuestion")) << "Escape asked to quit";
  EXPECT_EQ(g.Plate(), "Deniz");
  EXPECT_EQ(store.GetString(keys::kTutorialTextKeyName), "Deniz");

  test::ControllerEvent(g.input, SDL_CONTROLLERDEVICEADDED, 0);
  auto pad = [&] {
    test::ControllerEvent(g.input, SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    g.Frames(1);
    test::ControllerEvent(g.input, SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    g.Frames(1);
  };
  pad();
  EXPECT_TRUE(g.Shown("OfficerCanvas/NamePanel"));
  EXPECT_TRUE(g.Field().focused());
  g.input.TextInput(" Kaya");  // an on-screen keyboard types
  g.Frames(1);
  pad();
  EXPECT_FALSE(g.Shown("OfficerCanvas/NamePanel"));
  EXPECT_EQ(g.Plate(), "Deniz Kaya");
  EXPECT_EQ(store.GetString(keys::kTutorialTextKeyName), "Deniz Kaya");

  test::ControllerEvent(g.input, SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
  g.Frames(1);
  test::ControllerEvent(g.input, SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
  g.Frames(1);
  EXPECT_TRUE(g.Shown("GarageCanvas/FreeCoins/Panel")) << "LB is the free coins' button";
  EXPECT_FALSE(g.Shown("OfficerCanvas/NamePanel"));
  pad();
  EXPECT_FALSE(g.Shown("OfficerCanvas/NamePanel")) << "the name waits behind the modal panel";
}

// A new player who would rather not give a name closes the first start's panel with
// nothing stored, and it stays shut at the next start.
TEST(OfficerNameTest, CloseShutsTheFirstStartsPanelWithNothingStored) {
  MemoryStore store;
  {
    Garage g(store, Vec2(1920.f, 1080.f));
    ASSERT_TRUE(g.Shown("OfficerCanvas/NamePanel"));
    g.Tap("OfficerCanvas/NamePanel/Close");
    EXPECT_FALSE(g.Shown("OfficerCanvas/NamePanel"));
    EXPECT_EQ(g.Plate(), "");
    EXPECT_EQ(store.GetString(keys::kTutorialTextKeyName), "");
  }
  Garage g(store, Vec2(1920.f, 1080.f));
  EXPECT_FALSE(g.Shown("OfficerCanvas/NamePanel"));
}

// The garage's own buttons draw under its panels: SETTINGS and UPGRADES come before every
// panel that opens over them in the canvas.
TEST(GarageLayoutTest, TheGaragesButtonsDrawUnderItsPanels) {
  MemoryStore store;
  store.SetInt(keys::kIlkDefaSaveField, 1);
  Garage g(store, Vec2(1920.f, 1080.f));
  const SceneObject& canvas = g.At("GarageCanvas");
  auto index = [&](const char* name) {
    for (std::size_t i = 0; i < canvas.childCount(); ++i)
      if (canvas.child(i)->name() == name) return static_cast<int>(i);
    ADD_FAILURE() << "no " << name << " on the garage's canvas";
    return -1;
  };
  for (const char* button : {"SettingsButton", "Upgrades"})
    for (const char* panel : {"StatsPanel", "DailyReward", "FreeCoins", "SettingsPanel"}) {
      SCOPED_TRACE(std::string(button) + " under " + panel);
      EXPECT_LT(index(button), index(panel));
    }
}

}  // namespace
}  // namespace pc
