#pragma once
// Copies the save's write-ahead log back into the database file on a thread of its own, so
// that no save on the main thread runs a checkpoint. A checkpoint syncs the log and the
// database file and copies every page the log holds: 2.5 to 4 ms on a quiet development
// machine and up to 20 ms under load, where a commit into the log costs tens of
// microseconds.
//
// Durability does not depend on this thread: a save is acknowledged once its commit is in the
// log (WAL, synchronous=NORMAL), and a checkpoint only moves committed pages from the log into
// the database file. A kill during a checkpoint leaves the log in place and the next opening
// of the file replays it. A failed checkpoint therefore loses nothing either; it leaves the
// log longer until a later round succeeds.
//
// The thread has its own connection to the file (opened on its first round) and runs SQLite's
// PASSIVE checkpoint, which never waits for the main connection and never makes it wait. The
// main connection's next commit after a complete round starts the log over from its beginning.
//
// Threading: every public member is called on the main thread. The thread never logs (the log
// is main-thread only); what went wrong is handed over through TakeReport.
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/core/Log.hpp"

namespace pc {

namespace sqlite {
class Database;
}

class Checkpointer {
 public:
  // After a burst of saves has made the log long, its file is cut back to this size when it
  // starts over (by whichever connection starts it over).
  static constexpr int kLogFileKeptBytes = 8 * 1024 * 1024;

  // How the last round went.
  struct Round {
    int rc = 0;             // SQLite result code of the checkpoint (SQLITE_OK when it ran)
    int logFrames = -1;     // frames in the log when it ran, -1 when unknown
    int copiedFrames = -1;  // frames of them now in the database file, -1 when unknown
    bool complete() const { return rc == 0 && logFrames >= 0 && copiedFrames == logFrames; }
  };

  // Starts the thread; the connection is opened on the first round.
  explicit Checkpointer(std::filesystem::path file);
  // Ends the thread without a last round (see Finish).
  ~Checkpointer();
  Checkpointer(const Checkpointer&) = delete;
  Checkpointer& operator=(const Checkpointer&) = delete;

  // Asks for a round and returns at once. Requests made while a round is waiting to start
  // merge into it.
  void Request();
  // Asks for a round and waits until one that began after this call has ended; returns how
  // it went. For when the log has grown past its bound because saves came faster than the
  // thread could copy them: while the caller waits nothing is committed, so the round can
  // copy the whole log.
  Round RequestAndWait();
  // A last round, then the thread ends and closes its connection (it must close before the
  // main connection for SQLite's own close to fold the log in and delete it). Idempotent.
  Round Finish();

  // Rounds ended so far, and how many of them failed.
  int64_t rounds() const;
  int64_t failures() const;
  // A line for the log when a round failed since the last call (an error), or when the first
  // round after failures succeeded (information); nothing otherwise. The caller writes it.
  std::optional<LogLine> TakeReport();

 private:
  void Run();
  Round RunRound(bool startLogOver);
  void Stop(bool lastRound);

  const std::filesystem::path file_;
  std::unique_ptr<sqlite::Database> db_;  // the thread's own; touched only by the thread

  mutable std::mutex mutex_;
  std::condition_variable wake_;   // the thread waits for a request or the end
  std::condition_variable ended_;  // callers of RequestAndWait wait for their round
  uint64_t requested_ = 0;         // rounds asked for (a generation count)
  uint64_t started_ = 0;           // generation the running or last round serves
  uint64_t finished_ = 0;          // generation of the last round ended
  bool stopping_ = false;          // set once; the thread has been (or is being) joined
  Round last_;
  int64_t rounds_ = 0;
  int64_t failures_ = 0;
  bool failing_ = false;  // the last round failed
  std::optional<LogLine> report_;
  std::thread thread_;  // last: starts once everything above is set up
};

}  // namespace pc
