#include "engine/store/SaveFile.hpp"

#include <sqlite3.h>

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <fcntl.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string_view>
#include <system_error>

#include "engine/core/Log.hpp"

namespace fs = std::filesystem;

namespace pc::savefile {
namespace {

constexpr std::string_view kCompanions[] = {"-wal", "-shm", "-journal"};

fs::path WithSuffix(const fs::path& p, std::string_view suffix) {
  fs::path r = p;
  r += std::string(suffix);
  return r;
}

bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

// Codes that say the file's content cannot be used. Anything else (busy, out of memory or
// descriptors, a failing disk, a -shm we may not open) may pass, so the file stays where it
// is. Whether the file can be read at all was settled before SQLite saw it.
bool MeansDamaged(int rc) {
  switch (sqlite::Primary(rc)) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT: return true;
    case SQLITE_IOERR: return rc == SQLITE_IOERR_SHORT_READ;
    default: return false;
  }
}

Probe Failed(int rc, std::string what, int sysErrno = 0) {
  return {MeansDamaged(rc) ? FileState::Damaged : FileState::Unavailable,
          std::move(what),
          {},
          rc,
          sysErrno};
}

Probe Damaged(std::string what) {
  return {FileState::Damaged, std::move(what), {}, 0};
}

// Runs a one-row, one-integer query (a pragma or a count).
int QueryInt(const sqlite::Database& db, const char* sql, int64_t* out) {
  sqlite::Statement st;
  int rc = st.Prepare(db, sql);
  if (rc != SQLITE_OK) return rc;
  rc = st.Step();
  if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
  *out = st.ColumnInt(0);
  rc = st.Step();
  return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
}

std::string Shown(std::string_view key) {
  constexpr std::size_t kMax = 64;
  return key.size() <= kMax ? fmt::format("{:?}", key)
                            : fmt::format("{:?}... ({} bytes)", key.substr(0, kMax), key.size());
}

// Decodes one row; returns an empty string on success or why the row is unusable.
std::string Decode(const sqlite::Statement& row, StoreValue* out) {
  const int valueType = row.ColumnType(2);
  if (row.ColumnType(1) != SQLITE_INTEGER) return "its type is not a number";
  switch (static_cast<TypeCode>(row.ColumnInt(1))) {
    case TypeCode::Int: {
      const int64_t v = row.ColumnInt(2);
      if (valueType != SQLITE_INTEGER || v < std::numeric_limits<int32_t>::min() ||
          v > std::numeric_limits<int32_t>::max()) {
        return "its value is not a 32-bit integer";
      }
      *out = static_cast<int32_t>(v);
      return {};
    }
    case TypeCode::Float:
      if (valueType == SQLITE_NULL) {
        *out = std::numeric_limits<float>::quiet_NaN();
      } else if (valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER) {
        *out = static_cast<float>(row.ColumnDouble(2));
      } else {
        return "its value is not a number";
      }
      return {};
    case TypeCode::Text:
      if (valueType != SQLITE_BLOB && valueType != SQLITE_TEXT) return "its value is not text";
      *out = std::string(row.ColumnBytes(2));
      return {};
  }
  return fmt::format("its type code {} is unknown", row.ColumnInt(1));
}

// Reads every row of a file already known to be ours.
Probe ReadRows(const sqlite::Database& db, const fs::path& file) {
  sqlite::Statement st;
  int rc = st.Prepare(db, "SELECT key, type, value FROM kv");
  if (rc != SQLITE_OK) {
    if (sqlite::Primary(rc) == SQLITE_ERROR)
      return Damaged("its table is missing: " + db.Error(rc));
    return Failed(rc, "reading it failed: " + db.Error(rc), db.SystemErrno());
  }
  Probe p{FileState::Ours, {}, {}};
  while ((rc = st.Step()) == SQLITE_ROW) {
    const int keyType = st.ColumnType(0);
    std::string key(st.ColumnBytes(0));
    StoreValue value;
    std::string bad = (keyType == SQLITE_BLOB || keyType == SQLITE_TEXT) ? Decode(st, &value)
                                                                         : "its key is not text";
    if (!bad.empty()) {
      log::Warningf("save store: skipped the entry {} in {}: {}", Shown(key), file.string(), bad);
      continue;
    }
    p.rows.emplace_back(std::move(key), std::move(value));
  }
  if (rc != SQLITE_DONE) return Failed(rc, "reading it failed: " + db.Error(rc), db.SystemErrno());
  return p;
}

// Reads the header ourselves: an empty file is a new database to SQLite, anything else needs
// the 100-byte SQLite header. Returns the verdict when the file must not go to SQLite.
std::optional<Probe> CheckHeader(const fs::path& file) {
  constexpr std::string_view kMagic("SQLite format 3\0", 16);
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) {
    const int err = errno;
    std::string why = fmt::format("it cannot be read: {}", std::strerror(err));
    // Out of descriptors or memory may pass; a permission refusal stays.
    if (err == EACCES || err == EPERM) return Damaged(std::move(why));
    return Probe{FileState::Unavailable, std::move(why), {}, 0, err};
  }
  char header[100];
  const std::size_t n = std::fread(header, 1, sizeof header, f);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return Probe{FileState::Unavailable, "reading its header failed", {}, 0};
  if (n == 0) return std::nullopt;
  if (n < sizeof header || std::string_view(header, kMagic.size()) != kMagic) {
    return Damaged("it is not an SQLite database");
  }
  return std::nullopt;
}

