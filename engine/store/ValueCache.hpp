#pragma once
// The in-memory side of every store: typed values by key, plus the set of keys changed
// (written or deleted) since the last successful save. Main thread only.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace pc {

// A key holds exactly one of these; the alternative is the key's type.
using StoreValue = std::variant<int32_t, float, std::string>;

class ValueCache {
 public:
  using KeySet = std::set<std::string, std::less<>>;

  // The value under key, or nullptr when the key is absent.
  const StoreValue* Find(std::string_view key) const;
  // The value when the key holds a T, nullptr when it is absent or of another type.
  template <class T>
  const T* Get(std::string_view key) const {
    const StoreValue* v = Find(key);
    return v ? std::get_if<T>(v) : nullptr;
  }
  template <class T>
  T ValueOr(std::string_view key, T def) const {
    const T* v = Get<T>(key);
    return v ? *v : def;
  }

  // Creates or replaces (value and type) and records the key as changed.
  void Set(std::string_view key, StoreValue value);
  // Removes the key; records it as changed only when it was present.
  void Erase(std::string_view key);
  // Records the key as changed whether or not it is present.
  void MarkPending(std::string_view key);
  // Takes a value read back from disk. A key with an unsaved change keeps the change.
  void Load(std::string key, StoreValue value);

  // Records every present key as changed, for when the values must all be written anew.
  void MarkAllPending();

  // Forgets every value and every change.
  void Clear() {
    values_.clear();
    pending_.clear();
  }
  void ForEach(const std::function<void(std::string_view, const StoreValue&)>& f) const {
    for (const auto& [key, value] : values_) f(key, value);
  }

  const KeySet& pending() const { return pending_; }
  bool HasPending() const { return !pending_.empty(); }
  void ClearPending() { pending_.clear(); }
  std::size_t size() const { return values_.size(); }

 private:
  std::map<std::string, StoreValue, std::less<>> values_;
  KeySet pending_;
};

}  // namespace pc
