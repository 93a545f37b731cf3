#pragma once
// Asks a NetworkReachability again and again without making the main thread wait: a
// service that may block (the Linux one walks the system's interface list) is asked on a
// worker thread of the watch's own, any other at once, on the caller's thread, so that a
// headless run with its fake network answers in the same frame every time.
//
// Request, completed and reachable are for the main thread; the worker only runs the
// check. The network service must outlive the watch; destroying the watch waits for a
// check under way to finish (the worker cannot be cut off inside the system call).
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "engine/device/NetworkReachability.hpp"

namespace pc {

class NetworkWatch {
 public:
  // `threaded`: ask on a worker thread; by default exactly when the service may block.
  explicit NetworkWatch(const NetworkReachability& network);
  NetworkWatch(const NetworkReachability& network, bool threaded);
  ~NetworkWatch();
  NetworkWatch(const NetworkWatch&) = delete;
  NetworkWatch& operator=(const NetworkWatch&) = delete;

  // Starts a check unless one is waiting or under way; never waits for it. Without a
  // worker the check is done before this returns. Logs, here, why the last finished check
  // could not tell.
  void Request();
  // Checks finished so far; a caller that noted it before Request knows its answer has
  // come when it grows.
  uint64_t completed() const { return completed_.load(std::memory_order_acquire); }
  // The answer of the last finished check; false before the first.
  bool reachable() const { return reachable_.load(std::memory_order_acquire); }
  bool threaded() const { return threaded_; }

 private:
  void Work();

  const NetworkReachability& network_;
  const bool threaded_;
  std::atomic<uint64_t> completed_{0};
  std::atomic<bool> reachable_{false};
  std::mutex mutex_;
  std::condition_variable wake_;
  bool wanted_ = false;  // a check waits for the worker
  bool busy_ = false;    // the worker is inside a check
  bool stop_ = false;
  std::string problem_;  // of the last finished check, not yet logged
  std::thread worker_;   // started by the first threaded request
};

}  // namespace pc
