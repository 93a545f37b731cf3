/*
 * Checks the frame rate label: how it is built, when it refreshes and how it writes the number.
 * The fixture loads a scene holding both components and runs the switching frame, so a test's own
 * first frame is the one that starts them.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/Format.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiRect.hpp"
#include "game/menu/FPSbak.hpp"
#include "game/menu/FpsBelirt.hpp"

namespace pc {
namespace {

struct FrameRateTest : ::testing::Test {
  Engine engine;
  FPSbak* fps = nullptr;
  FrameRateTest() {
    engine.RegisterScene("Garage", [this](Scene& s) {
      SceneObject& o = s.CreateObject("FrameRate");
      fps = &o.Add<FPSbak>();
      o.Add<FpsBelirt>();
    });
    engine.LoadScene("Garage");
    engine.Frame(1.0 / 60.0);  // the switch
  }
  // The culture is global, so the Turkish one set by a test must not leak into the next.
  ~FrameRateTest() override { SetCurrentCulture(Culture()); }
  std::string Shown() const { return fps->label() ? fps->label()->text() : "(no label)"; }
};

TEST_F(FrameRateTest, TheLabelIsBuiltAtTheStartAndReadsZeroUntilTheFirstRefresh) {
  EXPECT_EQ(engine.time().targetFrameRate, FpsBelirt::kTargetFrameRate);
  engine.Frame(1.0 / 60.0);  // the start
  SceneObject* text = engine.Find("FPS Canvas/FPS Text");
  ASSERT_NE(text, nullptr);
  ASSERT_NE(engine.Find("FPS Canvas")->Get<Canvas>(), nullptr);
  const UiRect& rect = *text->Get<UiRect>();
  EXPECT_EQ(rect.anchoredPosition, Vec2(0.f, 300.f));
  EXPECT_EQ(rect.sizeDelta, Vec2(300.f, 100.f));
  EXPECT_EQ(text->Get<Text>()->fontSize, 32.f);
  EXPECT_EQ(Shown(), "FPS: 0");
  engine.RunFrames(27, 1.0 / 60.0);  // 28 frames, under half a second
  EXPECT_EQ(Shown(), "FPS: 0");
  // Brings the total to 31 frames, about 0.517 s, just past the half-second refresh.
  engine.RunFrames(3, 1.0 / 60.0);
  EXPECT_EQ(Shown(), "FPS: 60.0");
}

TEST_F(FrameRateTest, ThePausedGameGoesOnRefreshingOnRealTime) {
  engine.time().timeScale = 0.f;
  const double gameTime = engine.time().time;
  // 21 × 0.025 is 0.525 s; with the time scale at 0, game time could never reach a refresh.
  engine.RunFrames(21, 0.025);  // 40 frames a second, just over half a second of real time
  EXPECT_EQ(engine.time().time, gameTime) << "paused";
  EXPECT_EQ(Shown(), "FPS: 40.0");
}

TEST_F(FrameRateTest, TheRateIsWrittenInThePlayersCulture) {
  SetCurrentCulture(Culture("tr_TR"));
  // 0.8 s at 50 frames a second, written with a decimal comma.
  engine.RunFrames(40, 0.02);
  EXPECT_EQ(Shown(), "FPS: 50,0");
}

}  // namespace
}  // namespace pc
