#include "game/core/Economy.hpp"

#include <limits>

#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Random.hpp"
#include "engine/store/PersistentStore.hpp"
#include "game/core/Keys.hpp"

namespace pc {

namespace {
// Balances stay inside 32 bits: an overflow would turn a fortune into a debt.
int32_t Saturating(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}
}  // namespace

RewardRange RewardFor(const RewardRule& rule, int32_t level) {
  if (level >= rule.growUntil) return rule.cap;
  // float(level) - 1 rather than level - 1: no overflow for the lowest integers, and
  // exact for every level that is not clamped anyway.
  const float t =
      Clamp01((static_cast<float>(level) - 1.f) / static_cast<float>(rule.growUntil - 1));
  const int32_t base =
      RoundToInt(static_cast<float>(rule.base) + static_cast<float>(rule.growth) * t);
  return {base, base + rule.spread};
}

int32_t AddCoins(PersistentStore& store, int32_t amount, bool save) {
  const int32_t balance = Saturating(int64_t{store.GetInt(keys::kCoin, 0)} + amount);
  store.SetInt(keys::kCoin, balance);
  if (save) store.Save();
  return balance;
}

bool SpendCoins(PersistentStore& store, int32_t price, bool save) {
  const int32_t balance = store.GetInt(keys::kCoin, 0);
  if (balance < price) return false;
  AddCoins(store, -price, save);
  return true;
}

int32_t EnsureLevelCounter(PersistentStore& store, const std::string& counterKey) {
  if (!store.HasKey(counterKey)) {
    store.SetInt(counterKey, 1);
    store.Save();
  }
  return store.GetInt(counterKey, 0);
}

int32_t DrawAndKeepReward(PersistentStore& store, const std::string& rewardKey, RewardRange range,
                          Random& random) {
  if (store.HasKey(rewardKey)) return store.GetInt(rewardKey, 0);
  // Integer draws exclude the upper bound, so the inclusive maximum is max + 1.
  const int32_t reward = random.Range(range.min, range.max + 1);
  store.SetInt(rewardKey, reward);
  store.Save();
  return reward;
}

void BookMissionWin(PersistentStore& store, const std::string& counterKey,
                    const std::string& rewardKey, int32_t reward) {
  store.SetInt(counterKey, store.GetInt(counterKey, 0) + 1);
  AddCoins(store, reward, false);
  store.DeleteKey(rewardKey);
  store.Save();
}

}  // namespace pc
