#include "engine/store/SqliteStore.hpp"

#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Log.hpp"
#include "engine/store/Checkpointer.hpp"
#include "engine/store/SaveFile.hpp"
#include "engine/store/Sqlite.hpp"

namespace fs = std::filesystem;

namespace pc {

struct SqliteStore::Connection {
  // Declared first so that it closes after every statement below is finalized.
  std::unique_ptr<sqlite::Database> db;
  sqlite::Statement begin, commit, rollback, upsert, erase;
  bool wal = false;   // the file is in WAL mode
  int logFrames = 0;  // pages in the log after the last commit (SQLite's WAL hook)
  int askedAt = 0;    // logFrames when a round was last asked for
  // Declared last so that its thread ends, and its connection closes, before the main
  // connection does: the last connection to close folds the log into the file.
  std::unique_ptr<Checkpointer> checkpointer;

  static int OnCommit(void* self, sqlite3* /*db*/, const char* /*schema*/, int frames) {
    static_cast<Connection*>(self)->logFrames = frames;
    return SQLITE_OK;
  }

  // While the checkpoint thread starts the log over (one small commit and a sync) a save
  // waits for it. SQLite's own busy wait sleeps 1, 2, 5, 10 ms ... between tries; this one
  // tries every 100 us, so the save waits no longer than the thread's commit. It gives up
  // after 100 ms, as the connection's busy timeout did.
  static int WaitBriefly(void* /*unused*/, int tries) {
    constexpr int kTries = 1000;
    if (tries >= kTries) return 0;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
    return 1;
  }

  // Moves checkpoints to their own thread: installing a WAL hook replaces SQLite's automatic
  // checkpoint, which would otherwise run inside every commit that takes the log past 1000
  // pages, on the main thread.
  void StartCheckpointer(const fs::path& file) {
    if (!wal || sqlite3_threadsafe() == 0) return;
    try {
      checkpointer = std::make_unique<Checkpointer>(file);
    } catch (const std::system_error& e) {
      log::Warningf("save store: no thread for checkpoints ({}); saves run them", e.what());
      return;
    }
    sqlite3_wal_hook(db->get(), &Connection::OnCommit, this);
    sqlite3_busy_handler(db->get(), &Connection::WaitBriefly, nullptr);
  }

  // After a commit: asks for a checkpoint once the log is long, waits for one past its bound,
  // and writes what the thread has to report.
  void KeepLogShort() {
    if (!checkpointer) return;
    // A round that a save overtook left that save's pages behind, and the log only starts
    // over once a round has copied all of them, so saves ask again, but only every
    // kCheckpointRetryFrames pages: each round syncs the disk twice, and a sync holds up the
    // saves' writes to the same file system, so saves that keep overtaking the rounds (a
    // loaded disk) must not keep the thread syncing under every one of them.
    if (logFrames < askedAt) askedAt = 0;  // the log has started over
    if (logFrames >= kLogFramesBound) {
      checkpointer->RequestAndWait();
      askedAt = logFrames;
    } else if (logFrames >= kCheckpointFrames &&
               (askedAt == 0 || logFrames >= askedAt + kCheckpointRetryFrames)) {
      checkpointer->Request();
      askedAt = logFrames;
    }
    Report();
  }

  void Report() {
    if (!checkpointer) return;
    if (std::optional<LogLine> line = checkpointer->TakeReport())
      log::Write(line->level, line->text);
  }

  int Prepare() {
    int rc = begin.Prepare(*db, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) rc = commit.Prepare(*db, "COMMIT");
    if (rc == SQLITE_OK) rc = rollback.Prepare(*db, "ROLLBACK");
    if (rc == SQLITE_OK) {
      rc = upsert.Prepare(*db,
                          "INSERT INTO kv (key, type, value) VALUES (?1, ?2, ?3) "
                          "ON CONFLICT (key) DO UPDATE SET type = excluded.type, "
                          "value = excluded.value");
    }
    if (rc == SQLITE_OK) rc = erase.Prepare(*db, "DELETE FROM kv WHERE key = ?1");
    return rc;
  }

