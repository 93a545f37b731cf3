#pragma once
// Timed sequences: C++20 coroutines that a component starts and the engine resumes.
//
//   Sequence Genel::ParkEnableDisable() {
//     co_await WaitSeconds(0.001f);   // game time: stands still while paused
//     ...
//   }
//   StartSequence(ParkEnableDisable());
//
// A sequence runs at once up to its first wait. Every wait suspends for at least one
// frame. A sequence ends with its component: when the component or its object is
// destroyed, or the object is deactivated, the sequence is stopped and never resumed.
// Pass parameters by value: a sequence outlives the caller's stack frame.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <queue>
#include <vector>

#include "engine/core/Handle.hpp"

namespace pc {

class Component;
class SequenceScheduler;

struct SequenceHandle {
  uint32_t index = 0;
  uint32_t generation = 0;
  explicit operator bool() const { return generation != 0; }
  friend bool operator==(const SequenceHandle&, const SequenceHandle&) = default;
};

class [[nodiscard]] Sequence {
 public:
  struct promise_type {
    SequenceScheduler* scheduler = nullptr;
    uint32_t slot = 0;
    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence(Sequence&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Sequence& operator=(Sequence&&) = delete;
  Sequence(const Sequence&) = delete;
  ~Sequence() {
    if (h_) h_.destroy();
  }
  Handle release() {
    Handle h = h_;
    h_ = {};
    return h;
  }

 private:
  explicit Sequence(Handle h) : h_(h) {}
  Handle h_;
};

enum class WaitKind : uint8_t { None, GameSeconds, RealSeconds, NextFrame, EndOfFrame, Until };

// Awaitables. Use them only inside a Sequence.
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};
struct WaitRealSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};
// Resumes in the first frame (after this one) whose check finds the condition true.
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h);
  void await_resume() const noexcept {}
};

// Owns every running sequence of one engine. Waiting sequences that are not due cost
// nothing per frame: timed waits sit in heaps ordered by due time.
class SequenceScheduler {
 public:
  SequenceScheduler() = default;
  ~SequenceScheduler();
  SequenceScheduler(const SequenceScheduler&) = delete;
  SequenceScheduler& operator=(const SequenceScheduler&) = delete;

  // Runs the sequence up to its first wait. `owner` may be null (engine-owned).
  SequenceHandle Start(Sequence seq, Component* owner);
  void Stop(SequenceHandle h);
  bool Running(SequenceHandle h) const;
  void StopAllOwnedBy(const Component* owner);
  std::size_t running() const { return running_; }

  // Called by the engine's frame. BeginFrame comes first, once the clocks have advanced
  // (`gameTime` and `realTime` are the current clocks), so that a wait begun in any step of
  // the frame counts from this frame's time and lasts at least until the next frame; the
  // two resumptions later in the frame use that same clock.
  void BeginFrame(uint64_t frame, double gameTime, double realTime);
  void ResumeDue();
  void ResumeEndOfFrame();
  void StopAll();

  // Used by the awaitables.
  void Wait(uint32_t slot, WaitKind kind, double seconds);
  void WaitCondition(uint32_t slot, std::function<bool()> condition);

 private:
  struct Waiter {
    uint32_t slot;
    uint32_t generation;
  };
  struct Entry {
    Sequence::Handle handle;
    Ref<Component> owner;
    bool hasOwner = false;
    uint32_t generation = 0;
    WaitKind wait = WaitKind::None;
    uint64_t waitFrame = 0;  // frame in which the wait began
    double due = 0.0;
    bool stopRequested = false;
    std::function<bool()> condition;
  };
  struct Timed {
    double due;
    uint64_t order;  // keeps equal due times in the order they were set
    uint32_t slot;
    uint32_t generation;
    bool operator>(const Timed& o) const { return due != o.due ? due > o.due : order > o.order; }
  };
  using Heap = std::priority_queue<Timed, std::vector<Timed>, std::greater<>>;

  void Resume(uint32_t slot);
  void Free(uint32_t slot);
  bool Live(uint32_t slot, uint32_t generation) const;
  bool Waiting(const Waiter& w, WaitKind kind) const;
  bool OwnerGone(const Entry& e) const;
  void DrainHeap(Heap& heap, double now, uint64_t frame);

  std::vector<Entry> entries_{Entry{}};  // slot 0 unused
  std::vector<uint32_t> free_;
  std::vector<Waiter> incoming_;  // waits begun since the last resume pass
  std::vector<Waiter> frameWaiters_;
  std::vector<Waiter> conditionWaiters_;
  std::vector<Waiter> endOfFrame_;
  Heap gameHeap_, realHeap_;
  uint64_t order_ = 0;
  uint64_t frame_ = 0;
  double gameTime_ = 0.0, realTime_ = 0.0;
  uint32_t current_ = 0;  // slot being resumed, 0 when none
  std::size_t running_ = 0;
};

}  // namespace pc
