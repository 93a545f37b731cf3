// A save that cannot be used is moved aside untouched and the game starts from defaults.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/store/SaveFile.hpp"
#include "engine/store/SqliteStore.hpp"
#include "tests/engine/store/StoreTestFiles.hpp"

namespace pc {
namespace {

namespace fs = std::filesystem;

// A real save of a few hundred keys, closed cleanly, so truncating it cuts into its pages.
std::string GoodSaveBytes(const fs::path& scratch) {
  {
    // The inner scope closes the store before the bytes are read. Closing saves the pending
    // values, as nothing here calls Save, and copies the log into the database file; read any
    // earlier, the file could lack pages.
    auto store = SqliteStore::Open(scratch);
    // 300 values of 100 bytes are at least 30,000 bytes, more than seven pages of 4096, so the
    // cuts and the zeroed page below hit real content.
    for (int i = 0; i < 300; ++i) store->SetString(fmt::format("key{}", i), std::string(100, 'v'));
  }
  return test::ReadBytes(scratch);
}

struct DamageCase {
  const char* name;
  // Puts the damaged thing at `file`; `scratch` is a free path for building it.
  std::function<void(const fs::path& file, const fs::path& scratch)> make;
};

std::vector<DamageCase> DamageCases() {
  auto sqlite = [](const std::string& sql) {
    // The closure keeps its own copy of the SQL: the argument is a temporary that is gone by the
    // time a test calls make.
    return [sql](const fs::path& file, const fs::path&) { test::RawExec(file, sql); };
  };
  return {
      {"RandomBytes", [](auto& f, auto&) { test::WriteBytes(f, test::RandomBytes(8192, 1)); }},
      {"TextFile", [](auto& f, auto&) { test::WriteBytes(f, "coin=5000\n"); }},
      {"TruncatedInsideHeader",
       [](auto& f, auto& s) { test::WriteBytes(f, GoodSaveBytes(s).substr(0, 50)); }},
      {"TruncatedAfterFirstPage",
       [](auto& f, auto& s) { test::WriteBytes(f, GoodSaveBytes(s).substr(0, 4096 + 100)); }},
      {"TruncatedToHalf",
       [](auto& f, auto& s) {
         const std::string b = GoodSaveBytes(s);
         test::WriteBytes(f, b.substr(0, b.size() / 2));
       }},
      {"PageZeroedInTheMiddle",
       [](auto& f, auto& s) {
         std::string b = GoodSaveBytes(s);
         // The fill below ends at byte 12288, so a shorter save would be overrun. A failed ASSERT
         // only leaves this lambda, with no file written; the test then stops at its check that
         // the snapshot is not empty.
         ASSERT_GT(b.size(), 3u * 4096);
         // Zeroes bytes 8192 to 12287, the third page. The header and the file's length stay as
         // they were, so the damage shows only when the content is examined.
         std::fill(b.begin() + 2 * 4096L, b.begin() + 3 * 4096L, '\0');
         test::WriteBytes(f, b);
       }},
      {"ForeignDatabase", sqlite("CREATE TABLE contacts(name TEXT, phone TEXT);"
                                 "INSERT INTO contacts VALUES ('a', '1');")},
      {"OtherApplicationsId",
       sqlite("PRAGMA application_id = 305419896;"
              "CREATE TABLE kv(key BLOB PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);")},
      {"NewerSchemaVersion",
       sqlite(fmt::format("PRAGMA application_id = {}; PRAGMA user_version = {};"
                          "CREATE TABLE kv(key BLOB PRIMARY KEY NOT NULL, type INTEGER, value);",
                          savefile::kApplicationId, savefile::kSchemaVersion + 1))},
      {"OurIdWithoutTable",
       sqlite(fmt::format("PRAGMA application_id = {}; PRAGMA user_version = {};"
                          "CREATE TABLE other(x);",
                          savefile::kApplicationId, savefile::kSchemaVersion))},
      {"DirectoryInItsPlace",
       [](auto& f, auto&) {
         // The file inside gives the snapshot two entries, save.db and save.db/inside.txt, and
         // both must turn up under the new name.
         fs::create_directory(f);
         test::WriteBytes(f / "inside.txt", "kept");
       }},
      {"WithWalAndShm",
       [](auto& f, auto&) {
         test::WriteBytes(f, test::RandomBytes(4096, 2));
         // Both side files have to move along: a log left behind would sit beside a new database
         // it does not belong to.
         test::WriteBytes(fs::path(f.string() + "-wal"), test::RandomBytes(1000, 3));
         test::WriteBytes(fs::path(f.string() + "-shm"), test::RandomBytes(32768, 4));
       }},
      {"LeftoverWalWithoutDatabase",
       [](auto& f, auto&) {
         test::WriteBytes(fs::path(f.string() + "-wal"), test::RandomBytes(1000, 5));
       }},
  };
}

void PrintTo(const DamageCase& c, std::ostream* os) {
  *os << c.name;
}

// Everything in dir, as relative name -> bytes ("<dir>" for directories).
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    out[fs::relative(e.path(), dir).string()] =
        e.is_directory() ? std::string("<dir>") : test::ReadBytes(e.path());
  }
  return out;
}

