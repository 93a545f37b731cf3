/*
 * Sets a slider from code and with the pointer, and checks the value it keeps and what its
 * listeners hear. Both ways end in the same clamped value, and listeners are told when it changes.
 * The fixture adds no listener itself: a test calls Listen first if it wants the values collected
 * in heard.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/ui/Slider.hpp"
#include "tests/engine/ui/UiTestScene.hpp"

namespace pc {
namespace {

using test::UiTest;

struct SliderTest : UiTest {
  Slider* slider = nullptr;
  std::vector<float> heard;
  SliderTest() {
    // x 800..1200 on the canvas, 0..10.
    slider = &Box("Volume", Vec2(1000.f, 500.f), Vec2(400.f, 40.f)).Add<Slider>();
    // Ten steps over 400 units: 40 units of travel change the value by 1.
    slider->SetRange(0.f, 10.f);
  }
  // Returns the id that RemoveListener needs. Each call adds one more listener, so after two calls
  // a change is recorded twice.
  int Listen() {
    return slider->onValueChanged.AddListener([this](float v) { heard.push_back(v); });
  }
};

TEST_F(SliderTest, ListenersCanBeRemovedAndAddedAgain) {
  const int first = Listen();
  slider->SetValue(2.f);
  EXPECT_EQ(heard, std::vector<float>{2.f});
  EXPECT_TRUE(slider->onValueChanged.RemoveListener(first));
  EXPECT_FALSE(slider->onValueChanged.RemoveListener(first)) << "already gone";
  slider->SetValue(3.f);
  EXPECT_EQ(heard.size(), 1u);
  const int second = Listen();
  // A new id each time, so an old one kept by mistake cannot remove a later listener.
  EXPECT_NE(second, first);
  slider->SetValue(4.f);
  EXPECT_EQ(heard, (std::vector<float>{2.f, 4.f}));
  Listen();
  slider->onValueChanged.RemoveAllListeners();
  slider->SetValue(5.f);
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(SliderTest, AListenerMayRemoveItselfWhileTheEventRuns) {
  int calls = 0;
  // Declared before the listener, which captures it by reference: the id is known only once
  // AddListener has returned, and is read when the event runs.
  int self = 0;
  self = slider->onValueChanged.AddListener([&](float) {
    ++calls;
    slider->onValueChanged.RemoveListener(self);
  });
  int later = 0;
  // Stands right after the listener that removes itself, so a removal that shifted the list during
  // the call would skip it and leave later at 1.
  slider->onValueChanged.AddListener([&](float) { ++later; });
  slider->SetValue(1.f);
  slider->SetValue(2.f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(later, 2);
}

TEST_F(SliderTest, SetValueWithoutNotifyIsSilentAndEqualValuesDoNotNotify) {
  Listen();
  slider->SetValueWithoutNotify(7.f);
  EXPECT_EQ(slider->value(), 7.f);
  // The silent set has already stored 7, so this is no change and nobody is told.
  slider->SetValue(7.f);
  EXPECT_TRUE(heard.empty());
}

TEST_F(SliderTest, ValuesAreClampedAndRoundedForWholeNumbers) {
  struct Case {
    bool whole;
    float in, out;
  };
  // 2.5 becomes 3 where rounding halves to even would give 2, and 9.9 rounds up to 10, still
  // within the range.
  for (const Case& c : {Case{false, -3.f, 0.f}, Case{false, 12.f, 10.f}, Case{false, 2.25f, 2.25f},
                        Case{true, 2.25f, 2.f}, Case{true, 2.5f, 3.f}, Case{true, 9.9f, 10.f}}) {
    slider->SetWholeNumbers(c.whole);
    slider->SetValue(c.in);
    EXPECT_EQ(slider->value(), c.out) << c.in << (c.whole ? " whole" : "");
  }
}

TEST_F(SliderTest, AValueThatIsNotANumberIsLoggedAndIgnored) {
  // Has to exist before the bad values are set in order to catch their messages.
  LogCapture logs;
  slider->SetValue(4.f);
  slider->SetValue(std::numeric_limits<float>::quiet_NaN());
  // Infinity is ignored like NaN, not clamped to 10, so the value stays at 4.
  slider->SetValue(std::numeric_limits<float>::infinity());
  EXPECT_EQ(slider->value(), 4.f);
  EXPECT_EQ(test::LinesWith(logs, "ignored"), 2u);
}

TEST_F(SliderTest, PressingAndDraggingSetTheValueFromThePointer) {
  Listen();
  Down({900.f, 500.f});  // a quarter of the way along
  Frame();
  // (900 - 800) / 400 of the range 0..10 is 2.5; the move to 1100 gives 7.5 in the same way, and
  // its change in y has no effect.
  EXPECT_NEAR(slider->value(), 2.5f, 1e-3f);
  Move({1100.f, 510.f});
  Frame();
  EXPECT_NEAR(slider->value(), 7.5f, 1e-3f);
  Move({1500.f, 700.f});  // past the end, off the slider: still follows, clamped
  Frame();
  EXPECT_EQ(slider->value(), 10.f);
  Up({1500.f, 700.f});
  Frame();
  Move({820.f, 500.f});  // hovering after the release changes nothing
  Frame();
  EXPECT_EQ(slider->value(), 10.f);
  // One notice each for the press and the two moves; the release and the later hover add none.
  EXPECT_EQ(heard.size(), 3u);
}

TEST_F(SliderTest, BoundHandlersReceiveTheValue) {
  struct Settings : Component {
    PC_COMPONENT(Settings)
    float volume = -1.f;
    Settings() {
      // std::get throws if the argument holds another type, so the slider has to pass its value as
      // a float.
      Handler("SetVolume", [this](const HandlerArg& a) { volume = std::get<float>(a); });
    }
  };
  auto& settings = engine.CreateObject("Settings").Add<Settings>();
  slider->handlers.Add(settings.object(), "SetVolume");
  slider->SetValue(6.f);
  EXPECT_EQ(settings.volume, 6.f);
}

}  // namespace
}  // namespace pc
