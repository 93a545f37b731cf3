#pragma once
// An axis-aligned rectangle. In canvas space (units of the reference resolution) the
// origin is the bottom-left corner and y grows upwards; in screen space (pixels) the
// origin is the top-left corner and y grows downwards, as pointer positions are given.
#include "engine/core/Types.hpp"

namespace pc {

struct UiBox {
  Vec2 min{0.f};
  Vec2 max{0.f};

  Vec2 size() const { return max - min; }
  Vec2 center() const { return (min + max) * 0.5f; }
  // Edges included on the low side, excluded on the high side: two boxes that share an
  // edge never both contain a point on it.
  bool Contains(Vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
  friend bool operator==(const UiBox&, const UiBox&) = default;
};

}  // namespace pc