  // WAL with synchronous=NORMAL: a commit is in the operating system's hands when it
  // returns, so killing the process loses nothing saved, and no commit waits for the disk
  // (only checkpoints sync). Power loss may drop the last commits, which we accept.
  int Configure() {
    sqlite::Statement mode;
    int rc = mode.Prepare(*db, "PRAGMA journal_mode = WAL");
    if (rc == SQLITE_OK) rc = mode.Step();
    if (rc != SQLITE_ROW) return rc;
    wal = mode.ColumnBytes(0) == "wal";
    if (!wal) {
      log::Warningf("save store: the file system refused WAL journaling; using {}",
                    mode.ColumnBytes(0));
    }
    mode.Finalize();
    rc = db->Exec("PRAGMA synchronous = NORMAL");
    if (rc != SQLITE_OK) return rc;
    sqlite::Statement limit;
    const std::string sql =
        fmt::format("PRAGMA journal_size_limit = {}", Checkpointer::kLogFileKeptBytes);
    rc = limit.Prepare(*db, sql.c_str());
    if (rc == SQLITE_OK) rc = limit.Step();
    return rc == SQLITE_ROW ? SQLITE_OK : rc;
  }

  static int Run(sqlite::Statement& st) {
    const int rc = st.Step();
    const int reset = st.Reset();
    return rc == SQLITE_DONE && reset != SQLITE_OK ? reset : rc;
  }
};

std::unique_ptr<SqliteStore> SqliteStore::Open(const fs::path& file, Checkpoints checkpoints) {
  std::unique_ptr<SqliteStore> store(new SqliteStore(file, checkpoints));
  store->Attach();
  return store;
}

SqliteStore::SqliteStore(fs::path file, Checkpoints checkpoints)
    : path_(std::move(file)), checkpoints_(checkpoints) {}

SqliteStore::~SqliteStore() {
  try {
    Save();
    // The thread's last round copies the log into the file; the main connection then closes
    // last, and SQLite deletes the log.
    if (db_ && db_->checkpointer) {
      db_->checkpointer->Finish();
      db_->Report();
    }
  } catch (...) {
    // Only running out of memory can throw here; say so without allocating.
    std::fputs("save store: saving at close failed: out of memory\n", stderr);
  }
}

namespace {

// What the player is told about a failure with SQLite code `rc` and system error `sysErrno`.
// The error number is only trusted for codes that come from the file system; SQLite leaves
// the last one in place across calls.
SaveProblem CauseOf(int rc, int sysErrno) {
  const int primary = sqlite::Primary(rc);
  if (primary == SQLITE_FULL) return SaveProblem::DiskFull;
  const bool fromFileSystem = rc == 0 || primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN ||
                              primary == SQLITE_READONLY || primary == SQLITE_PERM;
  if (fromFileSystem) {
    switch (sysErrno) {
      case ENOSPC:
      case EDQUOT:
      case EFBIG:  // the process's file-size limit: no more room, as far as we are concerned
        return SaveProblem::DiskFull;
      case EACCES:
      case EPERM:
      case EROFS: return SaveProblem::ReadOnly;
      default: break;
    }
  }
  if (primary == SQLITE_READONLY) return SaveProblem::ReadOnly;
  return SaveProblem::Failed;
}

}  // namespace

bool SqliteStore::Attach() {
  const bool firstAttempt = !attempted_;
  attempted_ = true;
  const std::string where = path_.string();
  auto fail = [&](SaveProblem problem, bool unread, std::string detail) {
    status_ = {problem, unread, std::move(detail)};
    return false;
  };
  std::error_code ec;
  if (path_.has_parent_path()) fs::create_directories(path_.parent_path(), ec);
  if (ec) {
    log::Errorf("save store: cannot create the directory {}: {}; values stay in memory",
                path_.parent_path().string(), ec.message());
    return fail(CauseOf(0, ec.value()), false,
                fmt::format("cannot create the directory {}: {}", path_.parent_path().string(),
                            ec.message()));
  }

  savefile::Probe probe = savefile::Inspect(path_);
  if (savefile::NeedsJournalRecovery(probe)) {
    // A write cut short before the file reached WAL mode (the very first start, killed)
    // leaves a hot rollback journal that only a read-write connection may play back.
    log::Warningf("save store: {} has a journal left by an interrupted write; rolling it back",
                  where);
    std::string why;
    const int rc = savefile::RecoverJournal(path_, &why);
    if (rc == SQLITE_OK) {
      probe = savefile::Inspect(path_);
    } else {
      probe.reason += "; rolling its journal back failed: " + why;
      probe.code = rc;
    }
  }
  switch (probe.state) {
    case savefile::FileState::Unavailable: {
      // A file we have read before may be written again once it can be used; one we have
      // never read keeps its values until we have.
      const bool unread = !read_;
      log::Errorf("save store: cannot use {} now ({}); it is left alone, values stay in memory{}",
                  where, probe.reason, unread ? " and are not written over it" : "");
      return fail(CauseOf(probe.code, probe.sysErrno), unread,
                  fmt::format("cannot read {}: {}", where, probe.reason));
    }
    case savefile::FileState::Damaged: {
      std::string why;
      int err = 0;
      std::optional<fs::path> moved = savefile::MoveAside(path_, &why, &err);
      if (!moved) {
        log::Errorf(
            "save store: {} is not a usable save ({}) and cannot be moved aside ({}); "
            "it is left untouched and values stay in memory",
            where, probe.reason, why);
        return fail(CauseOf(0, err), false,
                    fmt::format("{} is damaged and cannot be moved aside: {}", where, why));
      }
      movedAside_ = *moved;
      log::Errorf("save store: {} is not a usable save ({}); moved it to {}, starting anew", where,
                  probe.reason, movedAside_.string());
      break;
    }
    case savefile::FileState::Missing:
    case savefile::FileState::Empty:
    case savefile::FileState::Ours: break;
  }
  const bool fresh = probe.state != savefile::FileState::Ours;
  if (!fresh && !read_ && !firstAttempt) {
    TakeOverFrom(probe.rows);
  } else {
    for (auto& [key, value] : probe.rows) values_.Load(std::move(key), std::move(value));
  }
  read_ = true;
  // A new file holds nothing yet: whatever is in memory (after a failed start) goes into it.
  if (fresh) values_.MarkAllPending();

  auto conn = std::make_unique<Connection>();
  std::string why;
  int sysErrno = 0;
  int rc = sqlite::Database::Open(path_, sqlite::Database::Mode::ReadWriteCreate, &conn->db, &why,
                                  &sysErrno);
  if (rc != SQLITE_OK) {
    log::Errorf("save store: cannot open {} for writing: {}; values stay in memory", where, why);
    return fail(CauseOf(rc, sysErrno), false, fmt::format("cannot open {}: {}", where, why));
  }
  rc = conn->Configure();
  if (rc == SQLITE_OK && fresh) rc = savefile::CreateSchema(*conn->db);
  if (rc == SQLITE_OK) rc = conn->Prepare();
  if (rc != SQLITE_OK) {
    log::Errorf("save store: cannot set up {}: {}; values stay in memory", where,
                conn->db->Error(rc));
    return fail(CauseOf(rc, conn->db->SystemErrno()), false,
                fmt::format("cannot set up {}: {}", where, conn->db->Error(rc)));
  }
  if (checkpoints_ == Checkpoints::InBackground) conn->StartCheckpointer(path_);
  db_ = std::move(conn);
  status_ = {};
  return true;
}

void SqliteStore::TakeOverFrom(std::vector<std::pair<std::string, StoreValue>>& rows) {
  const std::size_t sessionKeys = values_.size();
  if (sessionKeys > 0 || values_.HasPending()) {
    keptAside_ = savefile::FreeNameBeside(path_, ".session");
    auto side = Open(keptAside_);
    values_.ForEach([&](std::string_view key, const StoreValue& v) {
      std::visit(
          [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, int32_t>)
              side->SetInt(key, x);
            else if constexpr (std::is_same_v<T, float>)
              side->SetFloat(key, x);
            else
              side->SetString(key, x);
          },
          v);
    });
    if (!side->Save()) {
      log::Errorf("save store: the session's values could not be kept in {}", keptAside_.string());
    }
  }
  values_.Clear();
  for (auto& [key, value] : rows) values_.Load(std::move(key), std::move(value));
  log::Warningf(
      "save store: {} could be read at last; its values replace the {} keys this session set "
      "without it{}",
      path_.string(), sessionKeys,
      keptAside_.empty() ? std::string() : " (those are kept in " + keptAside_.string() + ")");
}

