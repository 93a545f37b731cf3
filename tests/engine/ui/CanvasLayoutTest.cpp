/*
 * Checks the arithmetic that turns a screen size into a canvas scale, and anchors, pivot and size
 * into rectangles. The scale cases call the scaler directly, while the others change the fixture's
 * screen size or add rectangles and read the results back without running a frame. Canvas
 * coordinates have y up from the bottom and screen coordinates have y down from the top, so top
 * and bottom swap between the two.
 */
#include <gtest/gtest.h>

#include "tests/engine/ui/UiTestScene.hpp"

namespace pc {
namespace {

using test::UiTest;

struct ScaleCase {
  const char* name;
  Vec2 screen;
  float match;
  float scale;
};

// With match m the scale is exp((1 - m) ln(w/1920) + m ln(h/1080)), so 0 follows the width alone
// and 1 the height alone. A 0x0 screen has no logarithm to take and must give 1.
TEST(CanvasScalerTest, ScaleBlendsWidthAndHeightInLogSpace) {
  const ScaleCase cases[] = {
      {"reference screen", {1920, 1080}, 0.5f, 1.f},
      {"720p keeps the aspect", {1280, 720}, 0.5f, 2.f / 3.f},
      {"4K", {3840, 2160}, 0.5f, 2.f},
      // exp(0.5 ln(2340/1920) + 0.5 ln(1)) = sqrt(1.21875)
      {"wide phone", {2340, 1080}, 0.5f, 1.1039701f},
      // (1080/1920) and (1920/1080) cancel out
      {"portrait phone", {1080, 1920}, 0.5f, 1.f},
      {"match width", {1280, 1024}, 0.f, 2.f / 3.f},
      {"match height", {1280, 1024}, 1.f, 1024.f / 1080.f},
      {"minimised window", {0, 0}, 0.5f, 1.f},
  };
  for (const ScaleCase& c : cases) {
    CanvasScaler s;
    s.matchWidthOrHeight = c.match;
    EXPECT_NEAR(s.ScaleFor(c.screen), c.scale, 1e-5f) << c.name;
  }
}

TEST_F(UiTest, CanvasSizeIsTheScreenInCanvasUnits) {
  screen.size = {2340, 1080};
  const float s = canvas->scale();
  EXPECT_NEAR(canvas->size().x, 2340.f / s, 1e-3f);
  EXPECT_NEAR(canvas->size().y, 1080.f / s, 1e-3f);
  // Canvas y up from the bottom; screen y down from the top.
  EXPECT_NEAR(canvas->CanvasToScreen(Vec2(0.f, 0.f)).y, 1080.f, 1e-3f);
  EXPECT_NEAR(canvas->CanvasToScreen(Vec2(0.f, canvas->size().y)).y, 0.f, 1e-3f);
  const Vec2 p(300.f, 200.f);
  // Going to the screen and back must return the same point, so the two conversions have to agree
  // on both the scale and the y flip.
  const Vec2 back = canvas->ScreenToCanvas(canvas->CanvasToScreen(p));
  EXPECT_NEAR(back.x, p.x, 1e-3f);
  EXPECT_NEAR(back.y, p.y, 1e-3f);
}

// On each axis the size is the parent's span between the anchors plus sizeDelta, and the pivot
// sits at the anchor point plus position. For the inset case, x gives 400 - 20 = 380 units centred
// on 300, which is 110 to 490.
struct LayoutCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
  UiBox expected;  // canvas units inside a 400x200 parent at (100, 50)
};

TEST_F(UiTest, RectanglesFollowAnchorsPivotAndSize) {
  // Centre (300, 150) and size 400x200 give the corners (100, 50) and (500, 250) that the expected
  // boxes build on.
  SceneObject& parent = Box("Parent", Vec2(300.f, 150.f), Vec2(400.f, 200.f));
  ASSERT_EQ(parent.Get<UiRect>()->CanvasBox(), (UiBox{{100.f, 50.f}, {500.f, 250.f}}));
  const LayoutCase cases[] = {
      {"centred fixed size",
       {.5f, .5f},
       {.5f, .5f},
       {.5f, .5f},
       {0, 0},
       {100, 50},
       {{250, 125}, {350, 175}}},
      {"bottom-left corner, pivot at its corner",
       {0, 0},
       {0, 0},
       {0, 0},
       {10, 20},
       {50, 30},
       {{110, 70}, {160, 100}}},
      {"top-right corner, pivot at its corner",
       {1, 1},
       {1, 1},
       {1, 1},
       {0, 0},
       {50, 30},
       {{450, 220}, {500, 250}}},
      {"stretched with an inset",
       {0, 0},
       {1, 1},
       {.5f, .5f},
       {0, 0},
       {-20, -20},
       {{110, 60}, {490, 240}}},
      {"full-width bar along the top",
       {0, 1},
       {1, 1},
       {.5f, 1},
       {0, 0},
       {0, 40},
       {{100, 210}, {500, 250}}},
  };
  for (const LayoutCase& c : cases) {
    SceneObject& o = engine.CreateObject(c.name, &parent);
    auto& r = o.Add<UiRect>();
    r.anchorMin = c.anchorMin;
    r.anchorMax = c.anchorMax;
    r.pivot = c.pivot;
    r.anchoredPosition = c.position;
    r.sizeDelta = c.sizeDelta;
    const UiBox b = r.CanvasBox();
    EXPECT_NEAR(b.min.x, c.expected.min.x, 1e-3f) << c.name;
    EXPECT_NEAR(b.min.y, c.expected.min.y, 1e-3f) << c.name;
    EXPECT_NEAR(b.max.x, c.expected.max.x, 1e-3f) << c.name;
    EXPECT_NEAR(b.max.y, c.expected.max.y, 1e-3f) << c.name;
  }
}

TEST_F(UiTest, CornerWidgetsStayInTheirCornersOnEveryScreen) {
  // A 200x100 button pinned 20 units in from the bottom-right corner.
  SceneObject& o = engine.CreateObject("Brake", canvasObject);
  // Anchor and pivot are both the bottom-right corner, (1, 0) with y up, so the offset (-20, 20)
  // moves that corner left and up into the screen.
  o.Add<UiRect>().Place(Vec2(1.f, 0.f), Vec2(-20.f, 20.f), Vec2(200.f, 100.f), Vec2(1.f, 0.f));
  for (Vec2 size : {Vec2(1920, 1080), Vec2(1280, 720), Vec2(2340, 1080), Vec2(1080, 1920)}) {
    screen.size = size;
    const float s = canvas->scale();
    const UiBox b = o.Get<UiRect>()->ScreenBox();
    EXPECT_NEAR(b.max.x, size.x - 20.f * s, 1e-2f) << size.x << "x" << size.y;
    // The bottom edge is max.y here because screen y runs down. At 1280x720 the scale is 2/3, so
    // the edge lies at 720 - 13.33 = 706.67.
    EXPECT_NEAR(b.max.y, size.y - 20.f * s, 1e-2f) << size.x << "x" << size.y;
    EXPECT_NEAR(b.size().x, 200.f * s, 1e-2f);
    EXPECT_NEAR(b.size().y, 100.f * s, 1e-2f);
  }
}

}  // namespace
}  // namespace pc
