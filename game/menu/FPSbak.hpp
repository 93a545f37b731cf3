#pragma once
// The frame-rate label: at its scene's start it builds its own overlay ("FPS Canvas", on
// the 1920 x 1080 reference, match 0.5, drawn under the scene's other canvases, so that
// its dialogs cover it) with a yellow label ("FPS Text", 300 x 100 units,
// 300 above the middle of the screen) reading "FPS: 0", and from then on shows the frames
// counted over each half second of real time, with one decimal in the player's culture
// ("FPS: 59.8", "FPS: 59,8"). Real time goes on while the game is paused, so the label
// does too. The label is rewritten at most twice a second. Main thread only.
#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace pc {

class Text;

class FPSbak final : public Component {
 public:
  PC_COMPONENT(FPSbak)
  FPSbak() { UseSteps(kFrameStep); }

  // The label it built; null before its start.
  Text* label() const { return fpsText.get(); }
  float measured() const { return fps; }

  void Inspect(Inspection& out) const override;

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  float updateInterval = 0.5f;  // real seconds between two refreshes
  float elapsedTime = 0.f;      // real seconds since the last refresh
  int32_t frameCount = 0;       // frames since the last refresh
  float fps = 0.f;              // the last measured rate
  Ref<Text> fpsText;
};

}  // namespace pc
