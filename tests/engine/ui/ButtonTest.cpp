/*
 * Drives a button with simulated pointer input and checks which clicks reach its handlers, which
 * are blocked, and how its state changes the drawn colour. The fixture binds one button in the
 * middle of the canvas to a component's handler, by object and name, and that component logs its
 * calls as strings for the tests to compare. Pointer input takes effect in the next frame, so a
 * test that feeds a press or release itself must run Frame before it looks at the result; after
 * Tap the result can be read at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/ui/Text.hpp"
#include "tests/engine/ui/UiTestScene.hpp"

namespace pc {
namespace {

using test::UiTest;

// A game component with named handlers, as a garage screen would have.
struct Garage : Component {
  PC_COMPONENT(Garage)
  std::vector<std::string> calls;
  Garage() {
    Handler("OpenGarage", [this] { calls.push_back("OpenGarage"); });
    // The argument is a variant, so an int is checked for before it is read. Anything else is
    // logged as "BuyCar ?", which shows up as a failed comparison instead of an exception from
    // std::get.
    Handler("BuyCar", [this](const HandlerArg& a) {
      calls.push_back("BuyCar " +
                      (std::holds_alternative<int>(a) ? std::to_string(std::get<int>(a)) : "?"));
    });
  }
};

struct ButtonTest : UiTest {
  Garage* garage = nullptr;
  Button* open = nullptr;
  ButtonTest() {
    garage = &engine.CreateObject("GarageLogic").Add<Garage>();
    open = &MakeButton("Open", Vec2(960.f, 540.f));
    open->AddHandler(garage->object(), "OpenGarage");
  }
};

TEST_F(ButtonTest, ATapReachesTheHandlerBoundByNameAsAScriptCallDoes) {
  int listened = 0;
  open->onClick.AddListener([&] { ++listened; });
  Tap({960.f, 540.f});
  EXPECT_EQ(garage->calls, std::vector<std::string>{"OpenGarage"});
  EXPECT_EQ(listened, 1);
  // An automation script names the same handler on the same object.
  EXPECT_TRUE(engine.CallHandler(garage->object(), "OpenGarage"));
  // One entry comes from the tap and one from the direct call, so both paths end in the same
  // handler.
  EXPECT_EQ(garage->calls.size(), 2u);
}

TEST_F(ButtonTest, ABindingPassesItsOwnArgument) {
  Button& buy = MakeButton("Buy", Vec2(300.f, 300.f));
  buy.AddHandler(garage->object(), "BuyCar", HandlerArg{3});
  Tap({300.f, 300.f});
  EXPECT_EQ(garage->calls, std::vector<std::string>{"BuyCar 3"});
}

TEST_F(ButtonTest, NothingHappensUntilTheReleaseAndOnlyIfItIsOnTheButton) {
  Down({960.f, 540.f});
  Frame();
  EXPECT_TRUE(garage->calls.empty()) << "a press alone is no click";
  Move({1500.f, 900.f});
  Up({1500.f, 900.f});
  Frame();
  EXPECT_TRUE(garage->calls.empty()) << "released elsewhere: no click";
}

TEST_F(ButtonTest, ATapOnTheLabelClicksTheButtonUnderIt) {
  // The label is a child stretched over the whole button, so it is what the pointer hits first.
  // The click has to find its way up to the parent.
  SceneObject& label = engine.CreateObject("Label", &open->object());
  label.Add<UiRect>().Stretch();
  label.Add<Text>("Garaj");
  Tap({960.f, 540.f});
  EXPECT_EQ(garage->calls.size(), 1u);
}

TEST_F(ButtonTest, InputTakesEffectAtTheNextFrameNotWhenFed) {
  // Both edges are fed with no frame between them. Reading only the pointer's final state would
  // show it up and lose the click.
  input->PointerDown(kMousePointerId, Screen({960.f, 540.f}));
  input->PointerUp(kMousePointerId, Screen({960.f, 540.f}));
  EXPECT_TRUE(garage->calls.empty());
  Frame();
  EXPECT_EQ(garage->calls.size(), 1u) << "press and release in one frame still click";
}

TEST_F(ButtonTest, ANonInteractableButtonTakesNoClickAndStillShieldsWhatIsBelow) {
  Button& below = MakeButton("Below", Vec2(960.f, 540.f), Vec2(400.f, 300.f));
  // `below` is later in the hierarchy, so it is on top: put `open` on top again.
  int belowClicks = 0;
  below.onClick.AddListener([&] { ++belowClicks; });
  // Detaching and attaching again puts `open` last among the canvas's children, and later siblings
  // lie on top.
  open->object().SetParent(nullptr);
  open->object().SetParent(canvasObject);
  open->SetInteractable(false);
  Tap({960.f, 540.f});
  EXPECT_TRUE(garage->calls.empty());
  EXPECT_EQ(belowClicks, 0) << "a greyed-out button still blocks the one under it";
  EXPECT_FALSE(open->Click()) << "code cannot click it either";
  open->SetInteractable(true);
  // The same tap now clicks, which shows that the earlier one was stopped by the flag and not by
  // missing the button.
  Tap({960.f, 540.f});
  EXPECT_EQ(garage->calls.size(), 1u);
}

TEST_F(ButtonTest, AnInactiveButtonTakesNoClick) {
  open->object().SetActive(false);
  Tap({960.f, 540.f});
  EXPECT_TRUE(garage->calls.empty());
  EXPECT_FALSE(open->Click());
}

TEST_F(ButtonTest, ABindingWhoseTargetIsGoneIsLoggedAndSkipped) {
  LogCapture logs;
  // `garage` must not be used after this, since its object goes away. The test looks only at the
  // listener and the log.
  engine.Destroy(&garage->object());
  Frame();
  int listened = 0;
  open->onClick.AddListener([&] { ++listened; });
  Tap({960.f, 540.f});
  EXPECT_EQ(listened, 1) << "the listeners still run";
  EXPECT_EQ(test::LinesWith(logs, "OpenGarage"), 1u);
}

TEST_F(ButtonTest, TheStateTintMultipliesOntoTheGraphicsOwnColour) {
  UiImage& image = *open->object().Get<UiImage>();
  image.SetColor(Color{0.5f, 1.f, 1.f, 1.f});
  open->colors.pressed = Color{0.5f, 0.5f, 0.5f, 1.f};
  auto drawn = [&] { return image.drawnColor(); };
  EXPECT_EQ(drawn(), (Color{0.5f, 1.f, 1.f, 1.f}));
  Down({960.f, 540.f});
  Frame();
  EXPECT_EQ(open->state(), WidgetState::Pressed);
  // Channel by channel, own colour times pressed tint: red 0.5 * 0.5 = 0.25, green and blue 1 *
  // 0.5 = 0.5.
  EXPECT_EQ(drawn(), (Color{0.25f, 0.5f, 0.5f, 1.f}));
  Up({960.f, 540.f});
  Frame();
  EXPECT_EQ(open->state(), WidgetState::Highlighted) << "the mouse still hovers it";
  Move({100.f, 100.f});
  Frame();
  EXPECT_EQ(open->state(), WidgetState::Normal);
  open->SetInteractable(false);
  // The image's own alpha is 1, so the product is the disabled tint's alpha. No frame runs in
  // between: the tint follows the flag at once.
  EXPECT_EQ(drawn().a, open->colors.disabled.a);

  Inspection out;
  open->Inspect(out);
  ASSERT_NE(out.Find("interactable"), nullptr);
  EXPECT_FALSE(std::get<bool>(*out.Find("interactable")));
  Inspection img;
  image.Inspect(img);
  // Inspection reports the image's own colour, even while the disabled tint is applied to what is
  // drawn.
  EXPECT_EQ(std::get<Color>(*img.Find("color")), (Color{0.5f, 1.f, 1.f, 1.f}));
}

}  // namespace
}  // namespace pc
