// A game killed while it creates its save (the very first start) leaves a file the next start
// can use: a rollback journal left hot by the kill is played back, never taken for a lasting
// failure that would keep every later save off the disk.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include <map>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/store/SaveFile.hpp"
#include "engine/store/SqliteStore.hpp"
#include "tests/engine/store/FaultVfs.hpp"
#include "tests/engine/store/StoreTestFiles.hpp"

namespace pc {
namespace {

namespace fs = std::filesystem;

// What the first start of the game does to its store: open a new file, write the first-run
// defaults, save.
void FirstStart(const fs::path& file) {
  auto store = SqliteStore::Open(file);
  store->SetInt("coin", 500);
  store->SetInt("Levels", 1);
  store->SetString("Language", "tr");
  if (!store->Save()) _exit(3);
}

// Runs FirstStart in a child that ends, as if killed, at the n-th operation that changes the
// disk. Returns true when the child got to the end (n was past the last operation).
bool FirstStartKilledAt(const fs::path& file, long n) {
  const pid_t pid = fork();
  if (pid == 0) {
    test::FaultVfs vfs;
    vfs.Arm(n, test::FaultVfs::Fault::Exit);
    FirstStart(file);
    _exit(0);
  }
  int status = 0;
  EXPECT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status)) << "status " << status;
  const int code = WEXITSTATUS(status);
  EXPECT_TRUE(code == 0 || code == test::FaultVfs::kExitCode) << "exit code " << code;
  return code == 0;
}

std::string IntegrityCheck(const fs::path& file) {
  return test::RawQuery(file, "PRAGMA integrity_check");
}

TEST(SqliteStoreInterruptedStart, EveryKillDuringTheFirstStartLeavesAUsableSave) {
  long operations = 0;
  {
    test::TempDir dir;
    test::FaultVfs vfs;
    FirstStart(dir / "save.db");
    operations = vfs.operations();
  }
  ASSERT_GT(operations, 5);
  bool sawHotJournal = false;
  for (long n = 1; n <= operations + 1; ++n) {
    SCOPED_TRACE(fmt::format("killed at operation {} of {}", n, operations));
    test::TempDir dir;
    const fs::path file = dir / "save.db";
    const bool finished = FirstStartKilledAt(file, n);
    EXPECT_EQ(finished, n > operations);
    sawHotJournal = sawHotJournal || fs::exists(dir / "save.db-journal");

    LogCapture log;
    {
      auto store = SqliteStore::Open(file);
      ASSERT_TRUE(store->onDisk()) << test::ListDirectory(dir.path());
      EXPECT_TRUE(store->movedAside().empty()) << "a killed first start was taken for damage";
      EXPECT_TRUE(store->status().ok()) << store->status().detail;
      // The first-run defaults are either all there (the save completed) or none.
      if (finished || store->HasKey("coin")) {
        EXPECT_EQ(store->GetInt("coin"), 500);
        EXPECT_EQ(store->GetInt("Levels"), 1);
        EXPECT_EQ(store->GetString("Language"), "tr");
      } else {
        EXPECT_FALSE(store->HasKey("Levels"));
      }
      store->SetInt("coin", 777);
      EXPECT_TRUE(store->Save()) << store->status().detail;
    }
    EXPECT_EQ(IntegrityCheck(file), "ok\n");
    EXPECT_EQ(SqliteStore::Open(file)->GetInt("coin"), 777);
    EXPECT_FALSE(fs::exists(dir / "save.db-journal"));
  }
  // The case that made every later save fail: the kill came while SQLite's rollback journal
  // for the switch to WAL was live.
  EXPECT_TRUE(sawHotJournal);
}

TEST(SqliteStoreInterruptedStart, HotJournalBesideAnExistingSaveIsRolledBack) {
  test::TempDir dir;
  const fs::path file = dir / "save.db";
  {
    auto store = SqliteStore::Open(file);
    for (int i = 0; i < 50; ++i) store->SetString(fmt::format("k{}", i), std::string(200, 'a'));
    store->SetInt("coin", 1200);
  }
  // Another writer in rollback-journal mode dies in the middle of a transaction that has
  // already spilled pages into the file.
  test::RawExec(file, "PRAGMA journal_mode = DELETE");
  const pid_t pid = fork();
  if (pid == 0) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) _exit(5);
    sqlite3_exec(db,
                 "PRAGMA cache_size = 1; BEGIN; UPDATE kv SET value = zeroblob(3000);"
                 "UPDATE kv SET value = 99999 WHERE key = CAST('coin' AS BLOB);",
                 nullptr, nullptr, nullptr);
    _exit(0);  // no commit, no rollback: the journal stays hot
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(fs::exists(dir / "save.db-journal"));
  ASSERT_EQ(savefile::Inspect(file).code, SQLITE_READONLY_ROLLBACK);

  auto store = SqliteStore::Open(file);
  ASSERT_TRUE(store->onDisk());
  EXPECT_TRUE(store->movedAside().empty());
  EXPECT_EQ(store->GetInt("coin"), 1200);
  EXPECT_EQ(store->GetString("k7"), std::string(200, 'a'));
  store->SetInt("coin", 1300);
  EXPECT_TRUE(store->Save());
  store.reset();
  EXPECT_EQ(IntegrityCheck(file), "ok\n");
  EXPECT_EQ(SqliteStore::Open(file)->GetInt("coin"), 1300);
}

}  // namespace
}  // namespace pc
