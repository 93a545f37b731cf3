#pragma once
// The two shapes of a command's answer, shared by the command files of this folder.
#include <string>
#include <type_traits>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/core/Inspect.hpp"

namespace pc::answer {

inline nlohmann::json Ok() {
  return nlohmann::json{{"ok", true}};
}
inline nlohmann::json Fail(std::string message) {
  return nlohmann::json{{"ok", false}, {"error", std::move(message)}};
}

// A readable field as `query` shows it: vectors and colours as arrays.
inline nlohmann::json FieldJson(const InspectValue& v) {
  return std::visit(
      [](const auto& x) -> nlohmann::json {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, Vec2>)
          return nlohmann::json::array({x.x, x.y});
        else if constexpr (std::is_same_v<T, Vec3>)
          return nlohmann::json::array({x.x, x.y, x.z});
        else if constexpr (std::is_same_v<T, Color>)
          return nlohmann::json::array({x.r, x.g, x.b, x.a});
        else
          return nlohmann::json(x);
      },
      v);
}

}  // namespace pc::answer
