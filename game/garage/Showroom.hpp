#pragma once
// The showroom of the garage: exactly one of the thirteen car models on show at a time,
// stepped with Next and Back (wrapping round), with its price from the car catalogue.
//
// How the garage remembers cars across visits: a car is owned when it is the free first
// car or when its purchase key ("car1" ... "car12") is 1. The lock overlay and the buy
// button show for a car not owned; the extras buttons for an owned one.
//
// How the choice reaches the gameplay scene: showing an owned car makes it the chosen car,
// written under "whichCar" at once (saved with the store's next save, like the mode). A
// locked car on show leaves the last owned choice in place, so a mode started while a
// locked car is on show drives the car chosen before. The garage opens on the chosen car.
//
// Bind the Next and Back buttons to the Garage first and then to this component, and the
// Buy button to the Garage's Buy and then to Refresh.
#include <array>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/CarCatalogue.hpp"

namespace pc {

class Garage;

class Showroom final : public Component {
 public:
  PC_COMPONENT(Showroom)
  Showroom();

  Ref<Garage> garage;
  std::array<Ref<SceneObject>, kCarCount> cars;  // the same models as the garage's car1 ... car13
  Ref<Text> nameText, priceText;

  int index() const { return index_; }
  bool Owned(int carIndex) const;

  void Next();
  void Back();
  void Refresh();  // after a purchase: shows the car as owned and chooses it

  void Inspect(Inspection& out) const override;

 protected:
  // Shows the chosen car at creation, so that the very first frame drawn shows it.
  void OnCreate() override;

 private:
  void Show(bool newCar);
  int index_ = 0;
};

}  // namespace pc
