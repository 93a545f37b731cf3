// A save that exists but cannot be read at start (a full disk leaves SQLite no room for its
// -shm index) is never written over with the values of a session that began without it.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.hpp"
#include "engine/store/SqliteStore.hpp"
#include "tests/engine/store/StoreTestFiles.hpp"

namespace pc {
namespace {

namespace fs = std::filesystem;

class UnreadSave : public ::testing::Test {
 protected:
  void SetUp() override {
    auto store = SqliteStore::Open(file);
    store->SetInt("coin", 9000);
    store->SetInt("Levels", 12);
    store->SetString("whichCar", "4");
    ASSERT_TRUE(store->Save());
    store.reset();  // closed cleanly: -wal and -shm are gone, the next open must make them
    ASSERT_EQ(test::ListDirectory(dir.path()), "save.db\n");
    saved = test::ReadBytes(file);
  }

  // Starts the game's store on a full disk and plays a little: the defaults of a new player
  // are written and saving is tried.
  std::unique_ptr<SqliteStore> StartOnFullDisk() {
    test::ScopedFileSizeLimit full(1024);
    EXPECT_TRUE(full.ok());
    auto store = SqliteStore::Open(file);
    EXPECT_FALSE(store->status().ok());
    EXPECT_TRUE(store->status().saveUnread);
    EXPECT_EQ(store->status().problem, SaveProblem::DiskFull) << store->status().detail;
    EXPECT_EQ(store->GetInt("coin"), 0);
    store->SetInt("coin", 650);
    store->SetInt("Levels", 1);
    EXPECT_FALSE(store->Save());
    EXPECT_TRUE(store->status().saveUnread);
    return store;
  }

  test::TempDir dir;
  fs::path file = dir / "save.db";
  std::string saved;
};

TEST_F(UnreadSave, IsNotWrittenOverWhileItCannotBeRead) {
  LogCapture log;
  auto store = StartOnFullDisk();
  EXPECT_EQ(test::ReadBytes(file), saved);
  bool loggedError = false;
  for (const LogLine& l : log.lines()) loggedError = loggedError || l.level == LogLevel::Error;
  EXPECT_TRUE(loggedError);
}

TEST_F(UnreadSave, OnceReadableItsValuesWinAndTheSessionsAreKeptBesideIt) {
  auto store = StartOnFullDisk();
  // Space is back: the next save reads the file first.
  EXPECT_TRUE(store->Save()) << store->status().detail;
  EXPECT_TRUE(store->status().ok());
  EXPECT_EQ(store->GetInt("coin"), 9000);
  EXPECT_EQ(store->GetInt("Levels"), 12);
  EXPECT_EQ(store->GetString("whichCar"), "4");
  ASSERT_FALSE(store->keptAside().empty());
  const fs::path session = store->keptAside();
  EXPECT_EQ(session.filename().string().rfind("save.db.session-", 0), 0u) << session;

  store->SetInt("coin", 9100);
  EXPECT_TRUE(store->Save());
  store.reset();
  store = SqliteStore::Open(file);
  EXPECT_EQ(store->GetInt("coin"), 9100);
  EXPECT_EQ(store->GetInt("Levels"), 12);
  auto kept = SqliteStore::Open(session);
  EXPECT_EQ(kept->GetInt("coin"), 650);
  EXPECT_EQ(kept->GetInt("Levels"), 1);
}

TEST_F(UnreadSave, ClosingTheStoreWhileTheSaveIsUnreadWritesNothing) {
  StartOnFullDisk().reset();
  EXPECT_EQ(test::ReadBytes(file), saved);
  auto store = SqliteStore::Open(file);
  EXPECT_EQ(store->GetInt("coin"), 9000);
  EXPECT_TRUE(store->keptAside().empty());
}

}  // namespace
}  // namespace pc
