/*
 * Hands out ids from one unlocked counter: 1, then 2, and so on.
 */
#include "engine/render/ResourceId.hpp"

namespace pc {
uint64_t NextRenderResourceId() {
  static uint64_t next = 1;
  return next++;
}
}  // namespace pc
