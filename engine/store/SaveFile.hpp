#pragma once
// The on-disk form of the store: one SQLite database
//   kv(key BLOB PRIMARY KEY, type INTEGER, value)
// with type 1 = integer (value INTEGER), 2 = float (value REAL; NULL stands for NaN, which
// SQLite cannot hold as a REAL), 3 = text (value BLOB). The header's application_id marks
// the file as ours and user_version is the schema version, so another program's database is
// recognised and never mistaken for a save.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/store/Sqlite.hpp"
#include "engine/store/ValueCache.hpp"

namespace pc::savefile {

inline constexpr int32_t kApplicationId = 0x50435459;  // "PCTY"
inline constexpr int32_t kSchemaVersion = 1;
enum class TypeCode : int { Int = 1, Float = 2, Text = 3 };

enum class FileState {
  Missing,      // No file: create one.
  Empty,        // A database with nothing in it (e.g. a zero-length file): initialise it.
  Ours,         // A readable save; rows holds its values.
  Damaged,      // Unreadable, corrupt or not ours: move it aside.
  Unavailable,  // Could not be looked at right now (locked, I/O error): leave it alone.
};

struct Probe {
  FileState state = FileState::Missing;
  std::string reason;  // Why Damaged or Unavailable.
  std::vector<std::pair<std::string, StoreValue>> rows;
  int code = 0;      // The SQLite result code behind Damaged or Unavailable, 0 if none.
  int sysErrno = 0;  // The operating system's error number behind it (ENOSPC ...), 0 if none.
};

// Looks at the file through a read-only connection: the file and its -wal are never
// written, whatever they turn out to be (SQLite may rebuild the -shm index beside a genuine
// SQLite file, as every reader does; a file without the SQLite header never reaches SQLite). Rows
// that do not fit the schema are skipped with a warning. Leftover -wal or -journal files without
// their database count as Damaged.
Probe Inspect(const std::filesystem::path& file);

// True when the probe failed only because a rollback journal beside the file is hot (a write
// was cut short before the file was in WAL mode, e.g. a kill during the very first start)
// and a read-only connection may not roll it back.
bool NeedsJournalRecovery(const Probe& p);

// Lets SQLite roll the hot journal back as it intends: a read-write connection (never
// creating the file) takes a read lock, which replays the journal into the file and deletes
// it. Returns the SQLite code; *why says what failed.
int RecoverJournal(const std::filesystem::path& file, std::string* why);

// Renames the file and its -wal, -shm and -journal companions (those that exist) to
// "<name>.damaged-<UTC time>" plus the same suffixes, never replacing an existing file.
// Returns the new name of the main file, or nullopt with *why set (and *err, when given, to
// the rename's error number) when a rename failed.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string* why,
                                               int* err = nullptr);

// A name beside `file` that neither exists nor has companions: "<name><tag>-<UTC time>",
// with "-2", "-3" ... added when that is taken.
std::filesystem::path FreeNameBeside(const std::filesystem::path& file, std::string_view tag);

// Creates the table and stamps the header on an open, empty database. Returns the code.
int CreateSchema(sqlite::Database& db);

}  // namespace pc::savefile
