/*
 * Drives the reward counters and the background scene load with fixed 0.02 s frames, so durations
 * can be checked by counting frames. The arrest count-up and the scene load are sequences started
 * on a host component: they run up to their first wait inside StartSequence and go on with each
 * engine frame. The mission counter needs no engine; its test calls Settle and Advance by hand, in
 * that order.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "game/core/RewardCountUp.hpp"
#include "game/core/SceneLoading.hpp"

namespace pc {
namespace {

constexpr double kDt = 0.02;

// Has no behaviour of its own; it is there because a sequence is started on a component.
struct Host : Component {};

TEST(RewardCountUpTest, ArrestCountUpRisesOverTwoSecondsHoldsAndHides) {
  Engine engine;
  auto& label = engine.CreateObject("Reward");
  label.SetActive(false);
  auto& host = engine.CreateObject("Host").Add<Host>();
  // Without this frame the engine would have no frame time yet, and the first step would add
  // nothing. With it, 1000 coins over 2 s are 500 a second, or 10 in a 0.02 s frame.
  engine.Frame(kDt);  // a frame time to count with
  std::vector<std::string> shown;
  host.StartSequence(ArrestRewardCountUp(
      &label, [&](const std::string& t) { shown.push_back(t); }, 1000));
  EXPECT_TRUE(label.activeSelf());
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown[0], "0");
  EXPECT_EQ(shown[1], "10") << "the first step already adds the frame time";
  // Starts at one because the step taken inside StartSequence already counted: 100 steps of 10
  // make 1000.
  int frames = 1;
  while (shown.back() != "1000" && frames < 200) {
    engine.Frame(kDt);
    ++frames;
  }
  EXPECT_NEAR(frames, 100, 1) << "two seconds of 0.02 s frames";
  EXPECT_TRUE(label.activeSelf());
  // 98 frames are 1.96 s, just short of the 2 s hold; the five after them bring it to 2.06 s and
  // past its end.
  engine.RunFrames(98, kDt);
  EXPECT_TRUE(label.activeSelf()) << "held for 2 s";
  engine.RunFrames(5, kDt);
  EXPECT_FALSE(label.activeSelf());
  for (std::size_t i = 1; i < shown.size(); ++i)
    EXPECT_LE(std::stoi(shown[i - 1]), std::stoi(shown[i])) << "never counts down";
}

TEST(RewardCountUpTest, MissionCounterRisesAtTenThousandPerSecondAndStopsAtTheReward) {
  MissionRewardCounter c;
  c.SetTarget(457);
  c.Settle();
  EXPECT_EQ(c.shown(), 0.f);
  c.Start();
  int frames = 0;
  // At 10,000 a second a 0.02 s step is worth 200: three steps come to 600, past 457, and the
  // counter stops in the fourth pass, at the target exactly. The limit of 100 keeps a counter that
  // never stops from hanging the test.
  while (c.running() && frames < 100) {
    c.Settle();
    c.Advance(0.02f);
    ++frames;
  }
  EXPECT_EQ(c.shown(), 457.f);
  EXPECT_EQ(frames, 4) << "457 coins take about 0.05 s";
}

TEST(SceneLoadingTest, BackgroundLoadShowsOverlayAndWaitsAtNinetyPercent) {
  Engine engine;
  bool built = false;
  engine.RegisterScene("Oyun", [&](Scene& s) {
    built = true;
    s.CreateObject("New");
  });
  auto& overlay = engine.CreateObject("Loading");
  overlay.SetActive(false);
  auto& host = engine.CreateObject("Host").Add<Host>();
  host.StartSequence(LoadSceneInBackground(&engine, "Oyun", &overlay, 0.2f));
  EXPECT_TRUE(overlay.activeSelf());
  double switchedAt = -1;
  for (int i = 0; i < 40 && switchedAt < 0; ++i) {
    engine.Frame(kDt);
    if (engine.activeSceneName() == "Oyun") switchedAt = engine.time().time;
  }
  EXPECT_TRUE(built);
  EXPECT_GE(switchedAt, 0.2) << "the garage's extra 0.2 s after 0.9";
  EXPECT_LT(switchedAt, 0.4);
  // The host went with the old scene, and its sequence must not live on in the new one.
  EXPECT_EQ(engine.sequences().running(), 0u) << "ended with the old scene";
}

TEST(SceneLoadingTest, ASecondLoadWhileOneIsUnderWayDoesNothingAndLaterLoadsGoOn) {
  // Two presses of a load button (the finish screen's Continue twice, or Retry and then
  // Garage) in one frame, and a frame apart (the scene built, not yet shown).
  for (const int framesApart : {0, 1}) {
    SCOPED_TRACE(framesApart);
    Engine engine;
    int builds = 0;
    engine.RegisterScene("Oyun", [&](Scene& s) {
      ++builds;
      SceneObject& overlay = s.CreateObject("Loading");
      overlay.SetActive(false);
      s.CreateObject("Host").Add<Host>();
    });
    engine.RegisterScene("Garage", [](Scene& s) { s.CreateObject("GarageRoot"); });
    engine.LoadScene("Oyun");
    engine.Frame(kDt);
    SceneObject* overlay = engine.FindByPathIncludingInactive("Loading");
    auto* host = engine.Find("Host")->Get<Host>();
    host->StartSequence(LoadSceneInBackground(&engine, "Oyun", overlay));
    // Zero frames puts both presses in the same frame; one frame puts the second press between the
    // building of the new scene and the switch to it.
    engine.RunFrames(framesApart, kDt);
    ASSERT_EQ(engine.Find("Host"), &host->object()) << "still the first scene";
    overlay->SetActive(false);  // to see whether the second press shows it again
    host->StartSequence(LoadSceneInBackground(&engine, "Garage", overlay));
    EXPECT_FALSE(overlay->activeSelf()) << "the second press does nothing";
    engine.RunFrames(6, kDt);
    EXPECT_EQ(engine.activeSceneName(), "Oyun");
    // One build for the LoadScene at the top and one for the first press.
    EXPECT_EQ(builds, 2) << "the first load went through, once";
    engine.RunFrames(6, kDt);
    EXPECT_EQ(engine.activeSceneName(), "Oyun") << "and the second never followed";
    EXPECT_FALSE(engine.sceneLoadPending());
    // Looked up again because the earlier host was destroyed with its scene.
    auto* next = engine.Find("Host")->Get<Host>();
    next->StartSequence(
        LoadSceneInBackground(&engine, "Garage", engine.FindByPathIncludingInactive("Loading")));
    engine.RunFrames(6, kDt);
    EXPECT_EQ(engine.activeSceneName(), "Garage") << "a later scene change completes";
  }
}

}  // namespace
}  // namespace pc
