// The store copies its log back into the database file on a thread of its own: thousands of
// saves in a row never make the main thread sync the database file (what a checkpoint does
// and a commit never does), the log stays within its bound, every save is readable at once
// by another connection, closing the store leaves everything in the database file and no log,
// and a checkpoint that fails is logged and loses nothing.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/core/Log.hpp"
#include "engine/store/SqliteStore.hpp"
#include "tests/engine/store/FaultVfs.hpp"
#include "tests/engine/store/StoreTestFiles.hpp"

namespace pc {
namespace {

namespace fs = std::filesystem;

constexpr int kKeys = 100;  // about what the game keeps

// A save as a mission win makes one: a few writes, then Save. Returns Save's answer.
bool WinAMission(SqliteStore& store, int32_t n) {
  store.SetInt("coin", n * 400);
  store.SetInt("Levels", n);
  store.SetInt("SavedReward", n % 500);
  store.SetFloat("GameVolume", static_cast<float>(n % 100) / 100.f);
  store.SetString("NextClaimTime", fmt::format("2026-12-22 18:{:02}:{:02}", n / 60 % 60, n % 60));
  return store.Save();
}

void FillSave(SqliteStore& store) {
  for (int i = 0; i < kKeys; ++i) store.SetInt(fmt::format("key{}", i), i);
  ASSERT_TRUE(store.Save());
}

// Bytes of a log of `frames` pages of 4 KiB: a 32-byte header, 24 bytes before each page.
std::uintmax_t LogBytes(int frames) {
  return 32 + static_cast<std::uintmax_t>(frames) * (4096 + 24);
}

// True when a line of the level holds the text.
bool Logged(const LogCapture& log, LogLevel level, std::string_view part) {
  return std::any_of(log.lines().begin(), log.lines().end(), [&](const LogLine& l) {
    return l.level == level && l.text.find(part) != std::string::npos;
  });
}

std::uintmax_t SizeOf(const fs::path& file) {
  std::error_code ec;
  const std::uintmax_t n = fs::file_size(file, ec);
  return ec ? 0 : n;
}

struct LoopCase {
  const char* name;
  Checkpoints checkpoints;
  bool mainThreadSyncsTheFile;  // a checkpoint ran inside a Save
};

void PrintTo(const LoopCase& c, std::ostream* os) {
  *os << c.name;
}

class ManySaves : public ::testing::TestWithParam<LoopCase> {};

TEST_P(ManySaves, CheckpointsRunOnTheStoresThreadAndTheLogStaysBounded) {
  const LoopCase c = GetParam();
  constexpr int kSaves = 5000;
  test::TempDir dir;
  const fs::path file = dir / "save.db";
  test::FaultVfs vfs;  // records which thread syncs the database file
  auto store = SqliteStore::Open(file, c.checkpoints);
  ASSERT_TRUE(store->onDisk());
  EXPECT_EQ(store->checkpointsInBackground(), c.checkpoints == Checkpoints::InBackground);
  FillSave(*store);
  vfs.Reset();

  int mostFrames = 0;
  for (int32_t n = 1; n <= kSaves; ++n) {
    ASSERT_TRUE(WinAMission(*store, n)) << store->status().detail;
    mostFrames = std::max(mostFrames, store->logFrames());
    if (n % 1000 == 0) {
      // Another connection reads what was just acknowledged, from the log or the file.
      EXPECT_EQ(test::RawQuery(file, "SELECT value FROM kv WHERE key = CAST('coin' AS BLOB)"),
                fmt::format("{}\n", n * 400));
    }
  }
  EXPECT_EQ(vfs.databaseSyncsHere() > 0, c.mainThreadSyncsTheFile)
      << vfs.databaseSyncsHere() << " syncs of the database file on the main thread";
  if (c.checkpoints == Checkpoints::InBackground) {
    EXPECT_GT(vfs.databaseSyncsElsewhere(), 0) << "no checkpoint ran at all";
    EXPECT_GT(store->checkpointRounds(), 0);
    EXPECT_EQ(store->checkpointFailures(), 0);
    // A save that finds the log past its bound waits for the thread to copy all of it, so the
    // log never holds more than the bound and one save's pages.
    EXPECT_LE(mostFrames, SqliteStore::kLogFramesBound + 8);
    EXPECT_LE(SizeOf(dir / "save.db-wal"), LogBytes(SqliteStore::kLogFramesBound + 8));
  }
  EXPECT_EQ(store->GetInt("coin"), kSaves * 400);
  EXPECT_EQ(store->GetInt("key99"), 99);
  EXPECT_TRUE(store->status().ok());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ManySaves,
    ::testing::Values(LoopCase{"OnTheStoresThread", Checkpoints::InBackground, false},
                      // The old way, for contrast: SQLite's checkpoint inside a commit.
                      LoopCase{"InsideTheSave", Checkpoints::OnSave, true}),
    [](const ::testing::TestParamInfo<LoopCase>& info) { return std::string(info.param.name); });

TEST(StoreClose, JoinsTheCheckpointThreadAndLeavesEverythingInTheDatabaseFile) {
  test::TempDir dir;
  const fs::path file = dir / "save.db";
  {
    auto store = SqliteStore::Open(file);
    FillSave(*store);
    for (int32_t n = 1; n <= 1500; ++n) ASSERT_TRUE(WinAMission(*store, n));
    store->SetInt("coin", 7);  // saved by the close itself
  }
  // SQLite deletes the log once the last connection has copied all of it into the file.
  EXPECT_FALSE(fs::exists(dir / "save.db-wal"));
  // With no log beside it, the database file alone holds every value.
  EXPECT_EQ(test::RawQuery(file, "SELECT value FROM kv WHERE key = CAST('coin' AS BLOB)"), "7\n");
  EXPECT_EQ(test::RawQuery(file, "SELECT value FROM kv WHERE key = CAST('Levels' AS BLOB)"),
            "1500\n");
  EXPECT_EQ(test::RawQuery(file, "SELECT count(*) FROM kv"), fmt::format("{}\n", kKeys + 5));
  EXPECT_EQ(test::RawQuery(file, "PRAGMA integrity_check"), "ok\n");
}

TEST(CheckpointFailure, IsLoggedAndLosesNoSave) {
  test::TempDir dir;
  const fs::path file = dir / "save.db";
  test::FaultVfs vfs;
  LogCapture log;
  auto store = SqliteStore::Open(file);
  FillSave(*store);
  // Every disk operation of the checkpoint thread fails from now on; the saves' own work
  // on this thread goes ahead.
  vfs.Arm(1, test::FaultVfs::Fault::FromThenOn, test::FaultVfs::Error::Io,
          test::FaultVfs::Threads::Others);
  int32_t n = 0;
  // Past the bound a save waits for a round, so the failure is certain to have been seen.
  while (store->logFrames() <= SqliteStore::kLogFramesBound) {
    ASSERT_TRUE(WinAMission(*store, ++n)) << "a failed checkpoint made a save fail";
    ASSERT_LT(n, 20 * SqliteStore::kLogFramesBound) << "the log does not grow";
  }
  ASSERT_TRUE(WinAMission(*store, ++n));
  EXPECT_GT(store->checkpointFailures(), 0);
  EXPECT_GT(vfs.failures(), 0);
  EXPECT_TRUE(Logged(log, LogLevel::Error, "copying the log into")) << "the failure was not logged";
  EXPECT_TRUE(store->status().ok()) << "saving works; only the copying failed";
  EXPECT_EQ(test::RawQuery(file, "SELECT value FROM kv WHERE key = CAST('Levels' AS BLOB)"),
            fmt::format("{}\n", n));

  // The disk works again: the next round copies the whole log and says so.
  vfs.Disarm();
  ASSERT_TRUE(WinAMission(*store, ++n));
  EXPECT_TRUE(Logged(log, LogLevel::Info, "works again"));
  ASSERT_TRUE(WinAMission(*store, ++n));
  EXPECT_LT(store->logFrames(), SqliteStore::kCheckpointFrames) << "the log did not start over";
  store.reset();
  EXPECT_FALSE(fs::exists(dir / "save.db-wal"));
  EXPECT_EQ(test::RawQuery(file, "PRAGMA integrity_check"), "ok\n");
  auto again = SqliteStore::Open(file);
  EXPECT_EQ(again->GetInt("Levels"), n);
  EXPECT_EQ(again->GetInt("coin"), n * 400);
  EXPECT_EQ(again->GetInt("key42"), 42);
}

struct QuietLog {
  QuietLog() { log::SetEchoToStderr(false); }
} quiet;

}  // namespace
}  // namespace pc
