#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/Log.hpp"
#include "engine/device/NetworkWatch.hpp"

namespace pc {
namespace {

// A network check that blocks until the test lets it go, as a slow system call would.
class BlockingNetwork final : public NetworkReachability {
 public:
  bool Reachable() const override { return reachable; }
  bool MayBlock() const override { return true; }
  bool CheckQuietly(std::string& problem) const override {
    std::unique_lock lock(mutex_);
    ++entered_;
    changed_.notify_all();
    changed_.wait(lock, [this] { return released_; });
    released_ = false;
    problem = this->problem;
    return reachable;
  }
  void Release() {
    const std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }
  // Waits (without a clock) until the worker is inside its n-th check.
  void WaitEntered(int n) const {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return entered_ >= n; });
  }
  bool reachable = false;
  std::string problem;

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  mutable bool released_ = false;
  mutable int entered_ = 0;
};

void WaitCompleted(const NetworkWatch& w, uint64_t n) {
  while (w.completed() < n) std::this_thread::yield();
}

TEST(NetworkWatchTest, AServiceThatMayBlockIsAskedOnTheWorkerAndNeverKeepsTheCallerWaiting) {
  BlockingNetwork net;
  NetworkWatch watch(net);
  ASSERT_TRUE(watch.threaded());
  watch.Request();  // returns although the check blocks
  net.WaitEntered(1);
  watch.Request();  // one under way: no second one is queued
  EXPECT_EQ(watch.completed(), 0u);
  EXPECT_FALSE(watch.reachable());
  net.reachable = true;
  net.Release();
  WaitCompleted(watch, 1);
  EXPECT_TRUE(watch.reachable());

  net.problem = "cannot list interfaces: test";
  net.reachable = false;
  watch.Request();
  net.WaitEntered(2);
  net.Release();
  WaitCompleted(watch, 2);
  EXPECT_FALSE(watch.reachable());
  LogCapture log;
  watch.Request();  // the worker's problem is logged here, on the caller's thread
  EXPECT_TRUE(log.Contains("Network check: cannot list interfaces: test"));
  net.WaitEntered(3);
  net.Release();  // the watch's end waits for this check
}

TEST(NetworkWatchTest, AServiceThatAnswersAtOnceIsAskedOnTheCallersThread) {
  FakeNetworkReachability net(false);
  NetworkWatch watch(net);
  ASSERT_FALSE(watch.threaded());
  watch.Request();
  EXPECT_EQ(watch.completed(), 1u);
  EXPECT_FALSE(watch.reachable());
  net.Set(true);
  watch.Request();
  EXPECT_EQ(watch.completed(), 2u);
  EXPECT_TRUE(watch.reachable());
}

}  // namespace
}  // namespace pc
