#pragma once
// The gameplay scene's fire and water cannon, and small components of its content: the
// fire of a numbered mission and its places, the cannon's controls, the speed readout.
#include <memory>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Scene.hpp"
#include "engine/input/ControlMap.hpp"
#include "scenes/city/CityBuilder.hpp"

namespace pc {

// --- The fire -----------------------------------------------------------------------------
//
// A fire is one to four burning spots, each a wreck (what the water hits, tagged "Fire",
// "Fire2" ...) with its flames ("NewFire" ...) and smoke ("NewSmoke" ...) under a root
// tagged "NewFireGenel" ...; the fire mission (SuFirlat) finds them by those tags. The
// wrecks stand in a row along the fire's own +Z, every other one a little towards its +X:
// a place puts +Z along the road and +X towards the carriageway, so that a car stopped in
// the lane 20 to 30 m short of the fire sees every wreck past the one before it.
inline constexpr float kFireSpotSpacing = 7.f;  // m between wrecks along the road
inline constexpr float kFireSpotStagger = 2.f;  // m the second and fourth stand nearer the road

std::shared_ptr<const ObjectTemplate> FireTemplate(int spots = 2);
// How many spots the fire of numbered mission `level` has: 2, 3, 4 on the fire missions in
// turn (missions 2, 5, 8, then 11 again with two).
int FireSpotsForLevel(int level);

// The drive a numbered mission asks for: the fire is to be on its way.
struct FireRoute {
  Vec3 start{0.f};
  Vec3 finish{0.f};
  bool motorway = false;  // the fire is on the motorway that leads to the finish
};
// Candidate places for the fire of a mission, markers under "FirePlaces" with the place's
// pose: on a motorway mission the hard shoulder of the carriageway it ends on, else the
// sidewalks in the middle of the blocks' sides (clear of the lamps and the crossings)
// within the streets spanned by the start and the finish. Every place is far enough from
// the start to stop short of it and from the finish not to be driven into.
std::vector<SceneObject*> FirePlaces(Scene& s, const CityInfo& city, const FireRoute& route);
inline constexpr float kFireClearOfStart = 45.f;   // m, flat
inline constexpr float kFireClearOfFinish = 40.f;  // m, flat
inline constexpr float kFireRouteMargin = 12.f;    // m beyond the box of start and finish

// --- Components -----------------------------------------------------------------------------

class CarController;
class MotorbikeController;
class ParticleSystem;
class SceneObject;
class Slider;
class Text;

// The car's water cannon: while its view camera is on and the "spray" control is held the
// jet sprays; "steer" turns the turret and "throttle"/"brake" raise and lower it. The
// driver's input is off meanwhile (the same controls would drive the car), and comes back
// as it was when the view closes. Pitch is the jet's elevation in degrees, up positive:
// at the resting 2 degrees the jet (see scenes/cars/WaterCannon.hpp) comes down on a
// wreck 17 to 29 m ahead, the distance a driver stops short of a fire.
class WaterCannon final : public Component {
 public:
  PC_COMPONENT(WaterCannon)
  WaterCannon() { UseSteps(kFrameStep); }
  Ref<SceneObject> view;      // the cannon's camera object: the cannon works while it is on
  Ref<SceneObject> turret;    // turned by the controls
  Ref<ParticleSystem> jet;
  Ref<SceneObject> driver;    // the car's input object, off while the cannon is in use
  float rate = 120.f;         // particles per second while spraying: an unbroken jet
  float turnSpeed = 45.f;     // degrees of yaw per second: 0.8 m a second at 25 m ...
  float pitchSpeed = 12.f;    // ... and of pitch: the aim point walks about 10 m a second
  float yaw = 0.f, pitch = 2.f;
  static constexpr float kMinPitch = -20.f, kMaxPitch = 25.f, kMaxYaw = 120.f;
  bool spraying() const { return spraying_; }
  void Inspect(Inspection& out) const override;

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  const ControlMap* controls_ = nullptr;  // looked up once, with the ids of its controls
  ControlId steer_ = kNoControl, throttle_ = kNoControl, brake_ = kNoControl, spray_ = kNoControl;
  bool spraying_ = false;
  bool viewOn_ = false;
  bool driverWasOn_ = false;
};

// Shows a car's speed in km/h.
class SpeedReadout final : public Component {
 public:
  PC_COMPONENT(SpeedReadout)
  SpeedReadout() { UseSteps(kFrameStep); }
  Ref<CarController> car;
  Ref<MotorbikeController> bike;  // read instead when set
  Ref<Text> text;

 protected:
  void OnFrame() override;

 private:
  int shown_ = -1;
};

}  // namespace pc
