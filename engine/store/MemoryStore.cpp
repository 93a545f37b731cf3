/*
 * Keeps values in a ValueCache in memory and imitates saving without touching a disk. Save either
 * clears the pending changes or, when SetSaveFailure has set up a failure, leaves them pending and
 * records the cause in status_.
 */
#include "engine/store/PersistentStore.hpp"

namespace pc {

int32_t MemoryStore::GetInt(std::string_view key, int32_t def) const {
  return values_.ValueOr(key, def);
}
float MemoryStore::GetFloat(std::string_view key, float def) const {
  return values_.ValueOr(key, def);
}
std::string MemoryStore::GetString(std::string_view key, std::string_view def) const {
  return values_.ValueOr(key, std::string(def));
}

void MemoryStore::SetInt(std::string_view key, int32_t v) {
  values_.Set(key, v);
}
void MemoryStore::SetFloat(std::string_view key, float v) {
  values_.Set(key, v);
}
void MemoryStore::SetString(std::string_view key, std::string_view v) {
  values_.Set(key, std::string(v));
}
bool MemoryStore::HasKey(std::string_view key) const {
  return values_.Find(key) != nullptr;
}
void MemoryStore::DeleteKey(std::string_view key) {
  values_.Erase(key);
}

void MemoryStore::SetSaveFailure(SaveProblem problem, bool saveUnread) {
  // status_ is left alone here, so status() shows the new cause only once Save has run.
  failWith_ = problem;
  failUnread_ = saveUnread;
}

bool MemoryStore::Save() {
  ++saveCount_;
  // Either setting alone is enough to make the save fail.
  if (failWith_ != SaveProblem::None || failUnread_) {
    status_ = {failWith_, failUnread_, "saves are set to fail"};
    return false;
  }
  values_.ClearPending();
  status_ = {};
  return true;
}

}  // namespace pc
