/*
 * Checks the fields of a parsed JSON object one at a time and collects what is wrong as readable
 * text. Each read looks its key up through Find, tests type and range, and returns true once the
 * value is stored. Wrong values go through Bad, which words the demand, to Fail, which adds file
 * and entry and appends to the caller's list. A false result can also mean that an optional key is
 * absent, so only the problem count tells a bad entry from a short one.
 */
#include "game/core/ContentFields.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Content.hpp"

namespace pc {

// The list may already hold problems of earlier readers; first_ remembers where this one began, so
// ok() disregards those. Entries that another reader appends to the same list afterwards do count
// against it.
ContentFields::ContentFields(std::string_view file, std::vector<std::string>& problems)
    : file_(file), problems_(problems), first_(problems.size()) {}

void ContentFields::Fail(std::string_view entry, std::string_view why) {
  if (entry.empty())
    problems_.push_back(fmt::format("{}: {}", file_, why));
  else
    problems_.push_back(fmt::format("{}: {}: {}", file_, entry, why));
}

void ContentFields::Bad(std::string_view entry, std::string_view key, std::string_view must) {
  Fail(entry, fmt::format("'{}' must be {}", key, must));
}

const nlohmann::json* ContentFields::Find(const nlohmann::json& obj, std::string_view entry,
                                          std::string_view key, bool optional) {
  // find() on a value that is not an object just returns end(), so without this test a wrong type
  // would read as a missing key, or pass unnoticed for an optional one.
  if (!obj.is_object()) {
    Fail(entry, "it is not an object");
    return nullptr;
  }
  const auto it = obj.find(key);
  // The pointer leads into `obj` itself, so it must not be used after that document is changed or
  // destroyed.
  if (it != obj.end()) return &*it;
  if (!optional) Fail(entry, fmt::format("'{}' is missing", key));
  return nullptr;
}

bool ContentFields::Float(const nlohmann::json& obj, std::string_view entry, std::string_view key,
                          float lo, float hi, float& out, bool optional) {
  const nlohmann::json* v = Find(obj, entry, key, optional);
  if (!v) return false;
  if (JsonFloatIn(*v, lo, hi, out)) return true;
  Bad(entry, key, fmt::format("a number from {} to {}", lo, hi));
  return false;
}

bool ContentFields::Int(const nlohmann::json& obj, std::string_view entry, std::string_view key,
                        int64_t lo, int64_t hi, int& out, bool optional) {
  const nlohmann::json* v = Find(obj, entry, key, optional);
  if (!v) return false;
  // Read in 64 bits and narrowed only after the range check. The cast keeps the value as long as
  // `lo` and `hi` themselves fit an int, which is up to the caller.
  int64_t i = 0;
  if (JsonInt(*v, lo, hi, i)) {
    out = static_cast<int>(i);
    return true;
  }
  Bad(entry, key, fmt::format("a whole number from {} to {}", lo, hi));
  return false;
}

bool ContentFields::Bool(const nlohmann::json& obj, std::string_view entry, std::string_view key,
                         bool& out, bool optional) {
  const nlohmann::json* v = Find(obj, entry, key, optional);
  if (!v) return false;
  if (v->is_boolean()) {
    out = v->get<bool>();
    return true;
  }
  Bad(entry, key, "true or false");
  return false;
}

bool ContentFields::Vec(const nlohmann::json& obj, std::string_view entry, std::string_view key,
                        float lo, float hi, Vec3& out, bool optional) {
  const nlohmann::json* v = Find(obj, entry, key, optional);
  if (!v) return false;
  // Collected in a local because the chain below stops at the first bad number: [1, 2, "x"] has
  // filled x and y by then, and `out` must not be left half changed. The size test comes first
  // since indexing a const array past its end is undefined.
  Vec3 r;
  if (v->is_array() && v->size() == 3 && JsonFloatIn((*v)[0], lo, hi, r.x) &&
      JsonFloatIn((*v)[1], lo, hi, r.y) && JsonFloatIn((*v)[2], lo, hi, r.z)) {
    out = r;
    return true;
  }
  Bad(entry, key, fmt::format("three numbers [x, y, z], each from {} to {}", lo, hi));
  return false;
}

bool ContentFields::Colour(const nlohmann::json& obj, std::string_view entry, std::string_view key,
                           Color& out, bool optional) {
  const nlohmann::json* v = Find(obj, entry, key, optional);
  if (!v) return false;
  Vec3 c;
  // A fourth number is refused, not taken as alpha.
  if (v->is_array() && v->size() == 3 && JsonFloatIn((*v)[0], 0.f, 1.f, c.x) &&
      JsonFloatIn((*v)[1], 0.f, 1.f, c.y) && JsonFloatIn((*v)[2], 0.f, 1.f, c.z)) {
    out = {c.x, c.y, c.z, 1.f};
    return true;
  }
  Bad(entry, key, "a colour [r, g, b], each from 0 to 1");
  return false;
}

bool ContentFields::Text(const nlohmann::json& obj, std::string_view entry, std::string_view key,
                         std::size_t maxBytes, std::string& out, bool optional) {
  const nlohmann::json* v = Find(obj, entry, key, optional);
  if (!v) return false;
  // is_string() has to come first: get_ref throws on any other type. The length counts bytes, not
  // characters, so an accented letter in UTF-8 uses up two or more.
  if (v->is_string() && !v->get_ref<const std::string&>().empty() &&
      v->get_ref<const std::string&>().size() <= maxBytes) {
    out = v->get<std::string>();
    return true;
  }
  Bad(entry, key, fmt::format("a text of 1 to {} bytes", maxBytes));
  return false;
}

bool ContentFields::Word(const nlohmann::json& obj, std::string_view entry, std::string_view key,
                         std::initializer_list<std::string_view> words, int& out, bool optional) {
  const nlohmann::json* v = Find(obj, entry, key, optional);
  if (!v) return false;
  if (v->is_string()) {
    int i = 0;
    // `i` keeps step with the list, so "north" in {"east", "north"} yields 1. The comparison is
    // exact, upper and lower case included, and reordering a caller's list changes the numbers it
    // gets back.
    for (std::string_view w : words) {
      if (v->get_ref<const std::string&>() == w) {
        out = i;
        return true;
      }
      ++i;
    }
  }
  std::string list;
  for (std::string_view w : words) list += (list.empty() ? "" : ", ") + std::string(w);
  Bad(entry, key, "one of " + list);
  return false;
}

const nlohmann::json* ContentFields::List(const nlohmann::json& obj, std::string_view entry,
                                          std::string_view key, std::size_t least,
                                          std::size_t most) {
  const nlohmann::json* v = Find(obj, entry, key, false);
  if (!v) return nullptr;
  if (v->is_array() && v->size() >= least && v->size() <= most) return v;
  // An exact length gets its own wording: "a list of 4 entries", not "4 to 4".
  if (least == most)
    Bad(entry, key, fmt::format("a list of {} entries", least));
  else
    Bad(entry, key, fmt::format("a list of {} to {} entries", least, most));
  return nullptr;
}

bool ContentFields::Reward(const nlohmann::json& obj, std::string_view entry, std::string_view key,
                           RewardRule& out) {
  constexpr int64_t kMaxCoins = 1'000'000;  // far beyond any reward, far from wrapping
  const nlohmann::json* r = Object(obj, entry, key);
  if (!r) return false;
  // The results of the four Int calls are ignored on purpose, so that one pass reports every bad
  // field. Whether the rule is sound is judged at the end by this count not having moved.
  const std::size_t before = problemCount();
  // Names the nested object in its problems: entry "mission 3" with key "reward" gives "mission 3:
  // reward". At the top level the key stands alone, without a leading colon.
  const std::string at = entry.empty() ? std::string(key) : fmt::format("{}: {}", entry, key);
  RewardRule rule = out;
  Int(*r, at, "base", 0, kMaxCoins, rule.base);
  Int(*r, at, "growth", 0, kMaxCoins, rule.growth);
  Int(*r, at, "spread", 0, kMaxCoins, rule.spread);
  // At least 2 because RewardFor divides by growUntil - 1, which would be zero for 1.
  Int(*r, at, "growUntil", 2, kMaxCoins, rule.growUntil);
  const auto cap = r->find("cap");
  int64_t lo = 0, hi = 0;
  // The first number, once read, becomes the lower bound of the second, so the order of these
  // tests matters: [600, 800] passes, while [800, 600] fails because 600 is below 800.
  if (cap != r->end() && cap->is_array() && cap->size() == 2 &&
      JsonInt((*cap)[0], 0, kMaxCoins, lo) && JsonInt((*cap)[1], lo, kMaxCoins, hi))
    rule.cap = {static_cast<int32_t>(lo), static_cast<int32_t>(hi)};
  else
    Fail(at, fmt::format("'cap' must be [least, most] coins, 0 <= least <= most <= {}", kMaxCoins));
  if (problemCount() != before) return false;
  out = rule;
  return true;
}

const nlohmann::json* ContentFields::Object(const nlohmann::json& obj, std::string_view entry,
                                            std::string_view key, bool optional) {
  const nlohmann::json* v = Find(obj, entry, key, optional);
  if (!v) return nullptr;
  if (v->is_object()) return v;
  Bad(entry, key, "an object");
  return nullptr;
}

}  // namespace pc
