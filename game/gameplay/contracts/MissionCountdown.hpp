#pragma once
// What the mission's fly-in needs of the mission's countdown (`FinishNew`): to start it at
// the cut, so that the player loses no time to the fly-in. The scene builder wires the
// fly-in camera to the finish with a ContractRef<MissionCountdown>. Main thread only.

namespace pc {

class MissionCountdown {
 public:
  // Lets a countdown held at the start run; does nothing once it runs.
  virtual void StartCountdown() = 0;

 protected:
  MissionCountdown() = default;
  ~MissionCountdown() = default;  // never deleted through the contract
  MissionCountdown(const MissionCountdown&) = default;
  MissionCountdown& operator=(const MissionCountdown&) = default;
};

}  // namespace pc
