// The no-network warning on the fake network, checked as a headless run checks it, and on a
// network check that blocks, as the real one may.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/Engine.hpp"
#include "engine/device/NetworkWatch.hpp"
#include "game/consent/InternetChecker.hpp"

namespace pc {
namespace {

constexpr double kDt = 0.02;

struct InternetCheckerTest : ::testing::Test {
  FakeNetworkReachability network{true};
  NetworkWatch watch{network};
  Engine engine;
  InternetChecker* checker = nullptr;
  SceneObject* panel = nullptr;

  InternetCheckerTest() {
    engine.SetService<NetworkWatch>(&watch);
    engine.RegisterScene("Garage", [this](Scene& s) {
      SceneObject& o = s.CreateObject("Connectivity");
      checker = &o.Add<InternetChecker>();
      panel = &s.CreateObject("Warning", &o);
      checker->warningPanel = panel;
    });
  }
  void Start() {
    engine.LoadScene("Garage");
    engine.RunFrames(2, kDt);  // the switch, then the start
  }
  // Frames of `seconds` of real time.
  void Run(double seconds) { engine.RunFrames(static_cast<int>(seconds / kDt + 0.5), kDt); }
};

TEST_F(InternetCheckerTest, ThePanelIsRightAtTheStart) {
  for (const bool online : {true, false}) {
    network.Set(online);
    Start();
    EXPECT_EQ(panel->activeSelf(), !online) << online;
  }
}

TEST_F(InternetCheckerTest, ThePanelShowsWithinFiveSecondsOfTheNetworkGoingAndHidesOnItsReturn) {
  Start();
  Run(1.3);
  network.Set(false);
  Run(InternetChecker::kCheckInterval);
  EXPECT_TRUE(panel->activeSelf());
  network.Set(true);
  Run(InternetChecker::kCheckInterval);
  EXPECT_FALSE(panel->activeSelf());
}

TEST_F(InternetCheckerTest, ThePausedGameGoesOnChecking) {
  Start();
  engine.time().timeScale = 0.f;
  network.Set(false);
  Run(InternetChecker::kCheckInterval);
  EXPECT_TRUE(panel->activeSelf());
}

// The game needs no network: OK puts the warning away for as long as the device stays
// offline, and it comes back only when the network has come back and gone again.
TEST_F(InternetCheckerTest, OkDismissesTheWarningUntilTheNetworkGoesAgain) {
  network.Set(false);
  Start();
  ASSERT_TRUE(panel->activeSelf());
  ASSERT_TRUE(checker->Invoke("Dismiss"));
  EXPECT_FALSE(panel->activeSelf());
  Run(3 * InternetChecker::kCheckInterval);
  EXPECT_FALSE(panel->activeSelf()) << "still offline, still dismissed";
  EXPECT_TRUE(checker->offline());
  network.Set(true);
  Run(InternetChecker::kCheckInterval);
  network.Set(false);
  Run(InternetChecker::kCheckInterval);
  EXPECT_TRUE(panel->activeSelf());
}

// A check that keeps its caller waiting, as a slow system call would.
class BlockingNetwork final : public NetworkReachability {
 public:
  bool Reachable() const override { return false; }
  bool MayBlock() const override { return true; }
  bool CheckQuietly(std::string&) const override {
    std::unique_lock lock(mutex_);
    released_.wait(lock, [this] { return open_; });
    return false;
  }
  void Open() {
    const std::lock_guard lock(mutex_);
    open_ = true;
    released_.notify_all();
  }

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable released_;
  bool open_ = false;
};

TEST(InternetCheckerBlockingTest, ACheckThatBlocksKeepsNoFrameWaiting) {
  BlockingNetwork network;
  NetworkWatch watch{network};
  Engine engine;
  engine.SetService<NetworkWatch>(&watch);
  InternetChecker* checker = nullptr;
  SceneObject* panel = nullptr;
  engine.RegisterScene("Garage", [&](Scene& s) {
    SceneObject& o = s.CreateObject("Connectivity");
    checker = &o.Add<InternetChecker>();
    panel = &s.CreateObject("Warning", &o);
    checker->warningPanel = panel;
  });
  engine.LoadScene("Garage");
  engine.RunFrames(200, kDt);  // four seconds of frames while the check hangs
  EXPECT_EQ(checker->checks(), 0);
  EXPECT_FALSE(panel->activeSelf());
  network.Open();
  for (int i = 0; i < 1'000'000 && checker->checks() == 0; ++i) {
    engine.Frame(kDt);
    std::this_thread::yield();
  }
  EXPECT_EQ(checker->checks(), 1);
  EXPECT_TRUE(panel->activeSelf()) << "the answer arrived in a later frame";
}

}  // namespace
}  // namespace pc
