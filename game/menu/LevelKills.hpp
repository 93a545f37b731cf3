#pragma once
// Counts the kills of one level of the kill-count level set, and wins the level when its
// target is reached. Sits on the level object, so it runs only in the level that the set-up
// (LevelsOyun) enabled.
//
// A kill is an arrest within the level: one of the suspects this component sent out has
// been rammed and its arrest credited (the reward is paid 3 s after the hit). Suspects are
// copied from `suspects` at the start, as scene roots at their spawn points. A level whose
// target is 0 is a patrol instead: it is won when the patrol car (tag "Player") reaches
// `patrolPoint`. Once won, `completeScreen` is shown and, `winDelay` seconds of game time
// later, the level set's success handler (LevelBasarili) counts the level and reloads the
// scene. The count is shown as "arrests / target" in `countText`.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Sequence.hpp"
#include "engine/core/Types.hpp"

namespace pc {

class KarakterHareket;
class LevelsOyun;
class Text;

struct SuspectSpawn {
  ObjectTemplate suspect;  // a suspect on foot (SuspectOnFootTemplate)
  Vec3 position{0.f};      // metres, world space
};

class LevelKills final : public Component {
 public:
  PC_COMPONENT(LevelKills)
  LevelKills();

  Ref<LevelsOyun> levelSet;
  int target = 0;                      // arrests that win the level; 0: reach the patrol point
  std::vector<SuspectSpawn> suspects;  // copied at the start
  Ref<SceneObject> patrolPoint;        // a trigger volume with a PatrolPoint (patrol levels)
  Ref<Text> countText;
  Ref<SceneObject> completeScreen;
  float winDelay = 3.f;  // s of game time between the win and the reload

  // Called by the patrol point when the patrol car enters it.
  void PatrolReached();

  int arrests() const { return arrests_; }
  bool won() const { return won_; }
  const std::vector<Ref<KarakterHareket>>& sentOut() const { return live_; }
  void Inspect(Inspection& out) const override;

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  void ShowCount();
  void Win();
  Sequence WinAfterDelay();

  std::vector<Ref<KarakterHareket>> live_;  // the suspects sent out, by spawn
  std::vector<bool> counted_;               // whose arrest is already counted
  int arrests_ = 0;
  bool won_ = false;
};

// On the patrol point's trigger volume: tells its level when the patrol car drives in.
class PatrolPoint final : public Component {
 public:
  PC_COMPONENT(PatrolPoint)
  Ref<LevelKills> level;

  void OnTriggerEnter(const TriggerEvent& e) override;
};

}  // namespace pc
