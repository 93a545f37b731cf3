/*
 * Puts a layer between SQLite and its "unix" VFS that counts the operations which change storage
 * and can make a chosen one fail or end the process. SQLite calls the functions below through two
 * method tables; the changing ones ask Tick first, and the rest go straight to the real VFS.
 * Settings and counters live in one global state, so only one FaultVfs may exist at a time. It
 * must be constructed before the connections it should watch are opened, and outlive them.
 */
#include "tests/engine/store/FaultVfs.hpp"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace pc::test {
namespace {

// Atomic where SQLite's threads read or change them; the rest is set while no connection is
// open.
struct State {
  sqlite3_vfs vfs{};
  sqlite3_vfs* real = nullptr;
  sqlite3_io_methods methods{};
  // The thread that constructed the FaultVfs; it separates "here" from "elsewhere" in the sync
  // counts and "others" in the thread filter.
  std::thread::id owner;
  std::atomic<long> ops = 0;
  // The number of the operation to fail, counted from 1; zero or less means no fault.
  std::atomic<long> armedAt = 0;
  std::atomic<FaultVfs::Fault> fault = FaultVfs::Fault::None;
  std::atomic<FaultVfs::Error> error = FaultVfs::Error::Io;
  std::atomic<FaultVfs::Threads> threads = FaultVfs::Threads::All;
  std::atomic<long> failures = 0;
  std::atomic<long> databaseSyncsHere = 0;
  std::atomic<long> databaseSyncsElsewhere = 0;
};
State g;

// The real file's storage follows ours in the block SQLite allocates (szOsFile).
struct File {
  // Must stay the first member: SQLite only knows a sqlite3_file pointer, which is cast to File
  // and back.
  sqlite3_file base;
  sqlite3_file* real;
  bool mainDatabase;
};

sqlite3_file* Real(sqlite3_file* f) {
  return reinterpret_cast<File*>(f)->real;
}

// Counts one changing operation. 0: go ahead; otherwise the code to return, with errno set.
// `ioerr` is the operation's own I/O error code.
int Tick(int ioerr) {
  // In this mode the owner's operations are not even counted, so the numbering covers the other
  // threads alone.
  if (g.threads == FaultVfs::Threads::Others && std::this_thread::get_id() == g.owner) return 0;
  // The atomic increment gives each operation its own number, so a Once fault hits exactly one
  // even with several threads.
  const long op = ++g.ops;
  using F = FaultVfs::Fault;
  const F fault = g.fault;
  const long armedAt = g.armedAt;
  // With armedAt 3, operations 1 and 2 pass. Once fails only the third, while a lasting fault
  // fails the third and all after it.
  if (fault == F::None || armedAt <= 0 || op < armedAt) return 0;
  if (fault == F::Once && op != armedAt) return 0;
  // _exit skips destructors, atexit handlers and stdio flushing, so SQLite gets no chance to tidy
  // up, much as in a crash.
  if (fault == F::Exit) _exit(FaultVfs::kExitCode);
  ++g.failures;
  if (g.error == FaultVfs::Error::Full) {
    errno = ENOSPC;
    // On a full disk only a write reports SQLITE_FULL; other operations keep their own code, and
    // errno tells the cause.
    return ioerr == SQLITE_IOERR_WRITE ? SQLITE_FULL : ioerr;
  }
  errno = EIO;
  return ioerr;
}

int Close(sqlite3_file* f) {
  return Real(f)->pMethods->xClose(Real(f));
}
int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
  return Real(f)->pMethods->xRead(Real(f), buf, n, off);
}
int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
  if (int rc = Tick(SQLITE_IOERR_WRITE)) return rc;
  return Real(f)->pMethods->xWrite(Real(f), buf, n, off);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  if (int rc = Tick(SQLITE_IOERR_TRUNCATE)) return rc;
  return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
  if (reinterpret_cast<File*>(f)->mainDatabase) {
    // Counted before Tick, so a sync that is made to fail is included. Journal and WAL syncs are
    // not.
    ++(std::this_thread::get_id() == g.owner ? g.databaseSyncsHere : g.databaseSyncsElsewhere);
  }
  if (int rc = Tick(SQLITE_IOERR_FSYNC)) return rc;
  return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
  return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
  return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
  return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
  return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
  return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
  return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
  return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int page, int pageSize, int extend, void volatile** out) {
  // Without extend the call only maps what is there, so it does not count as a change.
  if (extend) {
    if (int rc = Tick(SQLITE_IOERR_SHMSIZE)) return rc;
  }
  return Real(f)->pMethods->xShmMap(Real(f), page, pageSize, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
  Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
  return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 off, int n, void** out) {
  return Real(f)->pMethods->xFetch(Real(f), off, n, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 off, void* p) {
  return Real(f)->pMethods->xUnfetch(Real(f), off, p);
}

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  auto* file = reinterpret_cast<File*>(f);
  file->base.pMethods = nullptr;  // SQLite closes nothing after a failed open
  // The real file starts right behind this struct, in the extra room the constructor asks for
  // through szOsFile.
  file->real = reinterpret_cast<sqlite3_file*>(file + 1);
  file->mainDatabase = (flags & SQLITE_OPEN_MAIN_DB) != 0;
  // Any open that may create a file counts, even if the file turns out to exist.
  if (flags & SQLITE_OPEN_CREATE) {
    if (int rc = Tick(SQLITE_CANTOPEN)) return rc;
  }
  const int rc = g.real->xOpen(g.real, name, file->real, flags, outFlags);
  if (rc != SQLITE_OK) return rc;
  file->base.pMethods = &g.methods;
  return SQLITE_OK;
}
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
  if (int rc = Tick(SQLITE_IOERR_DELETE)) return rc;
  return g.real->xDelete(g.real, name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
  return g.real->xAccess(g.real, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
  return g.real->xFullPathname(g.real, name, n, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) {
  return g.real->xDlOpen(g.real, name);
}
void DlError(sqlite3_vfs*, int n, char* out) {
  g.real->xDlError(g.real, n, out);
}
void (*DlSym(sqlite3_vfs*, void* h, const char* sym))(void) {
  return g.real->xDlSym(g.real, h, sym);
}
void DlClose(sqlite3_vfs*, void* h) {
  g.real->xDlClose(g.real, h);
}
int Randomness(sqlite3_vfs*, int n, char* out) {
  return g.real->xRandomness(g.real, n, out);
}
int Sleep(sqlite3_vfs*, int us) {
  return g.real->xSleep(g.real, us);
}
int CurrentTime(sqlite3_vfs*, double* out) {
  return g.real->xCurrentTime(g.real, out);
}
int GetLastError(sqlite3_vfs*, int n, char* out) {
  return g.real->xGetLastError(g.real, n, out);
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
  return g.real->xCurrentTimeInt64(g.real, out);
}

}  // namespace

FaultVfs::FaultVfs() {
  // Registers SQLite's built-in VFSes, without which the lookup of "unix" below could find
  // nothing.
  sqlite3_initialize();
  g.vfs = {};
  g.methods = {};
  g.owner = std::this_thread::get_id();
  Reset();
  g.real = sqlite3_vfs_find("unix");
  if (!g.real) std::abort();
  sqlite3_vfs& v = g.vfs;
  // Version 2 announces xCurrentTimeInt64; the system call hooks of version 3 are not offered.
  v.iVersion = 2;
  // SQLite allocates this many bytes per open file: our struct followed by the real VFS's own.
  v.szOsFile = static_cast<int>(sizeof(File)) + g.real->szOsFile;
  v.mxPathname = g.real->mxPathname;
  v.zName = "pc-fault";
  v.xOpen = Open;
  v.xDelete = Delete;
  v.xAccess = Access;
  v.xFullPathname = FullPathname;
  v.xDlOpen = DlOpen;
  v.xDlError = DlError;
  v.xDlSym = DlSym;
  v.xDlClose = DlClose;
  v.xRandomness = Randomness;
  v.xSleep = Sleep;
  v.xCurrentTime = CurrentTime;
  v.xGetLastError = GetLastError;
  v.xCurrentTimeInt64 = CurrentTimeInt64;

  sqlite3_io_methods& m = g.methods;
  // SQLite uses the shared memory methods, which WAL needs, from version 2 on and xFetch and
  // xUnfetch from version 3.
  m.iVersion = 3;
  m.xClose = Close;
  m.xRead = Read;
  m.xWrite = Write;
  m.xTruncate = Truncate;
  m.xSync = Sync;
  m.xFileSize = FileSize;
  m.xLock = Lock;
  m.xUnlock = Unlock;
  m.xCheckReservedLock = CheckReservedLock;
  m.xFileControl = FileControl;
  m.xSectorSize = SectorSize;
  m.xDeviceCharacteristics = DeviceCharacteristics;
  m.xShmMap = ShmMap;
  m.xShmLock = ShmLock;
  m.xShmBarrier = ShmBarrier;
  m.xShmUnmap = ShmUnmap;
  m.xFetch = Fetch;
  m.xUnfetch = Unfetch;
  // As the default VFS it also serves connections that name none, so the code under test needs no
  // change.
  if (sqlite3_vfs_register(&g.vfs, /*makeDflt=*/1) != SQLITE_OK) std::abort();
}

FaultVfs::~FaultVfs() {
  sqlite3_vfs_unregister(&g.vfs);
  // Registering a VFS again is allowed and makes the real one the default once more.
  sqlite3_vfs_register(g.real, 1);
}

void FaultVfs::Arm(long n, Fault fault, Error error, Threads threads) {
  // The fault goes last: a thread that sees it armed sees where and how.
  g.fault = Fault::None;
  // n is compared with the count since the last Reset, not since this call. After 5 operations,
  // arming Once at 3 never fires, while a lasting fault hits the very next operation.
  g.armedAt = n;
  g.error = error;
  g.threads = threads;
  g.fault = fault;
}

void FaultVfs::Reset() {
  Disarm();
  // Numbering starts over, so the next counted operation is number 1 again.
  g.ops = 0;
  g.failures = 0;
  g.databaseSyncsHere = 0;
  g.databaseSyncsElsewhere = 0;
}

long FaultVfs::operations() const {
  return g.ops;
}
long FaultVfs::failures() const {
  return g.failures;
}
long FaultVfs::databaseSyncsHere() const {
  return g.databaseSyncsHere;
}
long FaultVfs::databaseSyncsElsewhere() const {
  return g.databaseSyncsElsewhere;
}

}  // namespace pc::test
