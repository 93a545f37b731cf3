/*
 * Checks the coin balance, the mission counter and the kept reward through the values left in the
 * store. Plain arithmetic runs on a memory store; the restart test uses a real SQLite file, closed
 * and reopened between steps. A mission's reward is drawn and kept first, and booking the win then
 * pays it, raises the counter and removes the kept value.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Random.hpp"
#include "engine/store/PersistentStore.hpp"
#include "engine/store/SqliteStore.hpp"
#include "game/core/Economy.hpp"
#include "game/core/Keys.hpp"
#include "tests/support/TempRoot.hpp"

namespace pc {
namespace {

// Declare it before any store in a test: locals are destroyed in reverse order, so the file is
// closed before its directory is removed.
struct TempDir {
  std::filesystem::path path =
      pc::test::TempRoot() /
      ("pc-economy-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
       ::testing::UnitTest::GetInstance()->current_test_info()->name());
  TempDir() {
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempDir() { std::filesystem::remove_all(path); }
};

TEST(EconomyTest, CoinChangesAreWrittenAtOnce) {
  MemoryStore s;
  EXPECT_EQ(AddCoins(s, 500, false), 500) << "absent counts as 0";
  EXPECT_EQ(s.GetInt(keys::kCoin), 500);
  EXPECT_EQ(AddCoins(s, -120, false), 380);
  EXPECT_FALSE(SpendCoins(s, 381, false));
  EXPECT_EQ(s.GetInt(keys::kCoin), 380) << "a purchase above the balance changes nothing";
  EXPECT_TRUE(SpendCoins(s, 380, false));
  EXPECT_EQ(s.GetInt(keys::kCoin), 0);
}

TEST(EconomyTest, BalanceSaturatesInsteadOfWrapping) {
  MemoryStore s;
  s.SetInt(keys::kCoin, 2147483000);
  // The true sum is 2147488000, above the 32-bit maximum of 2147483647; wrapped, it would turn a
  // rich player's balance negative.
  EXPECT_EQ(AddCoins(s, 5000, false), 2147483647);
}

TEST(EconomyTest, RewardIsDrawnOnceAndKeptAcrossRestartsUntilTheWin) {
  TempDir dir;
  const auto file = dir.path / "save.db";
  int32_t first;
  {
    auto s = SqliteStore::Open(file);
    Random r(1);
    EXPECT_EQ(EnsureLevelCounter(*s, keys::kLevels), 1);
    first = DrawAndKeepReward(*s, keys::kSavedReward, {400, 500}, r);
    EXPECT_GE(first, 400);
    EXPECT_LE(first, 500);
  }
  {
    auto s = SqliteStore::Open(file);  // the app was restarted
    // A different seed from the first run's, so an equal result points to the kept value and not
    // to a repeated draw.
    Random other(99);
    EXPECT_EQ(DrawAndKeepReward(*s, keys::kSavedReward, {400, 500}, other), first);
    BookMissionWin(*s, keys::kLevels, keys::kSavedReward, first);
  }
  auto s = SqliteStore::Open(file);
  EXPECT_EQ(s->GetInt(keys::kLevels), 2);
  EXPECT_EQ(s->GetInt(keys::kCoin), first);
  // With the key gone, the next mission draws a reward of its own.
  EXPECT_FALSE(s->HasKey(keys::kSavedReward));
}

TEST(EconomyTest, RewardDrawReachesBothEnds) {
  MemoryStore s;
  Random r(7);
  bool sawMin = false, sawMax = false;
  for (int i = 0; i < 2000; ++i) {
    // Otherwise each pass would return the first draw again. The range holds 201 values, so 2000
    // draws leave ample room to hit both ends, and the fixed seed makes the outcome repeatable.
    s.DeleteKey(keys::kSavedReward);
    const int32_t v = DrawAndKeepReward(s, keys::kSavedReward, {600, 800}, r);
    ASSERT_GE(v, 600);
    ASSERT_LE(v, 800);
    sawMin |= v == 600;
    sawMax |= v == 800;
  }
  EXPECT_TRUE(sawMin);
  EXPECT_TRUE(sawMax);
}

TEST(EconomyTest, WinAfterTheCounterWasDeletedStartsOverAtOne) {
  MemoryStore s;
  s.SetInt(keys::kLevels, 24);
  s.DeleteKey(keys::kLevels);  // what starting mission 24 does
  // The missing counter counts as 0 and the win adds one, which gives 1 and not 25.
  BookMissionWin(s, keys::kLevels, keys::kSavedReward, 446);
  EXPECT_EQ(s.GetInt(keys::kLevels), 1);
}

}  // namespace
}  // namespace pc
