#pragma once
// The arrest of a caught suspect, on foot (KarakterHareket) or in a vehicle
// (AICarController), as one timed sequence of the suspect's component:
//
//   [stop]  after stopDelay, when the suspect has a stop step (a vehicle halts);
//   pay     payDelay later: the arrest sound and the notice clip "tutuklandi" play, a reward
//           drawn in [minReward, rewardEnd) is added to "coin" and saved at once, and the
//           reward label counts it up (0 to the reward over 2 s, held 2 s, hidden);
//   hold    noticeHold later the notice plays "tutuklandiTers";
//   remove  removeDelay later the suspect's object is destroyed, if it is still there.
//
// Seconds of game time. The sequence runs once per suspect, however many hits come, and
// ends with the component that owns it: a suspect removed by other means is never paid.
// The coins are credited before anything is shown, so leaving the scene loses nothing.
#include <cstdint>
#include <functional>

#include "engine/core/Handle.hpp"
#include "engine/core/Sequence.hpp"

namespace pc {

class Animation;
class AudioSource;
class Component;
class SceneObject;
class Text;

struct ArrestSettings {
  float stopDelay = 0.f;    // s from the start to the stop step (only with a stop step)
  float payDelay = 3.f;     // s from the stop step (or the start) to the reward
  float noticeHold = 3.f;   // s from the reward to the notice played backwards
  float removeDelay = 2.f;  // s from then to the removal
  int32_t minReward = 0;    // coins, drawn in [minReward, rewardEnd)
  int32_t rewardEnd = 1;
};

// What the scene gives the arrest; every piece may be left empty, and its step is skipped.
struct ArrestScene {
  Ref<Animation> notice;    // holds the clips "tutuklandi" and "tutuklandiTers"
  Ref<AudioSource> sound;   // the arrest sound
  Ref<Text> rewardLabel;    // counts the reward up
  Ref<SceneObject> remove;  // destroyed at the end
};

class ArrestSequence {
 public:
  static constexpr const char* kNoticeClip = "tutuklandi";
  static constexpr const char* kNoticeBackClip = "tutuklandiTers";

  // Starts the arrest as a timed sequence of `owner`; `stop` (may be empty) is the stop
  // step. Returns false, starting nothing, when this arrest has begun before. An owner
  // whose object is gone or inactive gets no sequence (the engine warns), but the arrest
  // still counts as begun, so that it is never paid twice.
  bool Begin(Component& owner, const ArrestSettings& settings, ArrestScene scene,
             std::function<void()> stop = {});

  bool begun() const { return begun_; }
  // The coins credited; 0 until then (and when the engine has no store).
  int32_t reward() const { return reward_; }

 private:
  Sequence Run(Ref<Component> owner, ArrestSettings settings, ArrestScene scene,
               std::function<void()> stop);

  bool begun_ = false;
  int32_t reward_ = 0;
};

}  // namespace pc
