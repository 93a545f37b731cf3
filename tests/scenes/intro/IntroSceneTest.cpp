#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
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
  engine.RunFrames(40, kFrame);
  EXPECT_EQ(engine.activeSceneName(), "Garage");
}

}  // namespace
}  // namespace pc
