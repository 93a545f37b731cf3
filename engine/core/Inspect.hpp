#pragma once
// A component's readable state for automation queries and debugging: a flat list of named
// values (a label's text, a widget's colour, a body's velocity ...).
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Types.hpp"

namespace pc {

using InspectValue = std::variant<bool, int64_t, double, std::string, Vec2, Vec3, Color>;

struct Inspection {
  std::vector<std::pair<std::string, InspectValue>> fields;
  void Add(std::string name, InspectValue v) { fields.emplace_back(std::move(name), std::move(v)); }
  const InspectValue* Find(std::string_view name) const {
    for (const auto& [n, v] : fields)
      if (n == name) return &v;
    return nullptr;
  }
};

}  // namespace pc
