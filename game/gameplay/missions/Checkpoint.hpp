#pragma once
// One trigger volume of a checkpoint run. The patrol car (a collider whose object is
// tagged "Player") passes the volumes one after the other:
//   - an intermediate checkpoint hides its own marker, shows the next one and plays `ses`;
//   - the final checkpoint stops the chosen car, counts the run in "Checkpoint", pays
//     `VerilecekCoin` into "coin" (neither write is saved here), shows the reward and the
//     final screen, plays `Success` and hides the run's objects.
// The final checkpoint does all that once: a later entry (the car backing out and in, or a
// second collider of the same car entering in the same step) pays nothing more, whether
// or not the scene leaves the volume enabled. An intermediate one repeats its marker swap
// on every entry. Main thread only; entries arrive after the physics step.
//
// CheckpointRun knows a run's gates in their order and tells which one is next, for the
// guidance that points the player there.
#include <cstdint>
#include <vector>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/ui/Text.hpp"

namespace pc {

class Checkpoint : public Component {
 public:
  PC_COMPONENT(Checkpoint)
  Checkpoint();

  bool final = false;         // the last volume of the run
  Ref<SceneObject> kendi;     // this checkpoint's marker; hidden when passed
  Ref<SceneObject> kendi2;    // the next checkpoint's marker; shown by an intermediate one
  Ref<AudioSource> ses;       // sound of an intermediate checkpoint
  Ref<AudioSource> Success;   // sound of the final checkpoint
  int32_t VerilecekCoin = 0;  // the run's reward, coins
  Ref<Text> coinText;         // shows the reward on the final screen
  Ref<SceneObject> FinalScreen;
  Ref<SceneObject> obje1, obje2, obje3;                             // hidden at the end
  Ref<SceneObject> yoket1, yoket2, yoket3, yoket4, yoket5, yoket6;  // hidden after them
  // Bodies of the first seven patrol cars: carRig(n + 1) belongs to "whichCar" = n.
  Ref<Rigidbody> carRig1, carRig2, carRig3, carRig4, carRig5, carRig6, carRig7;

  // Stops the chosen patrol car: zeroes the linear velocity of carRig("whichCar" + 1) for
  // "whichCar" 0 to 6 (rotation and forces are left alone); any other value does nothing.
  void whichCar();

  // The final checkpoint has paid (and will not again in this scene).
  bool passed() const { return passed_; }
  // The player has gone through this volume at least once (any checkpoint).
  bool entered() const { return entered_; }

  void Inspect(Inspection& out) const override;

 protected:
  void OnTriggerEnter(const TriggerEvent& e) override;

 private:
  void PassIntermediate();
  void PassFinal();

  bool passed_ = false;
  bool entered_ = false;
};

// A checkpoint run as the player sees it: its gates in the order they are to be passed
// (the last one final) and, optionally, the place the run leads to afterwards.
class CheckpointRun : public Component {
 public:
  PC_COMPONENT(CheckpointRun)

  std::vector<Ref<Checkpoint>> gates;  // in order
  Ref<SceneObject> finish;             // where the run ends (a mission's finish), may be empty

  // The gate to head for: the first one the player has not gone through, then `finish`
  // (the last gate's object when there is no finish); null when the run has no gates.
  // Cheap enough for every frame.
  SceneObject* NextTarget() const;
  int gatesPassed() const;

  void Inspect(Inspection& out) const override;
};

}  // namespace pc
