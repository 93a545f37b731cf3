// Saves that the file system refuses: the values stay in memory, nothing is reported as
// saved that is not, and the next Save tries again.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "engine/core/Log.hpp"
#include "engine/store/SqliteStore.hpp"
#include "tests/engine/store/StoreTestFiles.hpp"

namespace pc {
namespace {

namespace fs = std::filesystem;

bool LoggedErrorNaming(const LogCapture& log, const fs::path& file) {
  for (const LogLine& l : log.lines()) {
    if (l.level == LogLevel::Error && l.text.find(file.string()) != std::string::npos) return true;
  }
  return false;
}

// Works in a subdirectory whose mode the tests change. Root may ignore mode bits, so the fixture
// drops that right and skips the test where it cannot, since the refused writes would otherwise
// succeed.
class PermissionDenied : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(data);
    if (!noOverride.ok()) GTEST_SKIP() << "cannot drop the permission-override capabilities";
  }
  // 0555 still allows listing and opening files but no creating, renaming or deleting of entries,
  // which a new log, a journal or a move aside needs.
  void MakeReadOnly(bool readOnly) { ASSERT_EQ(chmod(data.c_str(), readOnly ? 0555 : 0755), 0); }

  test::TempDir dir;
  fs::path data = dir / "data";
  fs::path file = data / "save.db";
  test::ScopedNoPermissionOverride noOverride;  // Lives shorter than dir, which cleans up.
};

TEST_F(PermissionDenied,
       NewStoreInReadOnlyDirectoryRunsInMemoryAndSavesOnceTheDirectoryIsWritable) {
  MakeReadOnly(true);
  LogCapture log;
  auto store = SqliteStore::Open(file);
  EXPECT_FALSE(store->onDisk());
  EXPECT_TRUE(LoggedErrorNaming(log, file));
  store->SetInt("coin", 500);
  store->SetString("tutorialTextKeyName", "Kaya");
  // Drops the line logged by Open, so the next check passes only if Save logs an error of its own.
  log.Clear();
  EXPECT_FALSE(store->Save());
  EXPECT_TRUE(LoggedErrorNaming(log, file));
  EXPECT_EQ(store->GetInt("coin"), 500);
  EXPECT_FALSE(fs::exists(file));

  MakeReadOnly(false);
  // The same store object is used, not a reopened one: Save itself has to create the file and
  // write the values held in memory.
  EXPECT_TRUE(store->Save());
  EXPECT_TRUE(store->onDisk());
  store.reset();
  store = SqliteStore::Open(file);
  EXPECT_EQ(store->GetInt("coin"), 500);
  EXPECT_EQ(store->GetString("tutorialTextKeyName"), "Kaya");
}

TEST_F(PermissionDenied,
       ExistingSaveInReadOnlyDirectoryIsReadAndChangesWaitForTheDirectoryToBeWritable) {
  {
    auto store = SqliteStore::Open(file);
    store->SetInt("Levels", 7);
    store->SetInt("coin", 100);
  }
  MakeReadOnly(true);
  LogCapture log;
  auto store = SqliteStore::Open(file);
  EXPECT_TRUE(store->movedAside().empty());
  EXPECT_EQ(store->GetInt("Levels"), 7);
  store->SetInt("coin", 250);
  // A pending delete has to survive the failed Save just as a changed value does; if it were
  // forgotten, Levels would come back as 7 after the reopen.
  store->DeleteKey("Levels");
  EXPECT_FALSE(store->Save());
  EXPECT_EQ(store->GetInt("coin"), 250);

  MakeReadOnly(false);
  EXPECT_TRUE(store->Save());
  store.reset();
  store = SqliteStore::Open(file);
  EXPECT_EQ(store->GetInt("coin"), 250);
  EXPECT_FALSE(store->HasKey("Levels"));
}

TEST_F(PermissionDenied, DamagedFileInReadOnlyDirectoryIsLeftUntouched) {
  const std::string garbage = test::RandomBytes(5000, 11);
  test::WriteBytes(file, garbage);
  MakeReadOnly(true);
  LogCapture log;
  auto store = SqliteStore::Open(file);
  EXPECT_FALSE(store->onDisk());
  EXPECT_TRUE(store->movedAside().empty());
  EXPECT_TRUE(LoggedErrorNaming(log, file));
  store->SetInt("coin", 9);
  EXPECT_FALSE(store->Save());
  EXPECT_EQ(test::ReadBytes(file), garbage);
  // No journal, log or renamed copy may have appeared beside the file.
  EXPECT_EQ(test::ListDirectory(data), "save.db\n");

  MakeReadOnly(false);
  // The move that Open could not make happens here, so movedAside is set only after this Save.
  EXPECT_TRUE(store->Save());
  ASSERT_FALSE(store->movedAside().empty());
  EXPECT_EQ(test::ReadBytes(store->movedAside()), garbage);
  store.reset();
  EXPECT_EQ(SqliteStore::Open(file)->GetInt("coin"), 9);
}

TEST_F(PermissionDenied, UnreadableFileIsMovedAsideUnchanged) {
  const std::string bytes = test::RandomBytes(3000, 12);
  test::WriteBytes(file, bytes);
  // Renaming needs write permission on the directory, not on the file, so a file that cannot be
  // read can still be moved. It keeps mode 0, which is why the test changes the mode before
  // reading it back.
  ASSERT_EQ(chmod(file.c_str(), 0), 0);
  auto store = SqliteStore::Open(file);
  EXPECT_TRUE(store->onDisk());
  ASSERT_FALSE(store->movedAside().empty());
  ASSERT_EQ(chmod(store->movedAside().c_str(), 0600), 0);
  EXPECT_EQ(test::ReadBytes(store->movedAside()), bytes);
}

TEST(FullDisk, FailedSaveKeepsTheOldSaveAndTheNewValuesAndRetries) {
  test::TempDir dir;
  const fs::path file = dir / "save.db";
  auto store = SqliteStore::Open(file);
  store->SetString("NextClaimTime", "old");
  store->SetInt("coin", 1);
  ASSERT_TRUE(store->Save());

  const std::string big(std::size_t{256} * 1024,
                        'x');  // Needs new pages, so new writes to the files.
  store->SetString("NextClaimTime", big);
  store->SetInt("coin", 2);
  {
    test::ScopedFileSizeLimit full(1024);
    ASSERT_TRUE(full.ok());
    LogCapture log;
    EXPECT_FALSE(store->Save());
    EXPECT_TRUE(LoggedErrorNaming(log, file));
  }
  EXPECT_EQ(store->GetString("NextClaimTime"), big);
  EXPECT_EQ(store->GetInt("coin"), 2);
  {
    // The file still holds the last good save, whole.
    auto other = SqliteStore::Open(file);
    // The first store is still open with its unsaved values in memory, so this one sees only what
    // reached the disk.
    EXPECT_EQ(other->GetString("NextClaimTime"), "old");
    EXPECT_EQ(other->GetInt("coin"), 1);
  }
  // No value is set again: the failed Save must have left both pending, or this one could report
  // success without writing them.
  EXPECT_TRUE(store->Save());
  store.reset();
  store = SqliteStore::Open(file);
  EXPECT_EQ(store->GetString("NextClaimTime"), big);
  EXPECT_EQ(store->GetInt("coin"), 2);
}

}  // namespace
}  // namespace pc
