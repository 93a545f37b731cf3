/*
 * Keeps coroutines in numbered slots and resumes them when their waits end. Each awaitable finds
 * the scheduler and slot in the coroutine's promise and calls Wait, which records the wait in the
 * slot's entry and queues a slot and generation pair. ResumeDue and ResumeEndOfFrame turn those
 * pairs back into Resume calls. Freeing a slot changes its generation, so pairs and handles left
 * over from an ended sequence no longer match. BeginFrame must set the frame number and clocks
 * before waits are begun or resumed in that frame.
 */
#include "engine/core/Sequence.hpp"

#include <exception>
#include <utility>

#include "engine/core/Assert.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Log.hpp"

namespace pc {

void Sequence::promise_type::unhandled_exception() {
  try {
    // Rethrowing gives the active exception a type to catch. Returning normally then takes the
    // coroutine to its final suspend, so Resume sees it as done and frees it.
    throw;
  } catch (const std::exception& e) {
    log::Errorf("timed sequence ended by an exception: {}", e.what());
  } catch (...) {
    log::Error("timed sequence ended by an unknown exception");
  }
}

namespace {
// Start fills in the promise before the first resume, so a null scheduler means the coroutine was
// never started.
SequenceScheduler& SchedulerOf(Sequence::Handle h) {
  PC_ASSERT(h.promise().scheduler != nullptr, "a wait used outside a started sequence");
  return *h.promise().scheduler;
}
}  // namespace

void WaitSeconds::await_suspend(Sequence::Handle h) const {
  SchedulerOf(h).Wait(h.promise().slot, WaitKind::GameSeconds, seconds);
}
void WaitRealSeconds::await_suspend(Sequence::Handle h) const {
  SchedulerOf(h).Wait(h.promise().slot, WaitKind::RealSeconds, seconds);
}
void NextFrame::await_suspend(Sequence::Handle h) const {
  SchedulerOf(h).Wait(h.promise().slot, WaitKind::NextFrame, 0.0);
}
void EndOfFrame::await_suspend(Sequence::Handle h) const {
  SchedulerOf(h).Wait(h.promise().slot, WaitKind::EndOfFrame, 0.0);
}
void WaitUntil::await_suspend(Sequence::Handle h) {
  SchedulerOf(h).WaitCondition(h.promise().slot, std::move(condition));
}

SequenceScheduler::~SequenceScheduler() {
  StopAll();
}

SequenceHandle SequenceScheduler::Start(Sequence seq, Component* owner) {
  Sequence::Handle h = seq.release();
  if (!h) return {};
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<uint32_t>(entries_.size());
    entries_.emplace_back();
  }
  Entry& e = entries_[slot];
  e.handle = h;
  e.owner = owner;
  e.hasOwner = owner != nullptr;
  // Start and Free both advance the generation: a new slot runs as 1, is freed to 2 and is reused
  // as 3. Zero is skipped on wrap because a handle with generation 0 reads as empty.
  if (++e.generation == 0) e.generation = 1;
  e.wait = WaitKind::None;
  e.stopRequested = false;
  h.promise().scheduler = this;
  h.promise().slot = slot;
  ++running_;
  // Copied before Resume, which may grow entries_ and leave e dangling. If the sequence ends
  // before its first wait, the returned handle is already stale and Running reports false.
  SequenceHandle handle{slot, e.generation};
  Resume(slot);
  return handle;
}

bool SequenceScheduler::Live(uint32_t slot, uint32_t generation) const {
  return slot > 0 && slot < entries_.size() && entries_[slot].handle &&
         entries_[slot].generation == generation && !entries_[slot].stopRequested;
}

bool SequenceScheduler::Running(SequenceHandle h) const {
  return Live(h.index, h.generation);
}

void SequenceScheduler::Stop(SequenceHandle h) {
  if (!Live(h.index, h.generation)) return;
  Entry& e = entries_[h.index];
  if (e.wait == WaitKind::None) {
    // It is executing right now (it stopped itself, or something it called did):
    // the frame is freed as soon as it suspends.
    e.stopRequested = true;
    return;
  }
  // A suspended sequence is destroyed at once. Its queued pair stays behind and is dropped when a
  // later pass finds the generation changed.
  Free(h.index);
}

void SequenceScheduler::StopAllOwnedBy(const Component* owner) {
  for (uint32_t i = 1; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (e.handle && e.hasOwner && e.owner.get() == owner) Stop({i, e.generation});
  }
}

void SequenceScheduler::StopAll() {
  for (uint32_t i = 1; i < entries_.size(); ++i) {
    if (entries_[i].handle) Stop({i, entries_[i].generation});
  }
}

void SequenceScheduler::Free(uint32_t slot) {
  Entry& e = entries_[slot];
  Sequence::Handle h = e.handle;
  // The entry is reset and the slot released before the frame is destroyed, because destructors
  // may call back into the scheduler and even reuse this slot. Nothing may touch e after destroy.
  e.handle = {};
  e.owner.reset();
  e.hasOwner = false;
  e.condition = nullptr;
  e.wait = WaitKind::None;
  e.stopRequested = false;
  if (++e.generation == 0) e.generation = 1;
  free_.push_back(slot);
  --running_;
  if (h) h.destroy();  // may run destructors of the sequence's locals
}

bool SequenceScheduler::Waiting(const Waiter& w, WaitKind kind) const {
  return Live(w.slot, w.generation) && entries_[w.slot].wait == kind;
}

bool SequenceScheduler::OwnerGone(const Entry& e) const {
  // hasOwner tells an engine-owned sequence, which has no owner to lose, from one whose component
  // is gone.
  return e.hasOwner && !e.owner.alive();
}

