#pragma once
// What the other components need of a mission's finish (the numbered mission's `FinishNew`,
// the `ParkingMission`): to declare the mission won, and to go on to the next mission. The
// scene builder wires the callers (the scene manager's next-mission buttons, the fire
// mission) to the finish with a ContractRef<MissionFinish>. Main thread only.

namespace pc {

class MissionFinish {
 public:
  // Declares the mission completed; a finish completes and pays once, however often it is
  // called.
  virtual void GorevBitti() = 0;
  // The next mission: a background load of "Oyun"; a second call while it loads does
  // nothing.
  virtual void Continue() = 0;

 protected:
  MissionFinish() = default;
  ~MissionFinish() = default;  // never deleted through the contract
  MissionFinish(const MissionFinish&) = default;
  MissionFinish& operator=(const MissionFinish&) = default;
};

}  // namespace pc
