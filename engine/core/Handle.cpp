/*
 * Gives each Tracked object a table slot on construction and frees it on destruction, raising the
 * slot's generation both times so older handles stop resolving.
 */
#include "engine/core/Handle.hpp"

namespace pc {
namespace {

using slots::detail::Slot;

struct SlotTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 is never handed out
  std::vector<uint32_t> free;
  std::size_t live = 0;
};

SlotTable& Table() {
  static SlotTable t;
  return t;
}

}  // namespace

Tracked::Tracked() {
  SlotTable& t = Table();
  uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back({});
    // push_back may move the storage that Resolve reads through this pointer.
    slots::detail::table = t.slots.data();
    slots::detail::tableSize = t.slots.size();
  }
  Slot& s = t.slots[index];
  s.ptr = this;
  // A slot's first object gets 1, its destruction makes 2, the next object gets 3.
  if (++s.generation == 0) s.generation = 1;
  slot_ = {index, s.generation};
  ++t.live;
}

Tracked::~Tracked() {
  SlotTable& t = Table();
  Slot& s = t.slots[slot_.index];
  s.ptr = nullptr;
  if (++s.generation == 0) s.generation = 1;  // stale handles no longer match
  t.free.push_back(slot_.index);
  --t.live;
}

namespace slots {
std::size_t LiveCount() {
  return Table().live;
}
}  // namespace slots

}  // namespace pc