bool SqliteStore::WritePending(std::string* why, SaveProblem* problem) {
  Connection& c = *db_;
  auto bindValue = [&](const StoreValue& v) {
    return std::visit(
        [&](const auto& x) {
          using T = std::decay_t<decltype(x)>;
          if constexpr (std::is_same_v<T, int32_t>) {
            const int rc = c.upsert.BindInt(2, static_cast<int>(savefile::TypeCode::Int));
            return rc == SQLITE_OK ? c.upsert.BindInt(3, x) : rc;
          } else if constexpr (std::is_same_v<T, float>) {
            const int rc = c.upsert.BindInt(2, static_cast<int>(savefile::TypeCode::Float));
            if (rc != SQLITE_OK) return rc;
            return std::isnan(x) ? c.upsert.BindNull(3) : c.upsert.BindDouble(3, x);
          } else {
            const int rc = c.upsert.BindInt(2, static_cast<int>(savefile::TypeCode::Text));
            return rc == SQLITE_OK ? c.upsert.BindBytes(3, x) : rc;
          }
        },
        v);
  };

  // Runs a statement whose bindings returned bindRc; clears them either way.
  auto runBound = [](sqlite::Statement& st, int bindRc) {
    if (bindRc == SQLITE_OK) return Connection::Run(st);
    st.Reset();  // Returns the code of the previous, successful run.
    return bindRc;
  };
  int rc = Connection::Run(c.begin);
  for (auto it = values_.pending().begin(); rc == SQLITE_DONE && it != values_.pending().end();
       ++it) {
    if (const StoreValue* v = values_.Find(*it)) {
      int bound = c.upsert.BindBytes(1, *it);
      if (bound == SQLITE_OK) bound = bindValue(*v);
      rc = runBound(c.upsert, bound);
    } else {
      rc = runBound(c.erase, c.erase.BindBytes(1, *it));
    }
  }
  if (rc == SQLITE_DONE) rc = Connection::Run(c.commit);
  if (rc == SQLITE_DONE) return true;

  *why = c.db->Error(rc);
  *problem = CauseOf(rc, c.db->SystemErrno());
  if (c.db->InTransaction()) {
    const int rb = Connection::Run(c.rollback);
    if (rb != SQLITE_DONE) *why += "; rolling back also failed: " + c.db->Error(rb);
  }
  // A file that turned out damaged is not written again: the next Save inspects it anew.
  const int primary = sqlite::Primary(rc);
  if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) db_.reset();
  return false;
}

