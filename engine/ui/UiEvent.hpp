#pragma once
// A widget event (a click, a changed value) with listeners that can be removed and added
// again: AddListener returns an id for RemoveListener. A listener may add or remove
// listeners, itself included, while the event runs: one added during a call first runs
// at the next call, and one removed during a call that has not run yet is skipped.
// Main thread only.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace pc {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  int AddListener(Listener fn) {
    entries_.push_back(Entry{nextId_, std::move(fn)});
    return nextId_++;
  }
  // False when no listener has that id (already removed, or never added).
  bool RemoveListener(int id) {
    return std::erase_if(entries_, [id](const Entry& e) { return e.id == id; }) > 0;
  }
  void RemoveAllListeners() { entries_.clear(); }
  std::size_t listenerCount() const { return entries_.size(); }

  void Invoke(Args... args) {
    // Copies: a listener that removes itself must not destroy the function it runs in.
    const std::vector<Entry> snapshot = entries_;
    for (const Entry& e : snapshot)
      if (Contains(e.id)) e.fn(args...);
  }

 private:
  struct Entry {
    int id;
    Listener fn;
  };
  bool Contains(int id) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [id](const Entry& e) { return e.id == id; });
  }
  std::vector<Entry> entries_;
  int nextId_ = 1;
};

}  // namespace pc
