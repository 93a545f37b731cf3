/*
 * Keeps values and the names of changed keys in separate containers, so a deleted key stays known
 * as pending without a value. Set and Erase change the map and then record the key, while Load
 * fills the map without recording.
 */
#include "engine/store/ValueCache.hpp"

#include <utility>

namespace pc {

const StoreValue* ValueCache::Find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

void ValueCache::Set(std::string_view key, StoreValue value) {
  auto it = values_.find(key);
  if (it != values_.end()) {
    it->second = std::move(value);
  } else {
    values_.emplace(std::string(key), std::move(value));
  }
  MarkPending(key);
}

void ValueCache::Erase(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  MarkPending(key);
}

void ValueCache::Load(std::string key, StoreValue value) {
  // Testing pending_ rather than values_ also keeps a key with an unsaved delete from coming back.
  if (pending_.find(key) != pending_.end()) return;
  values_.insert_or_assign(std::move(key), std::move(value));
}

void ValueCache::MarkPending(std::string_view key) {
  if (pending_.find(key) == pending_.end()) pending_.emplace(key);
}

void ValueCache::MarkAllPending() {
  for (const auto& [key, value] : values_) pending_.insert(key);
}

}  // namespace pc