bool SqliteStore::Save() {
  // A store without its file tries to get it back even with nothing to write: a save that
  // could not be read at start must be read before anything else happens to it.
  if (!db_ && !Attach()) {
    if (values_.HasPending()) {
      log::Errorf(
          "save store: unsaved changes ({} keys) are not written to {}; the next save "
          "tries again",
          values_.pending().size(), path_.string());
    }
    return false;
  }
  if (!values_.HasPending()) {
    status_ = {};
    return true;
  }
  const std::size_t changes = values_.pending().size();
  std::string why;
  SaveProblem problem = SaveProblem::Failed;
  if (!WritePending(&why, &problem)) {
    log::Errorf(
        "save store: saving changes ({} keys) to {} failed: {}; they stay in memory and "
        "the next save tries again",
        changes, path_.string(), why);
    status_ = {problem, false, fmt::format("saving to {} failed: {}", path_.string(), why)};
    return false;
  }
  values_.ClearPending();
  status_ = {};
  db_->KeepLogShort();
  return true;
}

int32_t SqliteStore::GetInt(std::string_view key, int32_t def) const {
  return values_.ValueOr(key, def);
}
float SqliteStore::GetFloat(std::string_view key, float def) const {
  return values_.ValueOr(key, def);
}
std::string SqliteStore::GetString(std::string_view key, std::string_view def) const {
  return values_.ValueOr(key, std::string(def));
}
void SqliteStore::SetInt(std::string_view key, int32_t v) {
  values_.Set(key, v);
}
void SqliteStore::SetFloat(std::string_view key, float v) {
  values_.Set(key, v);
}
void SqliteStore::SetString(std::string_view key, std::string_view v) {
  values_.Set(key, std::string(v));
}
bool SqliteStore::HasKey(std::string_view key) const {
  return values_.Find(key) != nullptr;
}
int SqliteStore::logFrames() const {
  return db_ ? db_->logFrames : 0;
}
int64_t SqliteStore::checkpointRounds() const {
  return db_ && db_->checkpointer ? db_->checkpointer->rounds() : 0;
}
int64_t SqliteStore::checkpointFailures() const {
  return db_ && db_->checkpointer ? db_->checkpointer->failures() : 0;
}
bool SqliteStore::checkpointsInBackground() const {
  return db_ && db_->checkpointer;
}

void SqliteStore::DeleteKey(std::string_view key) {
  values_.Erase(key);
  // The file can hold a key that memory lacks (an entry skipped as unreadable, or a file
  // that could not be read at start), so a delete always goes to disk.
  values_.MarkPending(key);
}

}  // namespace pc
