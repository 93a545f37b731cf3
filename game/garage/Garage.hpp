#pragma once
// The garage's main component: the coin balance on screen, buying the car on show, and the
// three mode buttons that store "StartGO" and load "Oyun" through the loading sequence.
// Which car is on show, its price and its lock overlay are the Showroom's business; the
// garage only looks at which of car2 ... car13 is active when Buy is pressed.
#include <array>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/CarCatalogue.hpp"

namespace pc {

class Garage final : public Component {
 public:
  PC_COMPONENT(Garage)
  Garage();

  Ref<AudioSource> click, BuySound, BadClick;
  int32_t coinScore = 0;
  Ref<Text> coinText;
  int32_t selectCar = 0;
  int32_t fiyat = 0;                             // price of the car on show (the showroom sets it)
  std::array<Ref<SceneObject>, kCarCount> cars;  // car1 ... car13
  Ref<SceneObject> Locked, BuyButton, Buton1, Buton4, eklentiler, blockPark, loading, NotEnough;

  void Buy();
  void NotEnoughUI();
  void Next();
  void Back();
  void StartFreeDrive();
  void StartCheckpoint();
  void StartPark();
  void BaslatOyunu();
  void ExitGame();
  void RateGame();
  void PolicyPrivacy();

  void Inspect(Inspection& out) const override;

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  void StartSteps();
  void ShowBalance();
  void StartMode(int mode);
  void Play(const Ref<AudioSource>& s);

  bool loadStarted_ = false;  // a mode button (or BaslatOyunu) started the load of "Oyun"
};

}  // namespace pc
