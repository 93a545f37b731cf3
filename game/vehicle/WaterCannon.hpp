#pragma once
// The patrol car's water cannon as the player works it from the water view.
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/input/ControlMap.hpp"
#include "game/vehicle/KameraDondur.hpp"

namespace pc {

class ParticleSystem;
class SceneObject;

// The car's water cannon: while its view camera is on and the "spray" control is held the
// jet sprays. The turret is aimed by its KameraDondur (`aim`, the one writer of its
// angles: the water view's arrows, and the driving controls while the view is open). The
// driver's input is off meanwhile (the same controls would drive the car), and comes back
// as it was when the view closes. Pitch is the jet's elevation in degrees, up positive:
// at the resting kRestPitch the jet (see scenes/cars/WaterCannon.hpp) comes down on a
// wreck 17 to 29 m ahead, the distance a driver stops short of a fire.
class WaterCannon final : public Component {
 public:
  PC_COMPONENT(WaterCannon)
  WaterCannon() { UseSteps(kFrameStep); }
  Ref<SceneObject> view;  // the cannon's camera object: the cannon works while it is on
  Ref<KameraDondur> aim;  // the turret's aiming, read for its angles
  Ref<ParticleSystem> jet;
  Ref<SceneObject> driver;  // the car's input object, off while the cannon is in use
  float rate = 120.f;       // particles per second while spraying: an unbroken jet
  static constexpr float kRestPitch = 2.f;  // degrees up, where the turret starts
  static constexpr float kMinPitch = -20.f, kMaxPitch = 25.f, kMaxYaw = 120.f;
  // The turret's angles in degrees (right of the nose, up); 0 and kRestPitch without `aim`.
  float yaw() const;
  float pitch() const;
  bool spraying() const { return spraying_; }
  void Inspect(Inspection& out) const override;

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  const ControlMap* controls_ = nullptr;  // looked up once, with the ids of its controls
  ControlId spray_ = kNoControl;
  bool spraying_ = false;
  bool viewOn_ = false;
  bool driverWasOn_ = false;
};

}  // namespace pc
