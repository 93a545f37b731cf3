#include "engine/store/Checkpointer.hpp"

#include <sqlite3.h>

#include <fmt/format.h>

#include <utility>

#include "engine/store/SaveFile.hpp"
#include "engine/store/Sqlite.hpp"

namespace pc {

Checkpointer::Checkpointer(std::filesystem::path file)
    : file_(std::move(file)), thread_([this] { Run(); }) {}

Checkpointer::~Checkpointer() {
  Stop(/*lastRound=*/false);
}

void Checkpointer::Request() {
  {
    const std::lock_guard lock(mutex_);
    if (stopping_) return;
    ++requested_;
  }
  wake_.notify_one();
}

Checkpointer::Round Checkpointer::RequestAndWait() {
  std::unique_lock lock(mutex_);
  if (stopping_) return last_;
  const uint64_t mine = ++requested_;
  wake_.notify_one();
  ended_.wait(lock, [&] { return finished_ >= mine; });
  return last_;
}

Checkpointer::Round Checkpointer::Finish() {
  Stop(/*lastRound=*/true);
  const std::lock_guard lock(mutex_);
  return last_;
}

void Checkpointer::Stop(bool lastRound) {
  {
    const std::lock_guard lock(mutex_);
    if (stopping_) return;
    stopping_ = true;
    // Without a last round a request that has not started yet is dropped.
    if (lastRound)
      ++requested_;
    else
      requested_ = started_;
  }
  wake_.notify_one();
  thread_.join();
}

int64_t Checkpointer::rounds() const {
  const std::lock_guard lock(mutex_);
  return rounds_;
}

int64_t Checkpointer::failures() const {
  const std::lock_guard lock(mutex_);
  return failures_;
}

std::optional<LogLine> Checkpointer::TakeReport() {
  const std::lock_guard lock(mutex_);
  return std::exchange(report_, std::nullopt);
}

void Checkpointer::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || requested_ > started_; });
    if (requested_ == started_) break;  // stopping, nothing more asked for
    started_ = requested_;
    const uint64_t serving = started_;
    // The last round leaves the log as it is: the main connection's close deletes it.
    const bool startLogOver = !stopping_;
    lock.unlock();
    const Round round = RunRound(startLogOver);
    lock.lock();
    ++rounds_;
    last_ = round;
    // Busy means another connection holds the checkpoint lock (SQLite's own checkpoint when
    // a connection closes): nothing failed, the next round copies what is left.
    const bool failed = round.rc != SQLITE_OK && sqlite::Primary(round.rc) != SQLITE_BUSY;
    if (failed) {
      ++failures_;
      failing_ = true;
    } else if (failing_ && round.rc == SQLITE_OK) {
      failing_ = false;
      report_ =
          LogLine{LogLevel::Info,
                  fmt::format("save store: copying the log into {} works again", file_.string())};
    }
    finished_ = serving;
    ended_.notify_all();
  }
  lock.unlock();
  db_.reset();
}

Checkpointer::Round Checkpointer::RunRound(bool startLogOver) {
  Round round;
  auto fail = [&](int rc, const std::string& why) {
    round.rc = rc;
    const std::lock_guard lock(mutex_);
    report_ = LogLine{
        LogLevel::Error,
        fmt::format("save store: copying the log into {} failed: {}; every save stays in the "
                    "log and the next round tries again",
                    file_.string(), why)};
    return round;
  };
  if (!db_) {
    std::string why;
    const int rc = sqlite::Database::Open(file_, sqlite::Database::Mode::ReadWrite, &db_, &why);
    if (rc != SQLITE_OK) return fail(rc, "opening it failed: " + why);
    // Its only commit starts the log over, after a checkpoint: it never checkpoints itself.
    sqlite3_wal_autocheckpoint(db_->get(), 0);
    // It never waits for the main connection: when that is writing, it has no need to.
    sqlite3_busy_timeout(db_->get(), 0);
    const std::string limit = fmt::format("PRAGMA journal_size_limit = {}", kLogFileKeptBytes);
    db_->Exec(limit.c_str());  // only the file's size after a burst depends on it
    // A connection finds the log on its first read; until then it has nothing to copy.
    const int read = db_->Exec("SELECT count(*) FROM sqlite_schema");
    if (read != SQLITE_OK) {
      const std::string why = "reading it failed: " + db_->Error(read);
      db_.reset();
      return fail(read, why);
    }
  }
  int logFrames = -1;
  int copied = -1;
  const int rc = sqlite3_wal_checkpoint_v2(db_->get(), nullptr, SQLITE_CHECKPOINT_PASSIVE,
                                           &logFrames, &copied);
  round.logFrames = logFrames;
  round.copiedFrames = copied;
  if (rc != SQLITE_OK && sqlite::Primary(rc) != SQLITE_BUSY) {
    const std::string why = db_->Error(rc);
    db_.reset();  // opened anew by the next round
    return fail(rc, why);
  }
  round.rc = rc;
  // Once every page is in the file, the next commit starts the log over at its beginning,
  // and that commit syncs the log's new header: a sync of its own, milliseconds when the disk
  // is busy. This thread makes that commit itself, rewriting the schema version (page 1) as
  // it stands, so that the saves never make it. A save that comes in the moment between the
  // checkpoint and this commit starts the log over itself, as it would without the thread.
  if (startLogOver && round.complete() && round.logFrames > 0) {
    const std::string touch =
        fmt::format("BEGIN IMMEDIATE; PRAGMA user_version = {}; COMMIT", savefile::kSchemaVersion);
    const int wrote = db_->Exec(touch.c_str());
    // Busy: a save is being committed right now, and it starts the log over.
    if (wrote != SQLITE_OK && sqlite::Primary(wrote) != SQLITE_BUSY) {
      const std::string why = "starting the log over failed: " + db_->Error(wrote);
      db_.reset();  // rolls back whatever the failed commit left open
      return fail(wrote, why);
    }
    if (db_->InTransaction()) db_->Exec("ROLLBACK");  // after busy: nothing was written
  }
  return round;
}

}  // namespace pc
