#pragma once
// An SQLite file system for the store tests: it forwards to the platform's own ("unix") and
// counts every operation that changes something on disk — creating a file, a write, a
// truncate, a sync, a delete, growing the -shm index — so that a test can make the n-th of
// them (and, if it likes, every later one) fail as a failing or full disk would, or end the
// process right there, as a kill at that moment would. Registered as the default for as long
// as it lives, so every connection the store opens goes through it, its checkpoint thread's
// too. One at a time; its members are called on the thread that made it (the test's), while
// SQLite may call the file system from any thread.
#include <sqlite3.h>

namespace pc::test {

class FaultVfs {
 public:
  enum class Fault {
    None,
    Once,        // only operation n fails: a transient error
    FromThenOn,  // operation n and every later one fail: a lasting error
    Exit,        // the process ends with kExitCode at operation n, before doing it
  };
  // How a failing operation fails: an I/O error (EIO) or a full disk (SQLITE_FULL for
  // writes, the operation's own I/O error with ENOSPC for the rest).
  enum class Error { Io, Full };
  static constexpr int kExitCode = 77;

  FaultVfs();
  ~FaultVfs();
  FaultVfs(const FaultVfs&) = delete;
  FaultVfs& operator=(const FaultVfs&) = delete;

  // Which threads' operations are counted, and so can fail.
  enum class Threads {
    All,
    Others,  // only those of threads other than the one that made this file system
  };

  // Arms the fault at operation `n` (counted from 1 after the last Reset).
  void Arm(long n, Fault fault, Error error = Error::Io, Threads threads = Threads::All);
  void Disarm() { Arm(0, Fault::None); }
  // Starts counting from 0 again (and disarms).
  void Reset();
  long operations() const;  // counted since the last Reset
  long failures() const;    // operations failed since the last Reset
  // Syncs of a main database file (not of its -wal) since the last Reset, by the thread that
  // made this file system and by any other. A commit in WAL mode with synchronous=NORMAL never
  // syncs the database file; a checkpoint always does.
  long databaseSyncsHere() const;
  long databaseSyncsElsewhere() const;
};

}  // namespace pc::test
