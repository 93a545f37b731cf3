#pragma once
// Every key of the persistent store, in one place. Types, defaults and meanings:
// docs/save-keys.md. Keys are case-sensitive ("coin" is not "Coins").
#include <string>

namespace pc::keys {

// Mode and mission progress (integers).
inline constexpr const char* kStartGO = "StartGO";          // 1 open world, 2 checkpoint, 3 parking
inline constexpr const char* kLevels = "Levels";            // current numbered mission, from 1
inline constexpr const char* kSavedReward = "SavedReward";  // reward drawn for that mission
inline constexpr const char* kLevelsPark = "LevelsPark";    // current parking mission, from 1
inline constexpr const char* kSavedRewardPark = "SavedRewardPark";
inline constexpr const char* kCheckpoint = "Checkpoint";  // checkpoint runs done, from 0
inline constexpr const char* kSucluCar = "SucluCar";      // read only; nothing writes it
inline constexpr const char* kLevelsNew = "LevelsNew";    // kill-count level set, 1..21
inline constexpr const char* kLevelSec = "LevelSec";
inline constexpr const char* kCoins = "Coins";  // that level set's counter, not "coin"

// Economy and the garage (integers).
inline constexpr const char* kCoin = "coin";  // the coin balance
inline constexpr const char* kIlkDefaCoin = "ilkDefaCoin";
inline constexpr const char* kWhichCar = "whichCar";  // chosen patrol car 0..12
inline constexpr const char* kWheels = "Wheels";      // wheel set 0..6

// In-car choices (integers).
inline constexpr const char* kTelsizDurum = "TelsizDurum";  // police radio 1 on, 0 off
inline constexpr const char* kIcCamera = "IcCamera";        // 0/1 outside, 2 interior

// The follow camera, the player's settings (floats; absent: the scene's own view).
inline constexpr const char* kFollowDistance = "FollowDistance";  // m behind the car, 3..20
inline constexpr const char* kFollowHeight = "FollowHeight";      // m over its aim point, 0..10
inline constexpr const char* kFollowFov = "FollowFov";            // degrees at a standstill, 40..90

// Settings and language.
inline constexpr const char* kGameVolume = "GameVolume";  // float, 1.0 when absent
inline constexpr const char* kLanguage = "Language";      // 0 English, 1 Turkish
inline constexpr const char* kLanguageFirst = "LanguageFirst";
inline constexpr const char* kDilSec = "dilSec";  // older menus: 1 Turkish, 2 English
// Render quality (integers; absent: the automatic pick for the machine's renderer).
inline constexpr const char* kRenderSamples = "RenderSamples";  // multisampling 0 off, 2, 4
inline constexpr const char* kRenderScale = "RenderScale";      // percent of the window, 50..100

// Privacy consent (integer): the player's answer on the consent form; absent or 0 not
// asked yet. Written by the consent form and saved at once.
inline constexpr const char* kConsentAnswer = "ConsentAnswer";
inline constexpr int kConsentAgreed = 1;
inline constexpr int kConsentDeclined = 2;

// Daily reward, free-coin tasks, officer name.
inline constexpr const char* kRewardDay = "RewardDay";
inline constexpr const char* kNextClaimTime = "NextClaimTime";  // text
inline constexpr const char* kRateUsCheck = "RateUsCheck";
inline constexpr const char* kInstagramCheck = "InstagramCheck";
inline constexpr const char* kInstagramCheck2 = "InstagramCheck2";
inline constexpr const char* kInstagramCheck3 = "InstagramCheck3";
inline constexpr const char* kOtherGameCheck = "OtherGameCheck";
inline constexpr const char* kAllMissionsDone = "AllMissionsDone";
inline constexpr const char* kIlkDefaSaveField = "ilkDefaSaveField";
inline constexpr const char* kTutorialTextKeyName = "tutorialTextKeyName";  // text

// Keys built at run time.
// "car" + n (1..12): the garage's car n + 1 was bought.
inline std::string CarBought(int n) {
  return "car" + std::to_string(n);
}
// Statistic ("Motor", "Brake", "MaxSpeed", "Handling") + "_" + car index: upgrade level 0..5.
inline std::string StatLevel(const std::string& stat, int carIndex) {
  return stat + "_" + std::to_string(carIndex);
}
// "DayCollected_" + day (0..13).
inline std::string DayCollected(int day) {
  return "DayCollected_" + std::to_string(day);
}

// The corner minimap (integer): 1 shown, 0 hidden; absent: shown. Written by the MAP
// button and N, not followed by a save.
inline constexpr const char* kMinimap = "Minimap";

// Game modes under "StartGO".
inline constexpr int kModeOpenWorld = 1;
inline constexpr int kModeCheckpoint = 2;
inline constexpr int kModeParking = 3;

}  // namespace pc::keys
