#pragma once
// Where the game is heard from: the position and facing of the object it sits on
// (usually the camera). Only one listener is heard: the one enabled last. Enabling a
// second one logs a warning. With none enabled, sounds are heard from the world origin.
//
// The master volume is one value for the whole game, kept by the audio system (so it is
// fresh for each engine) and applied on top of every source.
// Main thread only.
#include "engine/core/Component.hpp"

namespace pc {

class AudioSystem;

class AudioListener : public Component {
 public:
  PC_COMPONENT(AudioListener)
  ~AudioListener() override;

  // The master volume in [0, 1]; out-of-range values are clamped, a non-finite value is
  // refused with an error line. Without an installed audio system the setter logs a
  // warning and the getter reads 1.
  static void SetMasterVolume(Engine& engine, float volume);
  static float volume(const Engine& engine);

  // This listener is the one being heard.
  bool isCurrent() const;
  void Inspect(Inspection& out) const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  AudioSystem* system_ = nullptr;  // set while registered; the system clears it on exit
};

}  // namespace pc
