/*
 * Opens a dropdown by tapping it, picks or dismisses options, and checks the value, the caption
 * and the change notifications. The fixture gives it three options and records each notified value
 * in `heard`. The open list's options are found by position, counted down from the dropdown's
 * lower edge.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Dropdown.hpp"
#include "engine/ui/Text.hpp"
#include "tests/engine/ui/UiTestScene.hpp"

namespace pc {
namespace {

using test::UiTest;

struct DropdownTest : UiTest {
  Dropdown* quality = nullptr;
  Text* caption = nullptr;
  std::vector<int> heard;
  const Vec2 at{960.f, 700.f};  // 400x60: y 670..730; the list opens below it

  DropdownTest() {
    SceneObject& o = Box("Quality", at, Vec2(400.f, 60.f));
    quality = &o.Add<Dropdown>();
    SceneObject& c = engine.CreateObject("Caption", &o);
    c.Add<UiRect>().Stretch();
    caption = &c.Add<Text>();
    quality->caption = Ref<Text>(caption);
    quality->SetOptions({"Düşük", "Orta", "Yüksek"});
    // Added after SetOptions, so `heard` starts empty and holds only what the test itself causes.
    quality->onValueChanged.AddListener([this](int v) { heard.push_back(v); });
  }
  // The centre of option i of the open list.
  Vec2 Option(int i) const {
    // Canvas y points up, so later options have smaller y. Option 2 is centred 2.5 item heights
    // below 670.
    return Vec2(at.x, 670.f - quality->itemHeight * (static_cast<float>(i) + 0.5f));
  }
};

TEST_F(DropdownTest, AClickOpensTheListAndAClickOnAnOptionChoosesIt) {
  EXPECT_EQ(caption->text(), "Düşük");
  Tap(at);
  ASSERT_TRUE(quality->expanded());
  // The raycast takes screen pixels and puts the topmost hit first.
  const auto hits = events->RaycastAll(Screen(Option(2)));
  ASSERT_FALSE(hits.empty());
  EXPECT_TRUE(hits[0].hasButton) << "options are buttons over everything else";
  Tap(Option(2));
  EXPECT_FALSE(quality->expanded());
  EXPECT_EQ(quality->value(), 2);
  EXPECT_EQ(caption->text(), "Yüksek");
  EXPECT_EQ(heard, std::vector<int>{2});
  Frame();  // the list is destroyed at the end of the frame
  EXPECT_EQ(engine.Find("Quality List"), nullptr);
}

TEST_F(DropdownTest, AClickOutsideTheListClosesItWithoutAChange) {
  Tap(at);
  ASSERT_TRUE(quality->expanded());
  Tap(Vec2(100.f, 1000.f));
  EXPECT_FALSE(quality->expanded());
  EXPECT_EQ(quality->value(), 0);
  EXPECT_TRUE(heard.empty());
}

TEST_F(DropdownTest, ValuesStayInsideTheOptions) {
  quality->SetValue(7);
  EXPECT_EQ(quality->value(), 2);
  quality->SetValue(-1);
  EXPECT_EQ(quality->value(), 0);
  quality->SetValue(2);
  quality->SetOptions({"Tek"});
  EXPECT_EQ(quality->value(), 0);
  // With three options, 7 became 2 and -1 became 0, and the listener heard the clamped values. The
  // drop from 2 to 0 caused by the shorter option list is not announced.
  EXPECT_EQ(heard, (std::vector<int>{2, 0, 2}));
  quality->SetOptions({});
  EXPECT_EQ(quality->selectedText(), "");
}

}  // namespace
}  // namespace pc
