/*
 * Feeds mouse and touch input to the UI and checks which pointer events a widget receives and in
 * what order. The fixture's probe logs each event as a word, so a whole gesture is compared as one
 * list. Input is queued and delivered by Frame; several steps may share a frame and must still
 * arrive in order. Calls with a finger number act as a touch, those without one as the mouse.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Draggable.hpp"
#include "tests/engine/ui/UiTestScene.hpp"

namespace pc {
namespace {

using test::UiTest;

// Records every pointer event it receives.
struct Probe : Component,
               PointerEnterTarget,
               PointerExitTarget,
               PointerPressTarget,
               PointerReleaseTarget,
               ClickTarget,
               DragTarget {
  PC_COMPONENT(Probe)
  std::vector<std::string> log;
  void OnPointerEnter(const PointerData&) override { log.push_back("enter"); }
  void OnPointerExit(const PointerData&) override { log.push_back("exit"); }
  void OnPointerPress(const PointerData&) override { log.push_back("press"); }
  void OnPointerRelease(const PointerData&) override { log.push_back("release"); }
  void OnPointerClick(const PointerData&) override { log.push_back("click"); }
  void OnDragBegin(const PointerData&) override { log.push_back("dragBegin"); }
  void OnDrag(const PointerData&) override { log.push_back("drag"); }
  void OnDragEnd(const PointerData&) override { log.push_back("dragEnd"); }
};

using Log = std::vector<std::string>;

struct PointerEventsTest : UiTest {
  Probe* probe = nullptr;
  const Vec2 at{960.f, 540.f};
  // Covers x 810..1110 and y 390..690: the drags of up to 60 units stay inside it, and (100, 100)
  // is clear of it.
  PointerEventsTest() { probe = &Box("Probe", at, Vec2(300.f, 300.f)).Add<Probe>(); }
};

TEST_F(PointerEventsTest, TheMouseHoversPressesAndClicks) {
  // Starts off the probe, so that the next move crosses its edge and "enter" comes from hovering,
  // before any press.
  Move(Vec2(100.f, 100.f));
  Frame();
  Move(at);
  Frame();
  Down(at);
  Frame();
  Up(at);
  Frame();
  Move(Vec2(100.f, 100.f));
  Frame();
  EXPECT_EQ(probe->log, (Log{"enter", "press", "release", "click", "exit"}));
}

TEST_F(PointerEventsTest, ATouchEntersWithItsPressAndLeavesWithItsLift) {
  // A finger does not hover, so enter and exit come with the touch itself.
  Tap(at, 0);
  EXPECT_EQ(probe->log, (Log{"enter", "press", "release", "click", "exit"}));
}

TEST_F(PointerEventsTest, ASmallWobbleStillClicksAndALongerMoveDrags) {
  Down(at, 0);
  Move(at + Vec2(4.f, 3.f), 0);  // 5 px: under the threshold
  Up(at + Vec2(4.f, 3.f), 0);
  Frame();
  EXPECT_EQ(probe->log, (Log{"enter", "press", "release", "click", "exit"}));
  probe->log.clear();
  Down(at, 0);
  Frame();
  // The move that passes the threshold logs just "dragBegin"; "drag" comes with the next one.
  Move(at + Vec2(30.f, 0.f), 0);
  Frame();
  Move(at + Vec2(60.f, 0.f), 0);
  Frame();
  // The finger lifts while still over the probe, so a click follows the drag, after "dragEnd" and
  // "release".
  Up(at + Vec2(60.f, 0.f), 0);
  Frame();
  EXPECT_EQ(probe->log,
            (Log{"enter", "press", "dragBegin", "drag", "dragEnd", "release", "click", "exit"}));
}

TEST_F(PointerEventsTest, ADraggableFollowsTheFingerInCanvasUnits) {
  screen.size = {1280.f, 720.f};  // scale 2/3: 20 px is 30 canvas units
  SceneObject& pin = Box("Pin", Vec2(300.f, 300.f), Vec2(100.f, 100.f));
  auto& drag = pin.Add<Draggable>();
  int ended = 0;
  drag.onDragEnd.AddListener([&] { ++ended; });
  const Vec2 start = Screen(Vec2(300.f, 300.f));
  input->PointerDown(0, start);
  Frame();
  input->PointerMove(0, start + Vec2(20.f, 0.f));
  Frame();
  EXPECT_TRUE(drag.dragging());
  // The move and the lift share a frame, so the last move must be applied before the drag ends or
  // y would stay at 300. Screen y runs down and canvas y up: -20 px becomes +30 units.
  input->PointerMove(0, start + Vec2(20.f, -20.f));  // up the screen
  input->PointerUp(0, start + Vec2(20.f, -20.f));
  Frame();
  EXPECT_FALSE(drag.dragging());
  EXPECT_EQ(ended, 1);
  EXPECT_NEAR(pin.Get<UiRect>()->anchoredPosition.x, 330.f, 1e-3f);
  EXPECT_NEAR(pin.Get<UiRect>()->anchoredPosition.y, 330.f, 1e-3f);
}

TEST_F(PointerEventsTest, PointersOverWidgetsAreMarkedSoTheCameraCanIgnoreThem) {
  Down(at, 0);
  // The second finger is down on empty canvas, which shows that the mark is kept for each pointer
  // and not for the UI as a whole.
  Down(Vec2(100.f, 100.f), 1);
  Frame();
  EXPECT_TRUE(events->PointerOverUi(0));
  EXPECT_FALSE(events->PointerOverUi(1));
}

TEST_F(PointerEventsTest, AnObjectHiddenDuringItsPressGetsNoClick) {
  Down(at);
  Frame();
  // Hidden between press and lift, the probe gets no release, click or exit, and showing it again
  // does not deliver them late.
  probe->object().SetActive(false);
  Up(at);
  Frame();
  probe->object().SetActive(true);
  EXPECT_EQ(probe->log, (Log{"enter", "press"}));
}

}  // namespace
}  // namespace pc
