// The small HUD pieces of driving: pedal clips, the held-button flag, dragging a widget and
// the stick that clicks a button, through the real event system and input.
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animation.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/UiImage.hpp"
#include "engine/ui/UiRect.hpp"
#include "game/vehicle/Drag.hpp"
#include "game/vehicle/FixedButton.hpp"
#include "game/vehicle/GasFrenScript.hpp"
#include "game/vehicle/StickFlick.hpp"
#include "tests/engine/ui/UiTestScene.hpp"

namespace pc {
namespace {

// Drives four small components through the paths the game uses: handlers called by name, pointer
// events and SDL controller events. The pedal test needs only an engine and steps no frame. The
// others share the UiTest scene, hand events to its input and call Frame() so that they are
// delivered before the result is read.
TEST(GasFrenScriptTest, EachPedalHandlerPlaysItsClip) {
  Engine engine;
  auto pedal = [&](const char* name, const char* down, const char* up) {
    Animation& a = engine.CreateObject(name).Add<Animation>();
    a.playAutomatically = false;
    for (const char* clip : {down, up}) {
      AnimationClip c(clip);
      c.Scale("", {{0.f, Vec3(1.f)}, {0.1f, Vec3(0.9f)}});
      a.AddClip(std::move(c));
    }
    return &a;
  };
  GasFrenScript& g = engine.CreateObject("Pedals").Add<GasFrenScript>();
  g.gasA = pedal("Gas", "GasAnim", "GasAnim2");
  g.frenA = pedal("Fren", "FrenAnim", "FrenAnim2");
  struct Case {
    const char* handler;
    Animation* player;
    const char* clip;
  };
  // The second handler of each pedal runs while the first one's clip has just been started, so it
  // must start its own clip over that one.
  for (const Case& c :
       {Case{"GasPress", g.gasA.get(), "GasAnim"}, Case{"GasPress2", g.gasA.get(), "GasAnim2"},
        Case{"FrenPress", g.frenA.get(), "FrenAnim"},
        Case{"FrenPress2", g.frenA.get(), "FrenAnim2"}}) {
    SCOPED_TRACE(c.handler);
    ASSERT_TRUE(g.Invoke(c.handler));
    EXPECT_TRUE(c.player->IsPlaying(c.clip));
  }
  // With no players assigned the handlers must still be found and run, simply playing nothing.
  GasFrenScript& bare = engine.CreateObject("Bare").Add<GasFrenScript>();
  for (const char* h : {"GasPress", "GasPress2", "FrenPress", "FrenPress2"})
    EXPECT_TRUE(bare.Invoke(h));
}

using HudPieces = test::UiTest;

// Counts button clicks. The button reaches it by the handler name "Hit", so that string must match
// the one given to AddHandler.
struct Counter : Component {
  PC_COMPONENT(Counter)
  int clicks = 0;
  Counter() {
    Handler("Hit", [this] { ++clicks; });
  }
};

TEST_F(HudPieces, FixedButtonIsPressedFromPressToRelease) {
  FixedButton& b = Box("Jump", {200.f, 200.f}, {100.f, 100.f}).Add<FixedButton>();
  Frame();
  input->PointerDown(0, Screen({200.f, 200.f}));
  Frame();
  EXPECT_TRUE(b.Pressed);
  input->PointerMove(0, Screen({600.f, 200.f}));  // slides off, still held
  Frame();
  EXPECT_TRUE(b.Pressed);
  // The release happens 400 units away from the press, so the flag has to follow the pointer that
  // pressed and not whatever lies under it.
  input->PointerUp(0, Screen({600.f, 200.f}));
  Frame();
  EXPECT_FALSE(b.Pressed) << "released in the same frame";
}

TEST_F(HudPieces, DraggedWidgetFollowsThePointerFromItsFirstMove) {
  SceneObject& w = Box("Panel", {300.f, 300.f}, {200.f, 200.f});
  w.Add<Drag>();
  UiRect& r = *w.Get<UiRect>();
  Frame();
  input->PointerDown(0, Screen({300.f, 300.f}));
  Frame();
  EXPECT_EQ(r.anchoredPosition, Vec2(300.f, 300.f)) << "a press alone moves nothing";
  // The small first move must count too: from 300,300 the moves add 20,10 and then 80,-60, ending
  // at 400,250. Losing the first would leave the panel at 380,240.
  input->PointerMove(0, Screen({320.f, 310.f}));
  Frame();
  input->PointerMove(0, Screen({400.f, 250.f}));
  Frame();
  input->PointerUp(0, Screen({400.f, 250.f}));
  Frame();
  EXPECT_NEAR(r.anchoredPosition.x, 400.f, 0.5f);
  EXPECT_NEAR(r.anchoredPosition.y, 250.f, 0.5f);
}

// The stick clicks its button once per flick, and not behind a modal panel.
TEST_F(HudPieces, StickFlickClicksOncePerFlick) {
  // The table names the right stick's x axis "indicator"; the flick looks its control up by that
  // same name.
  ASSERT_EQ(input->controls().LoadTable("indicator axis 1 rightx\n"), 0);
  Counter& counter = engine.CreateObject("Target").Add<Counter>();
  Button& right = MakeButton("Right", {800.f, 200.f});
  right.AddHandler(counter.object(), "Hit");
  StickFlick& flick = right.object().Add<StickFlick>();
  flick.control = "indicator";
  flick.direction = 1.f;
  flick.button = &right;
  Frame();
  // Sends one axis event and runs one frame. Full deflection maps to 32767 or -32767, both within
  // Sint16.
  auto stick = [&](float x) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = 0;
    e.caxis.axis = SDL_CONTROLLER_AXIS_RIGHTX;
    e.caxis.value = static_cast<Sint16>(x * 32767.f);
    input->HandleSdlEvent(e);
    Frame();
  };
  // The controller has to be announced before its axis events. In SDL, which is a device index
  // here but an instance id on axis events; both are 0.
  SDL_Event added{};
  added.type = SDL_CONTROLLERDEVICEADDED;
  added.cdevice.which = 0;
  input->HandleSdlEvent(added);
  Frame();
  stick(1.f);
  // Easing to 0.9 and back does not count as letting go, so no second click follows.
  stick(0.9f);
  stick(1.f);
  EXPECT_EQ(counter.clicks, 1) << "held out: one click";
  stick(0.f);
  stick(-1.f);
  EXPECT_EQ(counter.clicks, 1) << "the other way is not this button's";
  // Returning to the centre is what readies the stick for another click.
  stick(0.f);
  stick(1.f);
  EXPECT_EQ(counter.clicks, 2);
}

}  // namespace
}  // namespace pc
