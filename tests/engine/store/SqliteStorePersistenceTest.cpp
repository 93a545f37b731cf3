// What a real save file keeps across close and reopen.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/store/SaveFile.hpp"
#include "engine/store/SqliteStore.hpp"
#include "tests/engine/store/StoreTestFiles.hpp"

namespace pc {
namespace {

// GoogleTest builds a new fixture object for each test, so every test starts in an empty directory
// with no save file. A store held in a local variable of the test body is destroyed before the
// fixture, and so has closed its file by the time the directory is removed.
class SqliteStorePersistence : public ::testing::Test {
 protected:
  // Resets the caller's pointer before opening, so the old store has done its closing save and let
  // go of the file first. A plain assignment from Open would run the two the other way round and
  // load the file while the old store still held unsaved changes. The caller's pointer is null
  // after the call until the result is assigned to it.
  std::unique_ptr<SqliteStore> Reopen(std::unique_ptr<SqliteStore>& store) {
    store.reset();
    return SqliteStore::Open(file);
  }
  test::TempDir dir;
  // Must stay below dir, because members are initialised in declaration order and this one is
  // built from it.
  std::filesystem::path file = dir / "save.db";
};

TEST_F(SqliteStorePersistence, SavedValuesSurviveCloseAndReopen) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  // These are the values that a detour through decimal text, a flush of tiny numbers to zero or a
  // range check would alter. A double holds each of them exactly, so a float stored as an SQLite
  // real can come back bit for bit.
  const std::vector<float> floats = {0.1f,
                                     1.f,
                                     -0.f,
                                     kInf,
                                     -kInf,
                                     std::numeric_limits<float>::denorm_min(),
                                     std::numeric_limits<float>::max(),
                                     std::numeric_limits<float>::lowest()};
  {
    auto store = SqliteStore::Open(file);
    ASSERT_TRUE(store->onDisk());
    EXPECT_TRUE(store->movedAside().empty());
    store->SetInt("coin", 123456);
    store->SetInt("min", std::numeric_limits<int32_t>::min());
    store->SetInt("max", std::numeric_limits<int32_t>::max());
    for (std::size_t i = 0; i < floats.size(); ++i)
      store->SetFloat(fmt::format("f{}", i), floats[i]);
    // Kept out of the list because NaN is unequal to itself and EXPECT_EQ would fail on it. It is
    // also a special case on disk: SQLite turns a NaN bound as a double into NULL.
    store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store->SetString("NextClaimTime", "2026-12-22 18:39:49");
    store->SetString("empty", "");
    EXPECT_TRUE(store->Save());
  }
  auto store = SqliteStore::Open(file);
  EXPECT_TRUE(store->movedAside().empty());
  EXPECT_EQ(store->GetInt("coin"), 123456);
  EXPECT_EQ(store->GetInt("min"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(store->GetInt("max"), std::numeric_limits<int32_t>::max());
  for (std::size_t i = 0; i < floats.size(); ++i) {
    // The default 42 is not in the list, so a missing key or one stored with another type shows up
    // as a mismatch.
    const float got = store->GetFloat(fmt::format("f{}", i), 42.f);
    EXPECT_EQ(got, floats[i]) << i;
    // 0.f == -0.f is true, so the comparison above would accept a lost minus sign.
    EXPECT_EQ(std::signbit(got), std::signbit(floats[i])) << i;
  }
  EXPECT_TRUE(std::isnan(store->GetFloat("nan")));
  EXPECT_EQ(store->GetString("NextClaimTime"), "2026-12-22 18:39:49");
  EXPECT_TRUE(store->HasKey("empty"));
  // An empty text is a value of its own: the default "absent" would come back if it had been
  // dropped or stored as nothing.
  EXPECT_EQ(store->GetString("empty", "absent"), "");
}

TEST_F(SqliteStorePersistence, OrderlyCloseSavesUnsavedChanges) {
  {
    auto store = SqliteStore::Open(file);
    // Leaving the scope destroys the store, and that is what has to write this value.
    store->SetInt("StartGO", 2);  // Written without a save of its own.
  }
  EXPECT_EQ(SqliteStore::Open(file)->GetInt("StartGO"), 2);
}

TEST_F(SqliteStorePersistence, DeletesAndTypeChangesSurviveReopen) {
  auto store = SqliteStore::Open(file);
  store->SetInt("SavedReward", 900);
  store->SetInt("Levels", 24);
  store->SetInt("k", 1);
  ASSERT_TRUE(store->Save());
  // SavedReward and Levels are already in the file here, so both deletes have to reach it. For
  // Levels the later write must win: a save that applied deletes after writes would lose the 1.
  store->DeleteKey("SavedReward");
  store->DeleteKey("Levels");
  store->SetInt("Levels", 1);  // Deleted, then written again before the save.
  store->SetString("k", "now text");
  ASSERT_TRUE(store->Save());

  store = Reopen(store);
  EXPECT_FALSE(store->HasKey("SavedReward"));
  EXPECT_EQ(store->GetInt("Levels"), 1);
  EXPECT_EQ(store->GetString("k"), "now text");
  EXPECT_EQ(store->GetInt("k", -1), -1);
  // Levels and k are left. A surviving SavedReward row, or a second row for k under its old type,
  // would make the count 3.
  EXPECT_EQ(test::RawQuery(file, "SELECT count(*) FROM kv"), "2\n");
}

// Keys and texts that break naive SQL building, format strings, C strings or UTF-8 handling.
std::vector<std::string> HostileTexts() {
  // Texts containing a NUL are given with their length, since construction from a plain literal
  // stops at the first NUL: "nul\0inside" is 3 + 1 + 6 = 10 bytes. The entries must differ from
  // each other, because they also serve as keys and a duplicate would overwrite the earlier one's
  // index.
  return {
      "",
      "'",
      "\"",
      "it's \"quoted\"",
      "'; DROP TABLE kv; --",
      "Robert'); DELETE FROM kv WHERE ('1'='1",
      "?1 ?2 :key @value $type",
      "%s %n %d %x {} {0} {:>10} %%",
      std::string("nul\0inside", 10),
      std::string("\0", 1),
      "\xff\xfe\xfd",                    // Never valid UTF-8.
      "\xc3\x28 \xe2\x82 \xf0\x9f\x98",  // Broken and cut-off sequences.
      "\xed\xa0\x80",                    // An encoded surrogate.
      "B\xc3\x96L\xc3\x9cM \xc4\xb1\xc4\x9f\xc3\xbc\xc5\x9f\xc3\xb6\xc3\xa7 \xf0\x9f\x9a\x93",
      "line\nbreak\ttab\r\n",
      "  padded  ",
      std::string(10000, 'k'),
      test::RandomBytes(10000, 7),
  };
}

TEST_F(SqliteStorePersistence, HostileKeysAndTextsRoundTripUnchanged) {
  const std::vector<std::string> texts = HostileTexts();
  auto store = SqliteStore::Open(file);
  // Would be gone after the reopen if one of the texts were run as SQL and emptied or dropped the
  // table.
  store->SetInt("sentinel", 77);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    store->SetString(fmt::format("value{}", i), texts[i]);
    // The index as value shows which key was read, so two keys folded into one are noticed.
    store->SetInt(texts[i], static_cast<int32_t>(i));
  }
  ASSERT_TRUE(store->Save());
  store = Reopen(store);
  EXPECT_EQ(store->GetInt("sentinel"), 77);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(fmt::format("case {} ({} bytes)", i, texts[i].size()));
    EXPECT_EQ(store->GetString(fmt::format("value{}", i), "absent"), texts[i]);
    EXPECT_EQ(store->GetInt(texts[i], -1), static_cast<int32_t>(i));
  }
  // Keys that differ only after a NUL are different keys.
  EXPECT_FALSE(store->HasKey("nul"));
  // 18 texts, each used once as a value and once as a key, plus the sentinel: 2 * 18 + 1 = 37
  // rows.
  EXPECT_EQ(test::RawQuery(file, "SELECT count(*) FROM kv"),
            fmt::format("{}\n", 2 * texts.size() + 1));
}

TEST_F(SqliteStorePersistence, FileIsMarkedAsOursAndStoresTextAsBytes) {
  {
    auto store = SqliteStore::Open(file);
    store->SetInt("i", 1);
    store->SetFloat("f", 0.5f);
    store->SetString("t", "x");
  }
  EXPECT_EQ(test::RawQuery(file, "PRAGMA application_id"),
            fmt::format("{}\n", savefile::kApplicationId));
  EXPECT_EQ(test::RawQuery(file, "PRAGMA user_version"),
            fmt::format("{}\n", savefile::kSchemaVersion));
  // WAL mode is recorded in the database file itself, so this separate connection reports it too.
  EXPECT_EQ(test::RawQuery(file, "PRAGMA journal_mode"), "wal\n");
  EXPECT_EQ(
      test::RawQuery(file, "SELECT key, type, typeof(key), typeof(value) FROM kv ORDER BY key"),
      "f|2|blob|real\ni|1|blob|integer\nt|3|blob|blob\n");
}

// The raw update needs its CAST because keys are stored as blobs and SQLite never treats a text as
// equal to a blob; without it no row would match and "a" would stay 1.
TEST_F(SqliteStorePersistence, SaveWritesOnlyTheKeysThatChanged) {
  auto store = SqliteStore::Open(file);
  store->SetInt("a", 1);
  store->SetInt("b", 1);
  ASSERT_TRUE(store->Save());
  // Another writer changes "a" behind the store's back; a save that rewrote every key
  // would put the cached 1 back.
  test::RawExec(file, "UPDATE kv SET value = 99 WHERE key = CAST('a' AS BLOB)");
  store->SetInt("b", 2);
  ASSERT_TRUE(store->Save());
  // The open store still holds its own 1 for "a", so only a fresh load shows what the file has.
  store = Reopen(store);
  EXPECT_EQ(store->GetInt("a"), 99);
  EXPECT_EQ(store->GetInt("b"), 2);
}

TEST_F(SqliteStorePersistence, EntriesThatDoNotFitTheSchemaAreSkippedWithAWarning) {
  {
    auto store = SqliteStore::Open(file);
    store->SetInt("good", 5);
  }
  // One row for each way to misfit: an integer of 2^32, which cut to 32 bits would read as 0; text
  // under the integer type; a blob under the float type; an integer under the text type; and a
  // type number that is not in use.
  test::RawExec(file,
                "INSERT INTO kv VALUES (CAST('big' AS BLOB), 1, 4294967296);"
                "INSERT INTO kv VALUES (CAST('textInt' AS BLOB), 1, 'seven');"
                "INSERT INTO kv VALUES (CAST('blobFloat' AS BLOB), 2, x'00');"
                "INSERT INTO kv VALUES (CAST('intText' AS BLOB), 3, 12);"
                "INSERT INTO kv VALUES (CAST('unknownType' AS BLOB), 9, 1);");
  // Has to exist before Open, since the rows are checked, and the warnings logged, while the file
  // is loaded.
  LogCapture log;
  auto store = SqliteStore::Open(file);
  EXPECT_TRUE(store->movedAside().empty());
  EXPECT_EQ(store->GetInt("good"), 5);
  for (const char* key : {"big", "textInt", "blobFloat", "intText", "unknownType"}) {
    EXPECT_FALSE(store->HasKey(key)) << key;
  }
  std::size_t warnings = 0;
  // The comparison adds 1 for a warning and 0 for other levels; one warning per bad row gives 5.
  for (const LogLine& l : log.lines()) warnings += l.level == LogLevel::Warning;
  EXPECT_EQ(warnings, 5u);
  // Writing such a key replaces the bad entry.
  store->SetInt("big", 3);
  store = Reopen(store);
  EXPECT_EQ(store->GetInt("big"), 3);
}

TEST_F(SqliteStorePersistence, OpenCreatesMissingDirectories) {
  // SQLite creates a missing file but not its parent directories, so Open has to make all three
  // levels first.
  const auto nested = dir / "a" / "b" / "patrolcity" / "save.db";
  {
    auto store = SqliteStore::Open(nested);
    store->SetInt("x", 1);
    EXPECT_TRUE(store->Save());
  }
  EXPECT_EQ(SqliteStore::Open(nested)->GetInt("x"), 1);
}

TEST_F(SqliteStorePersistence, EmptyFileIsTakenAsANewSave) {
  // To SQLite a file of zero bytes is a valid empty database, so it must not be moved aside as
  // damaged.
  test::WriteBytes(file, "");
  auto store = SqliteStore::Open(file);
  EXPECT_TRUE(store->onDisk());
  EXPECT_TRUE(store->movedAside().empty());
  store->SetInt("x", 4);
  store = Reopen(store);
  EXPECT_EQ(store->GetInt("x"), 4);
}

}  // namespace
}  // namespace pc