void SequenceScheduler::Resume(uint32_t slot) {
  // None marks the slot as executing, which makes Stop set stopRequested instead of destroying a
  // running frame.
  entries_[slot].wait = WaitKind::None;
  Sequence::Handle h = entries_[slot].handle;
  const uint32_t previous = current_;
  current_ = slot;
  h.resume();  // may start other sequences and grow entries_
  current_ = previous;
  // Looked up only after the resume, since entries_ may have moved.
  Entry& e = entries_[slot];
  if (h.done() || e.stopRequested) Free(slot);
}

void SequenceScheduler::Wait(uint32_t slot, WaitKind kind, double seconds) {
  Entry& e = entries_[slot];
  e.wait = kind;
  e.waitFrame = frame_;
  // Due times are absolute: a 0.5 second wait begun at game time 10.0 is due at 10.5.
  if (kind == WaitKind::GameSeconds) e.due = gameTime_ + seconds;
  if (kind == WaitKind::RealSeconds) e.due = realTime_ + seconds;
  // These waits skip the frame check in ResumeDue, so one can end in the same frame it began.
  if (kind == WaitKind::EndOfFrame) {
    endOfFrame_.push_back({slot, e.generation});
  } else {
    incoming_.push_back({slot, e.generation});
  }
}

void SequenceScheduler::WaitCondition(uint32_t slot, std::function<bool()> condition) {
  entries_[slot].condition = std::move(condition);
  Wait(slot, WaitKind::Until, 0.0);
}

void SequenceScheduler::DrainHeap(Heap& heap, double now, uint64_t frame) {
  // Clocks are sums of frame times; a wait that ends on a frame boundary must not miss it
  // by the rounding of that sum and resume a frame late.
  constexpr double kTimeEpsilon = 1e-6;
  // With due 10.5 and now 10.4999995, the limit is 10.5000005 and the wait ends this frame.
  // Resumed sequences queue new waits in incoming_, not here, so even zero-second waits cannot
  // keep this loop going.
  while (!heap.empty() && heap.top().due <= now + kTimeEpsilon) {
    const Timed t = heap.top();
    heap.pop();
    if (!Live(t.slot, t.generation)) continue;
    const Entry& e = entries_[t.slot];
    if (e.waitFrame >= frame) continue;  // cannot happen: filtered when moved in
    if (OwnerGone(e)) {
      Free(t.slot);
      continue;
    }
    Resume(t.slot);
  }
}

void SequenceScheduler::BeginFrame(uint64_t frame, double gameTime, double realTime) {
  frame_ = frame;
  gameTime_ = gameTime;
  realTime_ = realTime;
}

void SequenceScheduler::ResumeDue() {
  const uint64_t frame = frame_;

  // Waits begun before this frame join their queues; those begun earlier in this
  // frame stay back, so that every wait lasts at least one frame.
  std::size_t keep = 0;
  for (const Waiter w : incoming_) {
    if (!Live(w.slot, w.generation)) continue;
    const Entry& e = entries_[w.slot];
    if (e.waitFrame >= frame) {
      incoming_[keep++] = w;
      continue;
    }
    switch (e.wait) {
      case WaitKind::GameSeconds: gameHeap_.push({e.due, order_++, w.slot, w.generation}); break;
      case WaitKind::RealSeconds: realHeap_.push({e.due, order_++, w.slot, w.generation}); break;
      case WaitKind::NextFrame: frameWaiters_.push_back(w); break;
      case WaitKind::Until: conditionWaiters_.push_back(w); break;
      default: break;
    }
  }
  // Must come before any resume below, because resumed sequences append to incoming_ and the
  // resize would cut those waits off.
  incoming_.resize(keep);

  std::vector<Waiter> due;
  due.swap(frameWaiters_);
  for (const Waiter w : due) {
    // Checked for each waiter because a sequence resumed earlier in this loop may have stopped
    // this one.
    if (!Waiting(w, WaitKind::NextFrame)) continue;
    if (OwnerGone(entries_[w.slot])) {
      Free(w.slot);
      continue;
    }
    Resume(w.slot);
  }

  DrainHeap(gameHeap_, gameTime_, frame);
  DrainHeap(realHeap_, realTime_, frame);

  std::vector<Waiter> waiting;
  waiting.swap(conditionWaiters_);
  for (const Waiter w : waiting) {
    if (!Waiting(w, WaitKind::Until)) continue;
    if (OwnerGone(entries_[w.slot])) {
      Free(w.slot);
      continue;
    }
    // Move the check out: it may start sequences and grow entries_ while it runs.
    std::function<bool()> check = std::move(entries_[w.slot].condition);
    // An empty condition counts as true.
    const bool ready = !check || check();
    if (!Waiting(w, WaitKind::Until)) continue;  // the check itself stopped it
    if (ready) {
      Resume(w.slot);
    } else {
      entries_[w.slot].condition = std::move(check);
      conditionWaiters_.push_back(w);
    }
  }
}

void SequenceScheduler::ResumeEndOfFrame() {
  std::vector<Waiter> due;
  // Swapped out so that a sequence waiting for the end of frame again joins the next call, not
  // this loop.
  due.swap(endOfFrame_);
  for (const Waiter w : due) {
    if (!Waiting(w, WaitKind::EndOfFrame)) continue;
    if (OwnerGone(entries_[w.slot])) {
      Free(w.slot);
      continue;
    }
    Resume(w.slot);
  }
}

}  // namespace pc
