#pragma once
// The weather of a gameplay scene, set once when the scene starts from the preset `yazi`:
// the scene's ambient light and sky, the rain around the chosen patrol car and its sound,
// and in the storm an endless thunder sequence (4 s, a blue flash with the thunder sound,
// 0.2 s, a white flash, 0.2 s, back to the storm's ambient for 21 s, then again: one thunder
// every 25.4 s).
//
// Presets: 0, 1 and 3 clear, 2 storm, 4 clear sky under a blue-tinted ambient. A preset
// outside 0 to 4 changes nothing. For "whichCar" 0 to 5 the rain is "Cars/test/PoliceCarN/
// Rain" (N = car + 1), looked up at the start; for the other cars the scene sets `rain`.
// Enabling the rain also plays every particle system under it (the effect waits unplayed
// in fair weather); enabling `rainSes` plays its sources.
#include <array>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/render/RenderSettings.hpp"

namespace pc {

class AudioSource;
class SceneLook;

class HavaDurumu final : public Component {
 public:
  PC_COMPONENT(HavaDurumu)

  // Ambient colours of the presets and of the flash (red, green, blue, alpha).
  static constexpr Color kClearAmbient{0.8f, 0.8f, 0.8f, 0.8f};
  static constexpr Color kStormAmbient{0.3f, 0.3f, 0.3f, 0.3f};
  static constexpr Color kBlueAmbient{0.38f, 0.52f, 0.72f, 0.3f};
  static constexpr Color kFlashBlue{0.317f, 0.4078f, 0.847f, 0.3f};
  static constexpr Color kFlashWhite{1.f, 0.9558824f, 0.9558824f, 0.3f};
  // The thunder sequence's waits, seconds of game time.
  static constexpr float kThunderDelay = 4.f;
  static constexpr float kFlashSeconds = 0.2f;
  static constexpr float kThunderRest = 21.f;
  static constexpr int kStormPreset = 2;
  static constexpr int kRainCars = 6;  // cars 0 to 5 carry their rain at a known path

  int yazi = 0;                                // the weather preset, 0 to 4
  Ref<AudioSource> ThunderSes;                 // the thunder sound
  SkyMaterial skybox1 = SkyMaterial::Clear();  // the clear sky
  SkyMaterial skybox3 = SkyMaterial::Storm();  // the storm sky
  Ref<SceneObject> rain;     // the rain effect; looked up on the chosen car at the start
  Ref<SceneObject> rainSes;  // the rain sound
  // Where the scene's ambient light and sky are set; the first SceneLook of the scenes
  // when left empty.
  Ref<SceneLook> look;

  int thunders() const { return thunders_; }  // thunder sounds started so far
  void Inspect(Inspection& out) const override;

 protected:
  void OnStart() override;

 private:
  Sequence Thunder();
  void SetAmbient(const Color& c);
  int thunders_ = 0;
};

}  // namespace pc