Probe InspectOpen(const sqlite::Database& db, const fs::path& file) {
  int64_t appId = 0, version = 0, objects = 0;
  int rc = QueryInt(db, "PRAGMA application_id", &appId);
  if (rc == SQLITE_OK) rc = QueryInt(db, "PRAGMA user_version", &version);
  if (rc == SQLITE_OK) rc = QueryInt(db, "SELECT count(*) FROM sqlite_schema", &objects);
  if (rc != SQLITE_OK) {
    return Failed(rc, "reading its header failed: " + db.Error(rc), db.SystemErrno());
  }

  if (appId == 0) {
    if (objects == 0) return {FileState::Empty, {}, {}};
    return Damaged("it is an SQLite database of another program (no application id)");
  }
  if (appId != kApplicationId) {
    return Damaged(fmt::format("it is an SQLite database of another program (application id {:#x})",
                               static_cast<uint32_t>(appId)));
  }
  if (version != kSchemaVersion) {
    return Damaged(
        fmt::format("its schema version is {}, this build reads {}", version, kSchemaVersion));
  }
  sqlite::Statement check;
  rc = check.Prepare(db, "PRAGMA quick_check");
  if (rc == SQLITE_OK) rc = check.Step();
  if (rc != SQLITE_ROW) {
    return Failed(rc, "its integrity check failed: " + db.Error(rc), db.SystemErrno());
  }
  if (const std::string_view verdict = check.ColumnBytes(0); verdict != "ok") {
    return Damaged(fmt::format("its integrity check failed: {}", verdict));
  }
  check.Finalize();
  return ReadRows(db, file);
}

Probe InspectWith(const fs::path& file, sqlite::Database::Mode mode) {
  std::unique_ptr<sqlite::Database> db;
  std::string why;
  int sysErrno = 0;
  int rc = sqlite::Database::Open(file, mode, &db, &why, &sysErrno);
  if (rc != SQLITE_OK) return Failed(rc, "opening it failed: " + why, sysErrno);
  // One read transaction so that every query sees the same state of the file.
  rc = db->Exec("BEGIN");
  if (rc != SQLITE_OK) return Failed(rc, "reading it failed: " + db->Error(rc), db->SystemErrno());
  Probe p = InspectOpen(*db, file);
  if (db->InTransaction()) {
    rc = db->Exec("COMMIT");  // Read-only: nothing to lose if this fails, but say so.
    if (rc != SQLITE_OK && p.state == FileState::Ours) {
      return Failed(rc, "ending the read failed: " + db->Error(rc), db->SystemErrno());
    }
  }
  return p;
}

}  // namespace

