#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "tests/engine/ui/UiTestScene.hpp"

namespace pc {
namespace {

using test::UiTest;

std::vector<std::string> Names(const std::vector<UiHit>& hits) {
  std::vector<std::string> out;
  for (const UiHit& h : hits) out.push_back(h.object ? h.object->name() : "<gone>");
  return out;
}

struct RaycastTest : UiTest {
  // A panel with two overlapping buttons on it, and a label on the second button
  // (canvas units):
  //   Panel   x 200..800, y 300..700
  //   A       x 250..450, y 450..550   (child of Panel)
  //   B       x 350..550, y 450..550   (child of Panel, after A: on top of it)
  //   Label   fills B, a child of B
  SceneObject* panel = nullptr;
  SceneObject* a = nullptr;
  SceneObject* b = nullptr;
  SceneObject* label = nullptr;

  RaycastTest() {
    panel = &Box("Panel", Vec2(500.f, 500.f), Vec2(600.f, 400.f));
    a = &MakeButton("A", Vec2(150.f, 200.f), Vec2(200.f, 100.f), panel).object();
    b = &MakeButton("B", Vec2(250.f, 200.f), Vec2(200.f, 100.f), panel).object();
    label = &engine.CreateObject("Label", b);
    label->Add<UiRect>().Stretch();
    label->Add<Text>("OK");
  }
  std::vector<std::string> At(Vec2 canvasPoint) const {
    return Names(events->RaycastAll(Screen(canvasPoint)));
  }
};

TEST_F(RaycastTest, ReturnsEveryWidgetUnderThePointTopmostFirst) {
  using V = std::vector<std::string>;
  EXPECT_EQ(At({400.f, 500.f}), (V{"Label", "B", "A", "Panel"})) << "overlap of A and B";
  EXPECT_EQ(At({300.f, 500.f}), (V{"A", "Panel"}));
  EXPECT_EQ(At({500.f, 500.f}), (V{"Label", "B", "Panel"}));
  EXPECT_EQ(At({500.f, 650.f}), (V{"Panel"}));
  EXPECT_EQ(At({100.f, 100.f}), V{});
}

TEST_F(RaycastTest, HitsTellWhetherTheyCarryAButtonOrASlider) {
  SceneObject& s = Box("Volume", Vec2(1500.f, 500.f), Vec2(300.f, 40.f));
  s.Add<Slider>();
  const auto hits = events->RaycastAll(Screen({400.f, 500.f}));
  ASSERT_EQ(hits.size(), 4u);
  EXPECT_FALSE(hits[0].hasButton) << "the label itself carries no button";
  EXPECT_TRUE(hits[1].hasButton);
  EXPECT_FALSE(hits[3].hasButton);
  const auto sliderHits = events->RaycastAll(Screen({1500.f, 500.f}));
  ASSERT_EQ(sliderHits.size(), 1u);
  EXPECT_TRUE(sliderHits[0].hasSlider);
  EXPECT_FALSE(sliderHits[0].hasButton);
}

TEST_F(RaycastTest, InactiveDisabledAndDecorativeGraphicsAreNotHit) {
  using V = std::vector<std::string>;
  label->Get<Text>()->raycastTarget = false;
  EXPECT_EQ(At({400.f, 500.f}), (V{"B", "A", "Panel"})) << "a label that is not a raycast target";
  b->SetActive(false);
  EXPECT_EQ(At({400.f, 500.f}), (V{"A", "Panel"})) << "an inactive button and its children";
  a->Get<UiImage>()->SetEnabled(false);
  EXPECT_EQ(At({400.f, 500.f}), (V{"Panel"})) << "a disabled graphic";
  canvas->SetEnabled(false);
  EXPECT_EQ(At({400.f, 500.f}), V{}) << "a disabled canvas";
}

TEST_F(RaycastTest, HigherCanvasSortOrderIsOnTopWhateverTheHierarchy) {
  using V = std::vector<std::string>;
  // A second canvas created later, at a lower sort order: under the first one.
  SceneObject& hudObject = engine.CreateObject("Hud");
  auto& hud = hudObject.Add<Canvas>();
  hud.sortOrder = -1;
  Box("Map", Vec2(400.f, 500.f), Vec2(100.f, 100.f), &hudObject);
  EXPECT_EQ(At({400.f, 500.f}), (V{"Label", "B", "A", "Panel", "Map"}));
  hud.sortOrder = 1;
  EXPECT_EQ(At({400.f, 500.f}), (V{"Map", "Label", "B", "A", "Panel"}));
  hud.sortOrder = 0;  // equal orders: hierarchy order, the later root on top
  EXPECT_EQ(At({400.f, 500.f}), (V{"Map", "Label", "B", "A", "Panel"}));
}

TEST_F(RaycastTest, BoxesThatShareAnEdgeNeverBothTakeAPointOnIt) {
  Box("Left", Vec2(1400.f, 900.f), Vec2(100.f, 100.f));
  Box("Right", Vec2(1500.f, 900.f), Vec2(100.f, 100.f));
  EXPECT_EQ(At({1450.f, 900.f}), std::vector<std::string>{"Right"});
}

}  // namespace
}  // namespace pc
