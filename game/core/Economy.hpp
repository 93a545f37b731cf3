#pragma once
// Coin balance and mission progress rules shared by every writer of "coin" and of the
// mission counters. Every change reads the key, computes, and writes back at once, before
// any count-up on screen starts, so that leaving the scene mid-animation loses nothing.
#include <cstdint>
#include <string>

namespace pc {

class PersistentStore;
class Random;

// Adds `amount` (negative to subtract) to "coin" and returns the new balance. Saves only
// when `save` is set: the callers that must save say so.
int32_t AddCoins(PersistentStore& store, int32_t amount, bool save);

// A purchase: false, with nothing changed, when the balance is below `price`; otherwise
// the price is subtracted at once.
bool SpendCoins(PersistentStore& store, int32_t price, bool save);

// Inclusive reward bounds of a mission.
struct RewardRange {
  int32_t min = 0;
  int32_t max = 0;
};

// A reward that grows with the mission number (content data: missions/missions.json,
// missions/parking.json). Below `growUntil` the base is base + growth * t with
// t = (level - 1) / (growUntil - 1) clamped to [0, 1], computed in single precision and
// rounded half to even, and the reward runs from the base to base + spread; from
// `growUntil` on it is `cap`. The defaults are the numbered missions' own.
struct RewardRule {
  int32_t base = 400;
  int32_t growth = 401;
  int32_t spread = 100;
  int32_t growUntil = 200;  // at least 2
  RewardRange cap{600, 800};
};
RewardRange RewardFor(const RewardRule& rule, int32_t level);

// Makes sure a level counter exists: writes 1 and saves when it is absent. Returns it.
int32_t EnsureLevelCounter(PersistentStore& store, const std::string& counterKey);

// The draw-and-keep reward: when `rewardKey` is absent, draws an integer in the range
// (both ends included), writes it and saves; otherwise returns the stored value. The draw
// is made once per mission number and survives retries and restarts until the win.
int32_t DrawAndKeepReward(PersistentStore& store, const std::string& rewardKey, RewardRange range,
                          Random& random);

// A mission win, in this order: counter + 1, "coin" + reward, delete the reward key, save.
void BookMissionWin(PersistentStore& store, const std::string& counterKey,
                    const std::string& rewardKey, int32_t reward);

}  // namespace pc
