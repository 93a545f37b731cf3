// The menus' small effects on a real canvas, stepped at a fixed 50 frames a second.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiImage.hpp"
#include "engine/ui/UiRect.hpp"
#include "game/menu/ButtonStripeEffect.hpp"
#include "game/menu/IOSPositionSetter.hpp"
#include "game/menu/KayanYazi.hpp"
#include "game/menu/RandomImageSelector.hpp"

namespace pc {
namespace {

// Puts each small effect into a full engine and checks what it leaves on its rect, image or flags.
// A test or its fixture fills `build` with a lambda, Load registers that as the scene Menu, and
// the scene switch runs it, which is when the raw component pointers get their values. Time passes
// just through the frames a test asks for, at kFrame each, so the moments named in the tests are
// counts of whole frames. Components start in the frame after Load; the sweep and scroll tests
// step that frame on its own before they measure.
constexpr double kFrame = 0.02;
constexpr float kStripeAlpha = 0.4f;

// A scene "Menu" with a canvas; `build` adds what a test needs under it.
struct MenuEffectsTest : ::testing::Test {
  Engine engine{EngineConfig{.seed = 1}};
  std::function<void(Scene&, SceneObject&)> build;
  // `build` has to be set before this call, since an empty std::function throws when called. The
  // scene lambda reads it through `this` on each switch to Menu, so loading the scene again
  // repeats the build and renews the pointers.
  void Load() {
    engine.RegisterScene("Menu", [this](Scene& s) {
      SceneObject& canvas = s.CreateObject("Canvas");
      canvas.Add<Canvas>().scaler.referenceResolution = Vec2(1920.f, 1080.f);
      build(s, canvas);
    });
    engine.LoadScene("Menu");
    engine.Frame(kFrame);  // the switch
  }
  // Steps whole frames until the game clock has run `seconds` more.
  void Run(double seconds) { engine.RunFrames(static_cast<int>(seconds / kFrame + 0.5), kFrame); }
};

// A 700-unit button with its stripe, sweeping from -300 to 300 (600 units: 2 s at the
// default speed of 300 units a second).
struct StripeTest : MenuEffectsTest {
  ButtonStripeEffect* effect = nullptr;
  SceneObject* button = nullptr;
  UiRect* stripe = nullptr;
  UiImage* image = nullptr;
  // `tune` runs last in the build, over the defaults and before the component starts. It is
  // captured by copy because `build` outlives this call.
  void LoadStripe(std::function<void(ButtonStripeEffect&)> tune = {}) {
    build = [this, tune](Scene& s, SceneObject& canvas) {
      button = &s.CreateObject("Button", &canvas);
      button->Add<UiRect>().Place(Vec2(0.5f), Vec2(0.f), Vec2(700.f, 130.f));
      button->Add<UiImage>(Color{0.1f, 0.3f, 0.8f, 1.f});
      SceneObject& stripeObject = s.CreateObject("Stripe", button);
      stripe = &stripeObject.Add<UiRect>();
      // The y of 5 serves as a marker: the sweep test reads it back to see that x alone moves.
      stripe->Place(Vec2(0.5f), Vec2(0.f, 5.f), Vec2(60.f, 120.f));
      image = &stripeObject.Add<UiImage>(Color{1.f, 1.f, 1.f, kStripeAlpha});
      effect = &button->Add<ButtonStripeEffect>();
      effect->stripe = stripe;
      effect->stripeImage = image;
      effect->startX = -300.f;
      effect->endX = 300.f;
      if (tune) tune(*effect);
    };
    Load();
  }
  float x() const { return stripe->anchoredPosition.x; }
  // Judges by alpha because the effect hides the stripe through its colour; its object stays
  // active.
  bool shown() const { return image->color().a > 0.f; }
};

// Counted from the start frame, the loop waits until 3, sweeps until 5 and puts the stripe back at
// 5.5. The next sweep begins at 6, so the interval runs from one sweep's start to the next.
// isAnimating covers the half second of waiting as well as the sweep.
TEST_F(StripeTest, SweepsForTwoSecondsEveryThreeAndReturnsHalfASecondAfter) {
  LoadStripe();
  EXPECT_FLOAT_EQ(effect->SweepDuration(), 2.f);
  engine.Frame(kFrame);  // the start
  EXPECT_FALSE(shown()) << "hidden at the start";
  EXPECT_EQ(x(), -300.f);
  EXPECT_EQ(stripe->anchoredPosition.y, 5.f) << "only x moves";
  // 2.9 / 0.02 + 0.5 cut to an int gives 145 frames; without the added half, a quotient a hair
  // below 145 would lose a frame.
  Run(2.9);
  EXPECT_FALSE(shown());
  EXPECT_FALSE(effect->isAnimating());
  Run(0.2);  // t = 3.1
  EXPECT_TRUE(shown()) << "the first sweep, after the interval";
  EXPECT_TRUE(effect->isAnimating());
  EXPECT_NEAR(image->color().a, kStripeAlpha, 1e-6f) << "at its designed alpha";
  EXPECT_NEAR(image->color().r, 1.f, 1e-6f) << "its colour unchanged";
  EXPECT_GT(x(), -300.f);
  Run(0.9);  // t = 4: half way
  // One second into the sweep x is -300 + 300 = 0. A frame moves it 6 units, so the tolerance of
  // 20 allows about three frames of drift.
  EXPECT_NEAR(x(), 0.f, 20.f);
  EXPECT_EQ(stripe->anchoredPosition.y, 5.f);
  Run(0.9);  // t = 4.9
  EXPECT_TRUE(shown());
  EXPECT_GT(x(), 250.f);
  Run(0.2);  // t = 5.1
  EXPECT_FALSE(shown()) << "hidden at the sweep's end";
  EXPECT_EQ(x(), 300.f) << "and left at the end for a moment";
  EXPECT_TRUE(effect->isAnimating());
  Run(0.5);  // t = 5.6
  EXPECT_EQ(x(), -300.f) << "back at the start half a second later";
  EXPECT_FALSE(effect->isAnimating());
  EXPECT_FALSE(shown());
  Run(0.3);  // t = 5.9
  EXPECT_FALSE(shown());
  Run(0.2);  // t = 6.1
  EXPECT_TRUE(shown()) << "the next sweep";
}

// The sweep lasts from 3 to 8 and so runs across the loop's next turn at 6. A restart there would
// throw x back to -300, below `firstAt`.
TEST_F(StripeTest, ASweepLongerThanTheIntervalIsNotStartedTwice) {
  LoadStripe([](ButtonStripeEffect& e) { e.speed = 120.f; });  // 600 units: 5 s
  engine.Frame(kFrame);
  Run(3.1);
  ASSERT_TRUE(effect->isAnimating());
  const float firstAt = x();
  Run(2.9);  // t = 6: the loop shows the stripe again while the sweep runs
  EXPECT_TRUE(shown());
  EXPECT_GT(x(), firstAt) << "the one sweep goes on, no second one from the start";
  Run(2.2);  // t = 8.2: the sweep ended at 8
  EXPECT_FALSE(shown()) << "the sweep's end hides it";
  EXPECT_EQ(x(), 300.f);
}

// A distance of zero would give a duration of zero; kMinSweep takes its place. The sweep then runs
// from 3 to 3.1 and the flag stays up until 3.6.
TEST_F(StripeTest, EqualEndsGiveATenthOfASecond) {
  LoadStripe([](ButtonStripeEffect& e) { e.endX = e.startX; });
  EXPECT_FLOAT_EQ(effect->SweepDuration(), ButtonStripeEffect::kMinSweep);
  engine.Frame(kFrame);
  Run(3.1);
  EXPECT_FALSE(shown()) << "a 0.1 s sweep is over";
  EXPECT_TRUE(effect->isAnimating()) << "and waits its half second";
  Run(0.5);
  EXPECT_FALSE(effect->isAnimating());
}

TEST_F(StripeTest, HidingTheButtonMidSweepStopsItAndShowingItAgainWaitsAFullInterval) {
  LoadStripe();
  engine.Frame(kFrame);
  Run(4.0);  // mid-sweep
  ASSERT_TRUE(effect->isAnimating());
  // The cleanup happens inside this call: the checks below run with no frame in between.
  button->SetActive(false);
  EXPECT_FALSE(effect->isAnimating());
  EXPECT_FALSE(shown()) << "no stripe left half way for the next showing";
  EXPECT_EQ(x(), -300.f);
  // Five seconds pass while the button is inactive. If the loop kept counting through them, the
  // stripe would show sooner than a full interval after the enabling.
  Run(5.0);
  button->SetActive(true);
  Run(2.9);
  EXPECT_FALSE(shown());
  EXPECT_EQ(x(), -300.f);
  Run(0.2);
  EXPECT_TRUE(shown()) << "a fresh loop: its first sweep an interval after the enabling";
  EXPECT_TRUE(effect->isAnimating());
  Run(0.9);  // a second into the sweep
  EXPECT_NEAR(x(), 0.f, 20.f) << "a whole sweep from the start";
}

TEST_F(StripeTest, AStripeWithoutAPictureStillSweeps) {
  // This clears the effect's reference alone. The fixture's `image` still points to the component,
  // so the test goes by x and isAnimating.
  LoadStripe([](ButtonStripeEffect& e) { e.stripeImage = nullptr; });
  engine.Frame(kFrame);
  Run(4.0);
  EXPECT_TRUE(effect->isAnimating());
  EXPECT_NEAR(x(), 0.f, 20.f);
}

// A text 400 units wide in a 1000-unit parent, starting at x = 50.
struct ScrollTest : MenuEffectsTest {
  KayanYazi* scroller = nullptr;
  UiRect* text = nullptr;
  void SetUp() override {
    build = [this](Scene& s, SceneObject& canvas) {
      SceneObject& band = s.CreateObject("Band", &canvas);
      band.Add<UiRect>().Place(Vec2(0.5f), Vec2(0.f, -400.f), Vec2(1000.f, 40.f));
      SceneObject& line = s.CreateObject("Line", &band);
      text = &line.Add<UiRect>();
      text->Place(Vec2(1.f, 0.5f), Vec2(50.f, 3.f), Vec2(400.f, 40.f), Vec2(0.f, 0.5f));
      line.Add<Text>("PATROL CITY", 30.f);
      scroller = &band.Add<KayanYazi>();
      scroller->textRect = text;
    };
    Load();
  }
};

TEST_F(ScrollTest, ScrollsLeftUntilPastBothWidthsThenStartsOver) {
  engine.Frame(kFrame);  // the start, and the first frame's move
  EXPECT_EQ(scroller->start(), 50.f);
  // The end is minus the parent's width and the text's width together: -(1000 + 400).
  EXPECT_EQ(scroller->end(), -1400.f);
  EXPECT_NEAR(text->anchoredPosition.x, 50.f - 50.f * kFrame, 1e-3f) << "50 units a second";
  Run(2.0);
  EXPECT_NEAR(text->anchoredPosition.x, 50.f - 50.f * 2.02f, 1e-2f);
  EXPECT_EQ(text->anchoredPosition.y, 3.f) << "only x moves";
  // 1450 units to go below -1400: 29 s.
  Run(26.9);  // t = 28.92
  // After 28.92 s at 50 units a second x is near 50 - 1446 = -1396, four units short of the end.
  EXPECT_LT(text->anchoredPosition.x, -1390.f);
  float lowest = text->anchoredPosition.x;
  // Steps single frames for as long as x keeps falling, so the test need not know the exact frame
  // of the jump, which rounding can shift. At one unit a frame it comes within a few frames; the
  // cap of 20 ends the loop if it never does, and the checks below then fail.
  for (int i = 0; i < 20 && text->anchoredPosition.x <= lowest; ++i) {
    lowest = text->anchoredPosition.x;
    engine.Frame(kFrame);
  }
  EXPECT_LT(lowest, -1398.f) << "it went on to the end";
  EXPECT_EQ(text->anchoredPosition.x, 50.f) << "then back where it started";
  EXPECT_EQ(text->anchoredPosition.y, 3.f);
  engine.time().timeScale = 0.f;
  Run(1.0);
  EXPECT_EQ(text->anchoredPosition.x, 50.f) << "game time: a paused game holds it";
}

struct PictureTest : MenuEffectsTest {
  RandomImageSelector* selector = nullptr;
  UiImage* image = nullptr;
  // The list is copied into the lambda, so each later load of the scene gives its new selector the
  // same pictures.
  void LoadPictures(std::vector<UiPicture> pictures) {
    build = [this, pictures](Scene& s, SceneObject& canvas) {
      SceneObject& o = s.CreateObject("Backdrop", &canvas);
      o.Add<UiRect>().Stretch();
      image = &o.Add<UiImage>(Color{0.f, 0.f, 0.f, 1.f});
      selector = &o.Add<RandomImageSelector>();
      selector->images = pictures;
    };
    Load();
    engine.Frame(kFrame);  // the start
  }
};

TEST_F(PictureTest, OnePictureIsAlwaysTheOneShown) {
  LoadPictures({{"night", 7, Color{0.1f, 0.2f, 0.3f, 1.f}}});
  EXPECT_EQ(selector->chosen(), 0);
  EXPECT_EQ(image->texture, 7u);
  EXPECT_EQ(image->color(), (Color{0.1f, 0.2f, 0.3f, 1.f}));
}

TEST_F(PictureTest, AnEmptyListWarnsAndChangesNothing) {
  // The capture has to exist before the load, because the warning is logged while the scene
  // starts.
  LogCapture capture;
  LoadPictures({});
  EXPECT_EQ(selector->chosen(), -1);
  EXPECT_EQ(image->texture, 0u);
  EXPECT_EQ(image->color(), (Color{0.f, 0.f, 0.f, 1.f}));
  int warned = 0;
  for (const LogLine& line : capture.lines())
    warned += line.level == LogLevel::Warning && line.text == "Resim listesi boş veya atanmadı.";
  EXPECT_EQ(warned, 1);
}

TEST_F(PictureTest, EveryPictureOfTheListComesUpAcrossStarts) {
  const std::vector<UiPicture> pictures = {{"a", 1, {}}, {"b", 2, {}}, {"c", 3, {}}, {"d", 4, {}}};
  std::vector<int> seen(pictures.size(), 0);
  LoadPictures(pictures);
  // Sixty picks among four pictures average 15 each, so asking for more than 3 leaves wide room
  // for chance.
  for (int start = 0; start < 60; ++start) {
    ASSERT_GE(selector->chosen(), 0);
    EXPECT_EQ(image->texture, pictures[static_cast<std::size_t>(selector->chosen())].texture);
    ++seen[static_cast<std::size_t>(selector->chosen())];
    engine.LoadScene("Menu");  // the scene starts again: a new pick
    // One frame makes the switch, which renews `selector` and `image`, and the next one runs the
    // start that picks.
    engine.Frame(kFrame);
    engine.Frame(kFrame);
  }
  for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_GT(seen[i], 3) << pictures[i].name;
}

TEST_F(MenuEffectsTest, ThePositionSetterLeavesItsObjectAlone) {
  UiRect* rect = nullptr;
  build = [&](Scene& s, SceneObject& canvas) {
    SceneObject& o = s.CreateObject("Panel", &canvas);
    rect = &o.Add<UiRect>();
    rect->Place(Vec2(0.5f), Vec2(12.f, 34.f), Vec2(100.f));
    IOSPositionSetter& setter = o.Add<IOSPositionSetter>();
    // With each switch on and both values far from the placed 12 and 34, a move or a deactivated
    // object would show in the checks.
    setter.setX = setter.setY = setter.disableOnIOS = true;
    setter.xValue = setter.yValue = 500.f;
  };
  Load();
  Run(1.0);
  EXPECT_EQ(rect->anchoredPosition, Vec2(12.f, 34.f));
  EXPECT_TRUE(rect->object().activeSelf());
}

}  // namespace
}  // namespace pc
