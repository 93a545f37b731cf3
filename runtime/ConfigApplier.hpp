#pragma once
// Puts the player's remembered control and camera settings (GameConfig) into the game:
// the bindings and dead zones into the input's control map at once, and the camera
// distances into every chase and walking camera of each scene, in the first input step
// after the scene starts (the cameras read them every frame, so the scene's own values
// are seen for one frame at most). Settings the config does not hold are left as the
// scenes build them. Look-ups happen once per scene, never per frame. Main thread only.
#include "engine/core/Engine.hpp"
#include "runtime/GameConfig.hpp"

namespace pc {

class ControlMap;

// Loads the bindings (logging each rejected line; with none left, the defaults stay) and
// the dead zones.
void ApplyControlSettings(const ControlSettingsConfig& settings, ControlMap& controls);

class ConfigApplier final : public EngineSystem {
 public:
  ConfigApplier(Engine& engine, CameraSettingsConfig camera);
  ~ConfigApplier() override;
  ConfigApplier(const ConfigApplier&) = delete;
  ConfigApplier& operator=(const ConfigApplier&) = delete;

  void BeginFrame(Engine& engine) override;
  void SceneUnloading(Engine&, Scene&) override { pending_ = true; }
  // Applies the camera settings to every camera alive now; the number changed.
  int ApplyCameras(Engine& engine) const;

 private:
  Engine& engine_;
  CameraSettingsConfig camera_;
  bool pending_ = true;
};

}  // namespace pc
