#pragma once
// The store the game runs on: values live in memory and Save writes the changed keys to one
// SQLite file in a single transaction. Main thread only.
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/store/PersistentStore.hpp"
#include "engine/store/ValueCache.hpp"

namespace pc {

class SqliteStore final : public PersistentStore {
 public:
  // Opens or creates the database file, creating its directory when needed. Never fails
  // and never throws: a damaged, unreadable or foreign file is moved aside (see
  // movedAside) and the store starts empty; when no file can be used the store logs why,
  // runs in memory, and every Save tries again.
  //
  // A save that exists but cannot be read now (a full disk leaves SQLite no room for its
  // -shm index, an I/O error) is never written over: status() reports saveUnread, Save
  // writes nothing and tries to read it again. Once it reads, its values replace the ones
  // in memory, which were not built on it; those are kept beside it (see keptAside) so that
  // nothing of the session is thrown away either.
  static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& file);
  // An orderly close saves.
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  int32_t GetInt(std::string_view key, int32_t def = 0) const override;
  float GetFloat(std::string_view key, float def = 0.f) const override;
  std::string GetString(std::string_view key, std::string_view def = {}) const override;
  void SetInt(std::string_view key, int32_t v) override;
  void SetFloat(std::string_view key, float v) override;
  void SetString(std::string_view key, std::string_view v) override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  // Writes only the keys changed or deleted since the last successful Save.
  bool Save() override;
  SaveStatus status() const override { return status_; }
  bool HasUnsavedChanges() const override { return values_.HasPending(); }
  void ForEach(const std::function<void(std::string_view, const StoreValue&)>& f) const override {
    values_.ForEach(f);
  }

  const std::filesystem::path& path() const { return path_; }
  // Where a damaged file was moved, if Open (or a later Save) had to move one aside;
  // empty otherwise.
  const std::filesystem::path& movedAside() const { return movedAside_; }
  // Where the values of a session that began without its save were written when the save
  // could be read after all (a store file of its own); empty otherwise.
  const std::filesystem::path& keptAside() const { return keptAside_; }
  // False while the store runs in memory only because the file could not be used.
  bool onDisk() const { return db_ != nullptr; }

 private:
  struct Connection;
  explicit SqliteStore(std::filesystem::path file);
  // Inspects the file, moves it aside when damaged, loads its values and opens it for
  // writing. Logs, sets status_ and returns false when that is not possible now.
  bool Attach();
  bool WritePending(std::string* why, SaveProblem* problem);
  // The file was read for the first time after the session had begun without it.
  void TakeOverFrom(std::vector<std::pair<std::string, StoreValue>>& rows);

  std::filesystem::path path_;
  std::filesystem::path movedAside_;
  std::filesystem::path keptAside_;
  ValueCache values_;
  std::unique_ptr<Connection> db_;
  bool read_ = false;       // the file has been read (or found missing, empty or damaged)
  bool attempted_ = false;  // Attach has run at least once
  SaveStatus status_;
};

}  // namespace pc
