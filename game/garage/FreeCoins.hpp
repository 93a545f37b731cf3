#pragma once
// The garage's free-coin tasks: five one-time tasks, each a button that opens an external
// page (the game's rating page, the studio's social account, the studio's page) and pays
// a fixed number of coins. A task is marked done and paid in the same moment, as the
// button is pressed, and saved with it; two seconds later (the player is back from the
// browser) the balance on screen rises and the task's label gives way to its tick. So a
// task is paid exactly once, however soon the garage is left. A marker on the panel hides
// for good once the first two tasks are done.
#include <array>
#include <cstdint>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Links.hpp"

namespace pc {

class PersistentStore;

// One task's fixed terms.
struct FreeCoinTask {
  const char* handler;  // the button handler
  const char* key;      // 1 once done (and paid)
  LinkSetting link;
  int32_t coins;
};
inline constexpr std::size_t kFreeCoinTaskCount = 5;
// Seconds between the press and the balance and tick showing it.
inline constexpr float kFreeCoinShowDelay = 2.f;

class FreeCoins final : public Component {
 public:
  PC_COMPONENT(FreeCoins)
  FreeCoins();

  // In task order: rate the game, follow the account, the studio's page, two more social
  // tasks.
  static const std::array<FreeCoinTask, kFreeCoinTaskCount>& Tasks();

  Ref<AudioSource> click;
  Ref<SceneObject> allMissionsCompletedObject;  // hidden once tasks 1 and 2 are done
  Ref<Text> coinText;                           // the balance
  // Each task's button, its label (hidden once done) and its done tick.
  Ref<Button> rateUsButton, rateUsButton2, rateUsButton3, rateUsButton4, rateUsButton5;
  Ref<SceneObject> rateUsText, rateUsText2, rateUsText3, rateUsText4, rateUsText5;
  Ref<SceneObject> rateUsTick, rateUsTick2, rateUsTick3, rateUsTick4, rateUsTick5;

  void RateUsUI() { DoTask(0); }
  void InstagramUI() { DoTask(1); }
  void OtherGame() { DoTask(2); }
  void InstagramUI2() { DoTask(3); }
  void InstagramUI3() { DoTask(4); }

  void Inspect(Inspection& out) const override;

 protected:
  void OnCreate() override;

 private:
  struct TaskWidgets {
    Button* button;
    SceneObject* text;
    SceneObject* tick;
  };
  TaskWidgets Widgets(std::size_t task) const;
  void DoTask(std::size_t task);
  void ShowDone(std::size_t task);
  void CheckAllMissions();
  Sequence ShowReward(std::size_t task);
};

}  // namespace pc
