#pragma once
// The store the game runs on: values live in memory and Save writes the changed keys to one
// SQLite file in a single transaction. Main thread only: the store's one helper thread (see
// Checkpointer) touches nothing of it but the file.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/store/PersistentStore.hpp"
#include "engine/store/ValueCache.hpp"

namespace pc {

// Where the log is copied back into the database file (SQLite's checkpoint).
enum class Checkpoints {
  // On the store's own thread, so that no Save waits for one (the game's way).
  InBackground,
  // SQLite's automatic checkpoint inside the commit of the Save that takes the log past
  // 1000 pages: what the store did before it had a thread, kept as the benchmarks' baseline
  // and for an SQLite built without threads (the store falls back to it by itself there).
  OnSave,
};

class SqliteStore final : public PersistentStore {
 public:
  // Log length (in pages of 4 KiB, about one per save) at which a save asks the checkpoint
  // thread to copy the log into the file: SQLite's own default, about 4 MiB. Each time the
  // log starts over its new header is synced (by the thread, see Checkpointer), and a save
  // that comes during that sync waits for it, so the log starts over no more often than it
  // did before the thread.
  static constexpr int kCheckpointFrames = 1000;
  // While the log is longer, a save asks again once the log has grown by this many pages.
  static constexpr int kCheckpointRetryFrames = 64;
  // Log length past which a save waits for the checkpoint thread to copy the whole log
  // (about 16 MiB). Only saves that come faster than the thread can copy (thousands without
  // a pause, never the game's few a minute) get there; the wait keeps the log, and with it
  // the time the next start spends reading it, bounded.
  static constexpr int kLogFramesBound = 4000;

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
  static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& file,
                                           Checkpoints checkpoints = Checkpoints::InBackground);
  // An orderly close saves, then the checkpoint thread copies the log into the file and ends
  // before the file is closed.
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
  // Pages in the log after the last commit (0 before any, or without WAL).
  int logFrames() const;
  // Checkpoint rounds the thread has ended and how many failed (0 without the thread).
  int64_t checkpointRounds() const;
  int64_t checkpointFailures() const;
  // True while the store's checkpoints run on its thread.
  bool checkpointsInBackground() const;

 private:
  struct Connection;
  SqliteStore(std::filesystem::path file, Checkpoints checkpoints);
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
  Checkpoints checkpoints_;
  std::unique_ptr<Connection> db_;
  bool read_ = false;       // the file has been read (or found missing, empty or damaged)
  bool attempted_ = false;  // Attach has run at least once
  SaveStatus status_;
};

}  // namespace pc
