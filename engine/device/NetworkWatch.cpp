/*
 * Runs reachability checks either directly in Request or on one worker thread. Request raises
 * wanted_, Work turns it into busy_ during the check, and the mutex guards both flags and the
 * problem text. The answer and the count are atomics, read without the lock.
 */
#include "engine/device/NetworkWatch.hpp"

#include "engine/core/Log.hpp"

namespace pc {

NetworkWatch::NetworkWatch(const NetworkReachability& network)
    : NetworkWatch(network, network.MayBlock()) {}

NetworkWatch::NetworkWatch(const NetworkReachability& network, bool threaded)
    : network_(network), threaded_(threaded) {}

NetworkWatch::~NetworkWatch() {
  {
    // Setting stop_ under the lock keeps the worker from testing it, missing the wake-up and then
    // sleeping while join waits.
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void NetworkWatch::Request() {
  if (!threaded_) {
    reachable_.store(network_.Reachable(), std::memory_order_release);
    completed_.fetch_add(1, std::memory_order_acq_rel);
    return;
  }
  std::string problem;
  {
    const std::lock_guard lock(mutex_);
    problem.swap(problem_);
    if (!wanted_ && !busy_) {
      wanted_ = true;
      if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
    }
  }
  wake_.notify_one();
  if (!problem.empty()) log::Warningf("Network check: {}", problem);
}

void NetworkWatch::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    // The predicate also catches a request made before the worker first waits, so an early notify
    // is not lost.
    wake_.wait(lock, [this] { return wanted_ || stop_; });
    if (stop_) return;
    wanted_ = false;
    busy_ = true;
    // Unlocked during the check, so that Request can take the mutex without waiting for the
    // system.
    lock.unlock();
    std::string problem;
    const bool reachable = network_.CheckQuietly(problem);
    lock.lock();
    busy_ = false;
    problem_ = std::move(problem);
    // Stored before the count grows, so a reader who sees the new count also sees this answer.
    reachable_.store(reachable, std::memory_order_release);
    completed_.fetch_add(1, std::memory_order_acq_rel);
  }
}

}  // namespace pc
