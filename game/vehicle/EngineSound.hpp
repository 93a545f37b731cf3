#pragma once
// The engine hum of a patrol car or of the police motorbike: each frame it sets the pitch and
// volume of the AudioSource on its own object from the vehicle's speed and throttle. The source
// plays the looping "engine" clip, recorded at ClipLibrary::kEngineIdleRpm, so the pitch is the
// engine speed over that.
//
// The engine speed runs from `idleRpm` at a standstill to `topRpm` at the car's top speed,
// plus up to `throttleRpm` while the pedal that drives is pressed (the throttle, or the
// brake while backing up: the engine revs before the car moves). The volume rises from
// `idleVolume` to `fullVolume` with the larger of the speed share and that pedal. Both
// follow their targets smoothly. There are no gears: the pitch only rises with speed.
//
// It follows `car` when that is set, else `bike`: both controllers read the same controls
// struct and give the same speed (m/s along their forward axis), reversing flag and top
// speed (settings.maxSpeedKmh, the bike's in settings.ride).
//
// The vehicle and the source are handles: with both vehicles or the source missing nothing
// changes. Smoothing uses
// the scaled frame time, so the pitch holds while the game is paused. Main thread only.
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace pc {

class AudioSource;
class CarController;
class MotorbikeController;
struct CarControls;

struct EngineSoundSettings {
  float idleRpm = 1200.f;     // at a standstill, throttle released
  float topRpm = 3400.f;      // at the car's top speed
  float throttleRpm = 500.f;  // added at full throttle
  float response = 6.f;       // 1/s: share of the gap to the target closed per second
  float idleVolume = 0.35f;   // 0..1
  float fullVolume = 0.9f;    // 0..1
};

class EngineSound final : public Component {
 public:
  PC_COMPONENT(EngineSound)
  EngineSound();

  EngineSoundSettings settings;
  Ref<CarController> car;  // when empty at the start: the CarController on this object or above
  Ref<MotorbikeController>
      bike;                 // when neither is set at the start: the one on this object or above
  Ref<AudioSource> source;  // when empty at the start: the AudioSource on this object

  float rpm() const { return rpm_; }
  void Inspect(Inspection& out) const override;

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  // What the hum needs of either controller, read once a frame.
  struct Drive {
    float forwardSpeed;  // m/s, signed
    float maxSpeedKmh;
    bool reversing;
    const CarControls* controls;
  };
  bool ReadDrive(Drive& out) const;
  float Target(const Drive& d, float& loudness) const;

  float rpm_ = 0.f;
  float volume_ = 0.f;
};

}  // namespace pc