// The good save is built in a directory of its own, so it never appears in a snapshot of dir. dir
// is declared before file, whose initializer uses it.
class DamagedSave : public ::testing::TestWithParam<DamageCase> {
 protected:
  test::TempDir dir;
  test::TempDir scratch;
  fs::path file = dir / "save.db";
};

TEST_P(DamagedSave, IsMovedAsideUnchangedAndTheStoreStartsFromDefaults) {
  GetParam().make(file, scratch / "good.db");
  const auto before = Snapshot(dir.path());
  ASSERT_FALSE(before.empty());

  LogCapture log;
  auto store = SqliteStore::Open(file);
  ASSERT_TRUE(store->onDisk());
  const fs::path moved = store->movedAside();
  ASSERT_FALSE(moved.empty());
  EXPECT_EQ(moved.parent_path(), dir.path());
  EXPECT_EQ(moved.filename().string().rfind("save.db.damaged-", 0), 0u) << moved;
  EXPECT_EQ(store->GetInt("key1", -1), -1);

  // Every entry that was there is now under the new name, byte for byte.
  const auto after = Snapshot(dir.path());
  for (const auto& [name, bytes] : before) {
    std::string renamed = name;
    // Swaps only the leading save.db, so save.db-wal becomes the new name plus -wal and
    // save.db/inside.txt keeps its tail. This relies on every case naming its entries from
    // save.db.
    renamed.replace(0, std::string("save.db").size(), moved.filename().string());
    auto it = after.find(renamed);
    ASSERT_NE(it, after.end()) << name << " was not moved to " << renamed;
    EXPECT_TRUE(it->second == bytes) << renamed << " differs from the original " << name;
  }

  bool named = false;
  for (const LogLine& l : log.lines()) {
    named |= l.level == LogLevel::Error && l.text.find(file.string()) != std::string::npos &&
             l.text.find(moved.string()) != std::string::npos;
  }
  EXPECT_TRUE(named) << "no error line names both paths";

  // The new save works.
  store->SetInt("coin", 42);
  EXPECT_TRUE(store->Save());
  // Closes the first store before the second opens; the assignment alone would open the new one
  // while the old still held the file.
  store.reset();
  store = SqliteStore::Open(file);
  EXPECT_TRUE(store->movedAside().empty());
  EXPECT_EQ(store->GetInt("coin"), 42);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedSave, ::testing::ValuesIn(DamageCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DamagedSaveNames, SecondDamagedFileNeverReplacesTheFirst) {
  test::TempDir dir;
  const fs::path file = dir / "save.db";
  test::WriteBytes(file, "first");
  const fs::path first = SqliteStore::Open(file)->movedAside();
  // The first Open left a fresh save under this name. It goes, with its -wal and -shm, so that the
  // second damaged file starts alone; fs::remove just returns false for a file that is absent.
  fs::remove(file);
  for (const char* s : {"-wal", "-shm"}) fs::remove(fs::path(file.string() + s));
  test::WriteBytes(file, "second");
  const fs::path second = SqliteStore::Open(file)->movedAside();
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_NE(first, second);
  EXPECT_EQ(test::ReadBytes(first), "first");
  EXPECT_EQ(test::ReadBytes(second), "second");
}

}  // namespace
}  // namespace pc
