#pragma once
// The fire of a numbered mission and the water cannon that puts it out.
//
// A fire has up to four burning spots. Each spot is a root object, a flame object and a
// smoke object (found by tag when the component starts) and a health of 130 points. The
// component sits where the water jet's particle contacts arrive (the jet's own object):
// each contact event that names an object tagged with a spot's hit tag takes one point
// off that spot. A spot at 0 stops emitting flames and smoke, and 3 seconds later its root
// object is removed; when no spot is left the mission moves on, either straight to the
// finish screen (a motorway level, `OtoyolOk`) or by showing the way back to the station
// and enabling the finish volume.
//
// Spot tags (root, flames, smoke, hit):
//   1 "NewFireGenel"  "NewFire"  "NewSmoke"  "Fire"
//   2 "NewFireGenel2" "NewFire2" "NewSmoke2" "Fire2"
//   3 "NewFireGenel3" "NewFire3" "NewSmoke3" "Fire3"
//   4 "NewFireGenel4" "NewFire4" "NewSmoke4" "Fire4"
//
// A spot that is out restarts its put-out sequence on every later contact event, whatever
// was hit; every step of that sequence is safe to repeat, and the finish guards its own
// completion. Main thread only.
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "game/gameplay/contracts/ContractRef.hpp"
#include "game/gameplay/contracts/MissionFinish.hpp"

namespace pc {

class SuFirlat : public Component {
 public:
  PC_COMPONENT(SuFirlat)
  SuFirlat();

  // Health of spots 1 to 4, in water contacts; 130 once the component starts.
  float FireHP = 100.f;
  float FireHP2 = 100.f;
  float FireHP3 = 100.f;
  float FireHP4 = 100.f;

  // Found by tag when the component starts; empty for a spot the fire does not have.
  Ref<SceneObject> FireGenel1, FireGenel2, FireGenel3, FireGenel4;  // removed when out
  Ref<SceneObject> FireOwn1, FireOwn2, FireOwn3, FireOwn4;          // flame objects
  Ref<ParticleSystem> Fire, Fire2, Fire3, Fire4;                    // their particles
  Ref<SceneObject> smoke, smoke2, smoke3, smoke4;                   // smoke objects
  Ref<ParticleSystem> smokeP, smokePv2, smokePv3, smokePv4;         // their particles

  // Scene settings.
  bool OtoyolOk = false;  // motorway level: complete as soon as the last spot is out
  ContractRef<MissionFinish> finishScript;  // the mission's finish: GorevBitti on a motorway
  Ref<SceneObject> FinishCollider;          // the finish volume, enabled when the last spot is out
  Ref<SceneObject> TargetHome, BackStation, DistancePanel;  // way-back guidance

  // Moves the mission on once every spot is gone; does nothing while one remains.
  void FinishCheck();

  void Inspect(Inspection& out) const override;

 protected:
  void OnStart() override;
  void OnParticleContact(const ParticleContactEvent& e) override;

 private:
  // The put-out sequences of spots 1 to 4.
  Sequence Example();
  Sequence Example2();
  Sequence Example3();
  Sequence Example4();
  // The put-out sequence of spot `k` (0-based).
  Sequence PutOut(int k);
  void StartPutOut(int k);
  // A spot's root counts as gone once its removal is queued, or when it never existed.
  bool SpotGone(int k) const;
};

}  // namespace pc
