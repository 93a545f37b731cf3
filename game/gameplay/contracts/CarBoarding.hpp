#pragma once
// What the scene manager needs of the logic that puts the officer in and out of the patrol
// car (`KarakterTrigger`): its board and leave buttons forward here through a
// ContractRef<CarBoarding> that the scene builder wires. Main thread only.

namespace pc {

class CarBoarding {
 public:
  virtual void DurumDegistir() = 0;  // board the car
  virtual void ArabadanIn() = 0;     // leave the car

 protected:
  CarBoarding() = default;
  ~CarBoarding() = default;  // never deleted through the contract
  CarBoarding(const CarBoarding&) = default;
  CarBoarding& operator=(const CarBoarding&) = default;
};

}  // namespace pc
