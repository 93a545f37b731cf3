#pragma once
// The sounds the player makes at the wheel: the engine starting when the officer gets in
// (each time the "Driver" object is switched on, the first time included), and the horn
// while the "horn" control is pressed (H, the left stick's click). Both play once, on
// the car's own sound source, not on the engine hum (whose pitch follows the engine speed).
//
// Put it on the car's "Driver" object beside PlayerCarInput: it is on only while the
// officer drives. Without a ControlMap service (a headless scene without input) there is
// no horn. The source is a handle. Main thread only.
#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/input/ControlMap.hpp"

namespace pc {

class AudioSource;

class DriverSounds final : public Component {
 public:
  PC_COMPONENT(DriverSounds)
  DriverSounds();

  Ref<AudioSource> source;
  ClipPtr engineStart;
  ClipPtr horn;
  float engineStartVolume = 0.8f;
  float hornVolume = 1.f;

 protected:
  void OnEnable() override;
  void OnStart() override;
  void OnFrame() override;

 private:
  const ControlMap* map_ = nullptr;
  ControlId horn_ = kNoControl;
  bool startPending_ = false;
};

}  // namespace pc