Probe Inspect(const fs::path& file) {
  std::error_code ec;
  const fs::file_status st = fs::status(file, ec);
  if (st.type() == fs::file_type::none) {
    return {FileState::Unavailable, "cannot look at it: " + ec.message(), {}};
  }
  if (!fs::exists(st)) {
    for (std::string_view s : {kCompanions[0], kCompanions[2]}) {
      if (Exists(WithSuffix(file, s))) {
        return Damaged(fmt::format("its {} file was left without the database", s));
      }
    }
    return {FileState::Missing, {}, {}};
  }
  if (!fs::is_regular_file(st)) return Damaged("it is not a regular file");
  // Whatever lacks the SQLite header is rejected before SQLite opens it, so that SQLite
  // never reads (or rebuilds) -wal and -shm files that may lie beside such a file.
  if (std::optional<Probe> rejected = CheckHeader(file)) return std::move(*rejected);

  Probe p = InspectWith(file, sqlite::Database::Mode::ReadOnly);
  // A WAL database in a directory we cannot write has no -shm to share and cannot make one.
  // Without a -wal everything is in the main file, which then nobody can change under us.
  const bool noShm = p.code == SQLITE_READONLY_CANTINIT || p.code == SQLITE_READONLY_DIRECTORY;
  if (p.state == FileState::Unavailable && noShm && !Exists(WithSuffix(file, "-wal"))) {
    p = InspectWith(file, sqlite::Database::Mode::ReadOnlyImmutable);
  }
  return p;
}

bool NeedsJournalRecovery(const Probe& p) {
  return p.state == FileState::Unavailable && p.code == SQLITE_READONLY_ROLLBACK;
}

int RecoverJournal(const fs::path& file, std::string* why) {
  std::unique_ptr<sqlite::Database> db;
  int rc = sqlite::Database::Open(file, sqlite::Database::Mode::ReadWrite, &db, why);
  if (rc != SQLITE_OK) return rc;
  // The first read of the file takes the shared lock, and with it SQLite plays the hot
  // journal back and deletes it. Nothing else is written.
  int64_t objects = 0;
  rc = QueryInt(*db, "SELECT count(*) FROM sqlite_schema", &objects);
  if (rc != SQLITE_OK) *why = db->Error(rc);
  return rc;
}

fs::path FreeNameBeside(const fs::path& file, std::string_view tag) {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  const std::string stamp = fmt::format("{:%Y%m%dT%H%M%SZ}", fmt::gmtime(now));
  auto taken = [](const fs::path& base) {
    if (Exists(base)) return true;
    for (std::string_view s : kCompanions) {
      if (Exists(WithSuffix(base, s))) return true;
    }
    return false;
  };
  fs::path target = WithSuffix(file, fmt::format("{}-{}", tag, stamp));
  for (int n = 1; taken(target); ++n) {
    target = WithSuffix(file, fmt::format("{}-{}-{}", tag, stamp, n));
  }
  return target;
}

std::optional<fs::path> MoveAside(const fs::path& file, std::string* why, int* err) {
  const fs::path target = FreeNameBeside(file, ".damaged");
  auto move = [&](const fs::path& from, const fs::path& to) {
    if (!Exists(from)) return true;
    // RENAME_NOREPLACE: a file that appeared at the target meanwhile is never replaced.
    int rc = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    if (rc != 0 && (errno == EINVAL || errno == ENOSYS) && !Exists(to)) {
      rc = std::rename(from.c_str(), to.c_str());  // File system without RENAME_NOREPLACE.
    }
    if (rc == 0) return true;
    if (err) *err = errno;
    *why = fmt::format("renaming {} to {} failed: {}", from.string(), to.string(),
                       std::strerror(errno));
    return false;
  };
  if (!move(file, target)) return std::nullopt;
  for (std::string_view s : kCompanions) {
    if (!move(WithSuffix(file, s), WithSuffix(target, s))) return std::nullopt;
  }
  return target;
}

int CreateSchema(sqlite::Database& db) {
  const std::string sql = fmt::format(
      "BEGIN IMMEDIATE;"
      "CREATE TABLE IF NOT EXISTS kv("
      "  key BLOB PRIMARY KEY NOT NULL,"
      "  type INTEGER NOT NULL,"
      "  value);"
      "PRAGMA application_id = {};"
      "PRAGMA user_version = {};"
      "COMMIT;",
      kApplicationId, kSchemaVersion);
  const int rc = db.Exec(sql.c_str());
  if (rc != SQLITE_OK && db.InTransaction()) db.Exec("ROLLBACK");  // Best effort; rc says why.
  return rc;
}

}  // namespace pc::savefile
