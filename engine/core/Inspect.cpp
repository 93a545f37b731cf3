/*
 * Turns a text into the typed value a field expects and hands it to that field's setter. The
 * setter runs last, after parsing and range checks, so a refused text changes nothing and comes
 * back as a message.
 */
#include "engine/core/Inspect.hpp"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

namespace pc {

const char* SettableKindName(SettableFields::Kind kind) {
  switch (kind) {
    case SettableFields::Kind::Bool: return "bool";
    case SettableFields::Kind::Int: return "int";
    case SettableFields::Kind::Number: return "number";
    case SettableFields::Kind::Text: return "text";
  }
  return "bool";
}

std::string AssignField(const SettableFields::Field& field, std::string_view text) {
  using Kind = SettableFields::Kind;
  switch (field.kind) {
    case Kind::Bool:
      if (text != "true" && text != "false")
        return fmt::format("{} takes true or false, not '{}'", field.name, text);
      field.setBool(text == "true");
      return {};
    case Kind::Int: {
      int64_t v = 0;
      const char* end = text.data() + text.size();
      const auto r = std::from_chars(text.data(), end, v);
      // from_chars stops at the first character it cannot use, so "12x" parses as 12 with the
      // pointer short of the end and is refused; a value beyond 64 bits sets the error code.
      if (r.ec != std::errc() || r.ptr != end || text.empty())
        return fmt::format("{} takes a whole number, not '{}'", field.name, text);
      if (static_cast<double>(v) < field.min || static_cast<double>(v) > field.max)
        return fmt::format("{} takes a whole number from {} to {}, not {}", field.name,
                           static_cast<int64_t>(field.min), static_cast<int64_t>(field.max), v);
      field.setInt(v);
      return {};
    }
    case Kind::Number: {
      // strtod needs a terminating null, which a string_view does not promise.
      const std::string s(text);
      char* end = nullptr;
      const double v = s.empty() ? 0.0 : std::strtod(s.c_str(), &end);
      // strtod skips leading spaces, hence the test of the first character. "1.5x" fails the end
      // test, and "inf", "nan" and "1e999" fail the finite test.
      if (s.empty() || std::isspace(static_cast<unsigned char>(s[0])) ||
          end != s.c_str() + s.size() || !std::isfinite(v))
        return fmt::format("{} takes a finite number, not '{}'", field.name, text);
      if (v < field.min || v > field.max)
        return fmt::format("{} takes a number from {} to {}, not {}", field.name, field.min,
                           field.max, v);
      field.setNumber(v);
      return {};
    }
    case Kind::Text: field.setText(text); return {};
  }
  return "unknown field kind";
}

}  // namespace pc
