/*
 * Runs the intro at 0.02 s a frame and follows it by which canvas objects can be found and which
 * scene is active. The title card gives way to a black screen and that to the garage, either when
 * its time is up or on a click. A bare scene stands in for the garage, so only the hand-over is
 * tested.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.hpp"
#include "engine/input/InputSystem.hpp"
#include "scenes/intro/IntroScene.hpp"

namespace pc {
namespace {

constexpr double kFrame = 0.02;

TEST(IntroSceneTest, TitleThenBlackScreenThenTheGarage) {
  Engine engine;
  engine.RegisterScene("Intro", BuildIntroScene);
  engine.RegisterScene("Garage", [](Scene& s) { s.CreateObject("GarageRoot"); });
  engine.LoadScene("Intro");
  engine.RunFrames(2, kFrame);
  ASSERT_NE(engine.Find("IntroCanvas/Intro"), nullptr) << "the title card shows first";
  EXPECT_EQ(engine.Find("IntroCanvas/SiyahEkran"), nullptr);
  engine.RunFrames(165, kFrame);  // 3.3 s
  EXPECT_EQ(engine.Find("IntroCanvas/Intro"), nullptr) << "hidden after the jingle";
  EXPECT_NE(engine.Find("IntroCanvas/SiyahEkran"), nullptr) << "the black screen covers the cut";
  EXPECT_EQ(engine.activeSceneName(), "Intro");
  // 207 frames in all, or 4.14 s, enough for the whole unskipped intro.
  engine.RunFrames(40, kFrame);
  EXPECT_EQ(engine.activeSceneName(), "Garage");
}

TEST(IntroSceneTest, AClickSkipsTheTitleAndTheGarageFollowsAtOnce) {
  Engine engine;
  std::unique_ptr<InputSystem> input = InputSystem::Install(engine);
  engine.RegisterScene("Intro", BuildIntroScene);
  engine.RegisterScene("Garage", [](Scene& s) { s.CreateObject("GarageRoot"); });
  engine.LoadScene("Intro");
  engine.RunFrames(10, kFrame);
  input->PointerDown(kMousePointerId, {500.f, 500.f});
  engine.RunFrames(1, kFrame);
  // No frame runs between the release and the checks below, so the press alone must have hidden
  // the title.
  input->PointerUp(kMousePointerId, {500.f, 500.f});
  EXPECT_EQ(engine.Find("IntroCanvas/Intro"), nullptr) << "the title card is gone at once";
  EXPECT_NE(engine.Find("IntroCanvas/SiyahEkran"), nullptr);
  // Brings the total to 41 frames, or 0.82 s.
  engine.RunFrames(30, kFrame);  // the black screen's moment and the background load
  EXPECT_EQ(engine.activeSceneName(), "Garage")
      << "well before the 3.6 s the intro takes unskipped";
  input.reset();
}

}  // namespace
}  // namespace pc
