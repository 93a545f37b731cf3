// The widget fields a test's set-up may write (the automation `set`): they act as the
// widget's own setters do, so a button made not interactable takes no tap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"
#include "tests/engine/ui/UiTestScene.hpp"

namespace pc {
namespace {

using test::UiTest;

// Sets `field` of `c` from script text; "" when it was set.
std::string Set(Component& c, const char* field, const char* text) {
  // The widget lists its fields into this local object and f comes out of it, so the value is
  // assigned before the function returns. A result other than "" is the reason for the failure.
  SettableFields fields;
  c.Settable(fields);
  const SettableFields::Field* f = fields.Find(field);
  if (!f) return "not settable";
  return AssignField(*f, text);
}

// Keeps the order in which the widget lists its fields, and the comparisons below depend on that
// order.
std::vector<std::string> Names(Component& c) {
  SettableFields fields;
  c.Settable(fields);
  std::vector<std::string> out;
  for (const auto& f : fields.fields()) out.push_back(f.name);
  return out;
}

struct SettableWidgetsTest : UiTest {};

TEST_F(SettableWidgetsTest, AButtonMadeNotInteractableTakesNoTap) {
  Button& claim = MakeButton("Day1", Vec2(960.f, 540.f));
  int clicks = 0;
  claim.onClick.AddListener([&] { ++clicks; });
  Frame();
  ASSERT_EQ(Set(claim, "interactable", "false"), "");
  EXPECT_FALSE(claim.interactable());
  Tap(Vec2(960.f, 540.f));
  EXPECT_EQ(clicks, 0);
  // Going back to true proves the button still works, and a count of 1 rather than 2 shows that
  // the refused tap was not kept for later.
  ASSERT_EQ(Set(claim, "interactable", "true"), "");
  Tap(Vec2(960.f, 540.f));
  EXPECT_EQ(clicks, 1);
}

TEST_F(SettableWidgetsTest, ALabelTakesItsTextAndASliderItsValueAsTheirSettersDo) {
  Text& label = Box("Countdown", Vec2(960.f, 300.f), Vec2(400.f, 60.f)).Add<Text>("23:59:59");
  ASSERT_EQ(Set(label, "text", "Ödülün Hazır!"), "");
  EXPECT_EQ(label.text(), "Ödülün Hazır!");

  Slider& volume = Box("Volume", Vec2(960.f, 700.f), Vec2(400.f, 40.f)).Add<Slider>();
  std::vector<float> heard;
  volume.onValueChanged.AddListener([&](float v) { heard.push_back(v); });
  // The slider has its default range here, whose top is 1, so 7 ends up as 1. Both values are
  // heard, so setting a field notifies listeners just as SetValue does.
  ASSERT_EQ(Set(volume, "value", "0.25"), "");
  ASSERT_EQ(Set(volume, "value", "7"), "") << "clamped into the range, as a drag would be";
  EXPECT_EQ(heard, (std::vector<float>{0.25f, 1.f}));
  // The largest float is about 3.4e38. Text that does not fit is refused with a message, not
  // clamped as 7 was.
  EXPECT_NE(Set(volume, "value", "1e39"), "") << "beyond a float";
  EXPECT_NE(Set(volume, "value", "loud"), "");
}

// The lists are compared whole, so making another field of these widgets settable means extending
// them here.
TEST_F(SettableWidgetsTest, OnlyTheNamedFieldsAreSettable) {
  Text& label = Box("Label", Vec2(100.f, 100.f), Vec2(100.f, 40.f)).Add<Text>("x");
  Button& button = MakeButton("Button", Vec2(400.f, 100.f));
  Toggle& toggle = Box("Toggle", Vec2(700.f, 100.f), Vec2(60.f, 60.f)).Add<Toggle>();
  Slider& slider = Box("Slider", Vec2(1000.f, 100.f), Vec2(200.f, 40.f)).Add<Slider>();
  EXPECT_EQ(Names(label), (std::vector<std::string>{"text"}));
  EXPECT_EQ(Names(button), (std::vector<std::string>{"interactable"}));
  EXPECT_EQ(Names(toggle), (std::vector<std::string>{"interactable"}));
  EXPECT_EQ(Names(slider), (std::vector<std::string>{"interactable", "value"}));
  // Refused by its name, before the text is looked at.
  EXPECT_EQ(Set(label, "fontSize", "12"), "not settable");
}

}  // namespace
}  // namespace pc
