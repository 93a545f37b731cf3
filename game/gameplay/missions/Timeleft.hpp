#pragma once
// The countdown of the checkpoint runs (mode 2) and of mode 3. When it starts it takes the
// time limit of the current level from a table ("Checkpoint" in mode 2, "SucluCar" in
// mode 3; an unlisted value keeps 300 s); in any other mode it hides `own` and does
// nothing more. Each frame it subtracts the game frame time and shows the whole seconds
// left. Once the time has run out it shows the failure message and panel and stops the
// chosen car through `script` (Checkpoint::whichCar), and keeps doing so every frame, so
// the car stays stopped until the scene is left; the time-up sound is played once, at the
// moment the time runs out. Main thread only.
#include <optional>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Text.hpp"
#include "game/gameplay/missions/Checkpoint.hpp"

namespace pc {

// Time limits in seconds; nothing for a level the table does not list.
std::optional<float> CheckpointTimeLimit(int checkpoint);  // mode 2, by "Checkpoint"
std::optional<float> SucluCarTimeLimit(int sucluCar);      // mode 3, by "SucluCar"

class Timeleft : public Component {
 public:
  PC_COMPONENT(Timeleft)
  static constexpr float kDefaultTime = 300.f;  // seconds, kept for an unlisted level

  Timeleft();

  Ref<SceneObject> own;     // hidden outside modes 2 and 3
  Ref<AudioSource> ses;     // the time-up sound
  Ref<Checkpoint> script;   // stops the car when the time is up
  Ref<SceneObject> failed;  // the failure panel
  Ref<Text> failYazi;       // the failure message
  Ref<Text> text;           // whole seconds left

  float timeLeft() const { return timeLeft_; }
  bool expired() const { return expired_; }

  void Inspect(Inspection& out) const override;

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  void TimeUp();

  float timeLeft_ = kDefaultTime;  // seconds
  bool expired_ = false;           // the time has run out (the sound has been played)
};

}  // namespace pc
