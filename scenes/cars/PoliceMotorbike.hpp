#pragma once
// The police motorbike "motor", to ride: a MotorbikeController with the tuning of
// data/cars/motorbike.json on a body tagged "Player" (so suspects, finishes and the collision
// reaction take it for the player's vehicle, as they take the cars), its police-light
// flasher, indicator and headlight lamps, the rider shown while the officer is aboard, its
// chase camera and ears, the rider's input and the equipment panel (MotorScript) on the root.
//
// Parked (nobody aboard) it stands on its stand: its body is kinematic, where the scene puts
// it. The parts the boarding logic switches start as a parked bike has them: the camera and
// the rider's input off; the rider figure, the lamps and the headlight group on, for the
// look-ups by tag at start (the equipment panel and the boarding logic switch them dark).
// The scene wires the panel's HUD marks, the slow-speed object and the indicator arrows.
//
// Under the root: "Body" (the model, leaned in turns) with "WheelFront", "WheelRear",
// "Rider" (tag "motorIc"), "Lights" ("FarLow", "FarHigh", "ExtraFar1", "ExtraFar2"), the
// indicator lamps "SinyalSol", "SinyalSag", "SinyalOnSol", "SinyalOnSag" (tags "sinyalLeft",
// "sinyalRight", "sinyalFrontLeft", "sinyalFrontRight"), the police lamps "LampRed" and
// "LampBlue"; "MotorCamera" (ChaseCamera, Camera, AudioListener), "Rider input"
// ("MotorDriver": PlayerCarInput, and DriverSounds: the starter and the horn), "Engine" (the
// hum, EngineSound), "SirenSource", "TickSource", "MotorSounds" and "Teleport" (tag
// "MotorTeleport": where the officer steps off) and "Rain" (CarRain.hpp). The root carries
// CrashRumble: a ram or a crash jolts the controller while the officer rides.
#include "engine/core/Math.hpp"
#include "engine/core/Scene.hpp"
#include "engine/vehicle/MotorbikeSettings.hpp"

namespace pc {

class AudioListener;
class MotorbikeController;
class MotorScript;
class PlayerCarInput;

struct PoliceMotorbike {
  SceneObject* root = nullptr;  // "motor"
  MotorbikeController* controller = nullptr;
  MotorScript* panel = nullptr;
  SceneObject* camera = nullptr;      // "MotorCamera", off until boarded
  AudioListener* listener = nullptr;  // on the camera
  SceneObject* driver = nullptr;      // "MotorDriver": the rider's input, off until boarded
  PlayerCarInput* input = nullptr;
  SceneObject* rider = nullptr;  // the officer on the saddle
};

// The tuning from content; a missing or damaged file (logged) gives the built-in tuning.
MotorbikeSettings MotorbikeTuning();

PoliceMotorbike BuildRideableMotorbike(Scene& scene, SceneObject* parent, const Vec3& position,
                                       float headingDegrees);

}  // namespace pc
