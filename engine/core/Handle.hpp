#pragma once
// Handles to things that may be destroyed before the holder: an index into one
// process-wide slot table plus a generation count. A handle whose target was destroyed
// reads as empty; destroying, testing and resolving a stale handle are all safe.
// Main thread only.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pc {

struct SlotId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 never names a live slot
  friend bool operator==(const SlotId&, const SlotId&) = default;
};

// Base of every object a handle can point at.
class Tracked {
 public:
  SlotId slotId() const { return slot_; }

 protected:
  Tracked();
  ~Tracked();
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;

 private:
  SlotId slot_;
};

namespace slots {
namespace detail {
struct Slot {
  Tracked* ptr = nullptr;
  uint32_t generation = 0;
};
// The slot table's storage as Handle.cpp last grew it (constant-initialised, so valid before
// any static constructor runs: no slot, nothing resolves).
inline const Slot* table = nullptr;
inline std::size_t tableSize = 0;
}  // namespace detail

// Inline: every handle read goes through it (a traffic car's route point and wheels, each
// frame).
inline Tracked* Resolve(SlotId id) {
  if (id.generation == 0 || id.index >= detail::tableSize) return nullptr;
  const detail::Slot& s = detail::table[id.index];
  return s.generation == id.generation ? s.ptr : nullptr;
}
std::size_t LiveCount();
}  // namespace slots

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* target)
      : id_(target ? static_cast<const Tracked*>(target)->slotId() : SlotId{}) {}  // NOLINT

  T* get() const { return static_cast<T*>(slots::Resolve(id_)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool alive() const { return get() != nullptr; }
  void reset() { id_ = {}; }
  SlotId id() const { return id_; }

  template <class U>
  friend bool operator==(const Ref& a, const Ref<U>& b) {
    return a.id() == b.id();
  }

 private:
  SlotId id_;
};

}  // namespace pc
