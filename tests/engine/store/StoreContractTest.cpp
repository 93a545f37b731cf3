// Behaviour every PersistentStore shares, run against the test double and the SQLite store.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/core/Log.hpp"
#include "engine/store/PersistentStore.hpp"
#include "engine/store/SqliteStore.hpp"
#include "tests/engine/store/StoreTestFiles.hpp"

namespace pc {
namespace {

// A factory needs only a default constructor and a Make() that returns a ready, empty store.
struct MemoryFactory {
  std::unique_ptr<PersistentStore> Make() { return std::make_unique<MemoryStore>(); }
};

// Owns the directory its store lives in, so it has to outlive that store.
struct SqliteFactory {
  test::TempDir dir;
  std::unique_ptr<PersistentStore> Make() { return SqliteStore::Open(dir / "save.db"); }
};

template <class Factory>
class StoreContract : public ::testing::Test {
 protected:
  // Declared before store for two reasons: the initialiser below calls it, and members are
  // destroyed in reverse order, so the SQLite store closes its file before the directory is
  // deleted.
  Factory factory;
  std::unique_ptr<PersistentStore> store = factory.Make();
};

using Stores = ::testing::Types<MemoryFactory, SqliteFactory>;
// Puts readable names in the test output in place of the type's index. Every type other than
// MemoryFactory gets the second name, so another entry in Stores needs its own branch here.
class StoreNames {
 public:
  template <class T>
  static std::string GetName(int) {
    return std::is_same_v<T, MemoryFactory> ? "MemoryStore" : "SqliteStore";
  }
};
TYPED_TEST_SUITE(StoreContract, Stores, StoreNames);

TYPED_TEST(StoreContract, AbsentKeyReadsTheCallersDefault) {
  // The fixture is a template, so its members are found only through this->; the reference keeps
  // the rest of the body free of it.
  PersistentStore& s = *this->store;
  EXPECT_FALSE(s.HasKey("Levels"));
  EXPECT_EQ(s.GetInt("Levels"), 0);
  EXPECT_EQ(s.GetInt("Levels", 7), 7);
  EXPECT_EQ(s.GetFloat("GameVolume"), 0.f);
  EXPECT_EQ(s.GetFloat("GameVolume", 1.f), 1.f);
  EXPECT_EQ(s.GetString("tutorialTextKeyName"), "");
  EXPECT_EQ(s.GetString("tutorialTextKeyName", "Officer"), "Officer");
}

TYPED_TEST(StoreContract, WriteIsVisibleToTheNextRead) {
  PersistentStore& s = *this->store;
  s.SetInt("coin", 1250);
  s.SetFloat("GameVolume", 0.35f);
  s.SetString("tutorialTextKeyName", "Kaya");
  EXPECT_TRUE(s.HasKey("coin"));
  EXPECT_EQ(s.GetInt("coin"), 1250);
  // Compared exactly, which holds only if the float is kept as it was given; the default 1.f would
  // reveal a failed read.
  EXPECT_EQ(s.GetFloat("GameVolume", 1.f), 0.35f);
  EXPECT_EQ(s.GetString("tutorialTextKeyName"), "Kaya");
  s.SetInt("coin", s.GetInt("coin") - 1000);
  EXPECT_EQ(s.GetInt("coin"), 250);
}

// A read never converts between types, not even from int to float. The defaults differ from the
// stored values and from zero, so neither a conversion nor a zeroed result can pass for them.
TYPED_TEST(StoreContract, ReadOfAnotherTypeGivesTheDefault) {
  PersistentStore& s = *this->store;
  s.SetInt("i", 5);
  s.SetFloat("f", 2.5f);
  s.SetString("t", "12");
  EXPECT_EQ(s.GetFloat("i", -1.f), -1.f);
  EXPECT_EQ(s.GetString("i", "def"), "def");
  EXPECT_EQ(s.GetInt("f", -1), -1);
  EXPECT_EQ(s.GetString("f", "def"), "def");
  EXPECT_EQ(s.GetInt("t", -1), -1);  // Text that looks like a number is still text.
  EXPECT_EQ(s.GetFloat("t", -1.f), -1.f);
  // The mismatched reads above must leave the entries in place.
  EXPECT_TRUE(s.HasKey("i") && s.HasKey("f") && s.HasKey("t"));
}

TYPED_TEST(StoreContract, WritingAnotherTypeReplacesValueAndTypeSilently) {
  PersistentStore& s = *this->store;
  // Changing a key's type is ordinary use, so neither write nor the mismatched reads after them
  // may log a line.
  LogCapture log;
  s.SetInt("k", 3);
  s.SetString("k", "three");
  EXPECT_EQ(s.GetString("k"), "three");
  EXPECT_EQ(s.GetInt("k", -1), -1);
  s.SetFloat("k", 3.f);
  EXPECT_EQ(s.GetFloat("k"), 3.f);
  EXPECT_EQ(s.GetString("k", "none"), "none");
  EXPECT_TRUE(log.lines().empty());
}

// Each spelling gets its own number, so folding case or trimming the trailing space would
// overwrite one of them and fail a read.
TYPED_TEST(StoreContract, KeysAreCaseSensitiveAndExact) {
  PersistentStore& s = *this->store;
  s.SetInt("coin", 1);
  s.SetInt("Coins", 2);
  s.SetInt("COIN", 3);
  s.SetInt("coin ", 4);
  EXPECT_EQ(s.GetInt("coin"), 1);
  EXPECT_EQ(s.GetInt("Coins"), 2);
  EXPECT_EQ(s.GetInt("COIN"), 3);
  EXPECT_EQ(s.GetInt("coin "), 4);
  EXPECT_FALSE(s.HasKey("Coin"));
}

TYPED_TEST(StoreContract, DeletedKeyIsAbsentAndDeletingAnAbsentKeyIsHarmless) {
  PersistentStore& s = *this->store;
  s.SetInt("SavedReward", 900);
  s.DeleteKey("SavedReward");
  EXPECT_FALSE(s.HasKey("SavedReward"));
  EXPECT_EQ(s.GetInt("SavedReward", -1), -1);
  // SavedReward was written and deleted with no save between, so a file never held it. The Save at
  // the end must cope with such a delete as well as with a key that was never written.
  s.DeleteKey("SavedReward");
  s.DeleteKey("neverWritten");
  EXPECT_FALSE(s.HasKey("neverWritten"));
  // Deleting then reading as in the wrap of the numbered missions: absent + 1 == 1.
  s.SetInt("Levels", s.GetInt("Levels") + 1);
  EXPECT_EQ(s.GetInt("Levels"), 1);
  EXPECT_TRUE(s.Save());
}

// Covers reads from the live store only; nothing is saved or reopened here.
TYPED_TEST(StoreContract, ExtremeNumbersAreKeptExactly) {
  PersistentStore& s = *this->store;
  s.SetInt("min", std::numeric_limits<int32_t>::min());
  s.SetInt("max", std::numeric_limits<int32_t>::max());
  s.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  s.SetFloat("negzero", -0.f);
  EXPECT_EQ(s.GetInt("min"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(s.GetInt("max"), std::numeric_limits<int32_t>::max());
  EXPECT_TRUE(std::isnan(s.GetFloat("nan")));
  // An equality check would also accept +0, so the sign is tested by itself.
  EXPECT_TRUE(std::signbit(s.GetFloat("negzero")));
}

// Covers a save on a new store, one with a change, and one straight after it with nothing left to
// write.
TYPED_TEST(StoreContract, SaveWithNothingChangedSucceeds) {
  EXPECT_TRUE(this->store->Save());
  this->store->SetInt("x", 1);
  EXPECT_TRUE(this->store->Save());
  EXPECT_TRUE(this->store->Save());
}

TEST(MemoryStore, RecordsSavesAndUnsavedChanges) {
  MemoryStore s;
  EXPECT_FALSE(s.HasUnsavedChanges());
  s.SetInt("coin", 10);
  EXPECT_TRUE(s.HasUnsavedChanges());
  EXPECT_TRUE(s.Save());
  EXPECT_FALSE(s.HasUnsavedChanges());
  s.DeleteKey("never");  // Nothing was there, so nothing changed.
  EXPECT_FALSE(s.HasUnsavedChanges());
  // A failed save must keep the changes marked as unsaved, so that a later one can still write
  // them.
  s.SetSavesFail(true);
  s.DeleteKey("coin");
  EXPECT_FALSE(s.Save());
  EXPECT_TRUE(s.HasUnsavedChanges());
  // Attempts are counted, not successes: one save that worked and one that failed.
  EXPECT_EQ(s.saveCount(), 2);
}

}  // namespace
}  // namespace pc
