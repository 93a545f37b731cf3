#pragma once
// Leaving and boarding the patrol car. The player is either the officer on foot or the
// car's driver; each switch applies its state in full, whatever the state before, behind a
// black-screen fade and a door sound (nothing waits for the fade to end).
//
// The component's object carries a trigger volume: while a body tagged "Player" is inside
// it, the board button (`hedefObje`) is shown. In parking mode the scene starts in the car
// (only the listeners and the interior are switched; the object lists keep their scene
// states), in the other modes on foot.
//
// Scene buttons reach it through the scene manager, which the scene builder wires to its
// CarBoarding contract: DurumDegistir (board) and ArabadanIn (leave), also handlers of
// those names for automation scripts. Main thread only.
#include <string>
#include <vector>

#include "engine/anim/Animation.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/SceneObject.hpp"
#include "game/core/Tags.hpp"
#include "game/gameplay/contracts/CarBoarding.hpp"

namespace pc {

class KarakterTrigger : public Component, public CarBoarding {
 public:
  PC_COMPONENT(KarakterTrigger)
  KarakterTrigger();

  // Scene references.
  Ref<SceneObject> karakter;   // the officer on foot
  Ref<SceneObject> RCCCamera;  // the car camera rig, hidden when the component starts
  Ref<Animation> blackScreen;  // full-screen fade with the clip "BlackScreen"
  Ref<SceneObject> Teleport;   // the exit point beside the car; looked up by tag on leaving
  Ref<SceneObject> hedefObje;  // the board button
  std::vector<Ref<SceneObject>> aktifEdilecekNesneler;  // in-car state: on when boarding
  std::vector<Ref<SceneObject>> pasifEdilecekNesneler;  // on-foot state: off when boarding
  Ref<AudioSource> carOpen;                             // door sound when boarding
  Ref<AudioSource> carOpen2;                            // door sound when leaving
  Ref<AudioSource> citySound;                           // city ambience, off while in the car
  Ref<AudioListener> karakterListener;                  // the officer's ears
  Ref<AudioListener> rccListener;                       // the car's ears
  Ref<SceneObject> polisIcObje;  // the car interior; looked up by tag when the component starts

  // For a scene with more than one vehicle to board (the patrol car and the motorbike), one
  // KarakterTrigger each. Set, `hedefArac` is the one vehicle whose body shows this board
  // button (its root carries the tagged collider); empty, any body tagged "Player" does.
  Ref<SceneObject> hedefArac;
  std::string teleportTag = tags::kTeleport;  // the exit point looked up on leaving
  std::string interiorTag = tags::kPolisIc;   // `polisIcObje`: shown while aboard
  bool parkingStartsAboard = true;            // a parking start is aboard this vehicle

  void DurumDegistir() override;  // board the car
  void ArabadanIn() override;     // leave the car

  const std::string& hedefTag() const { return hedefTag_; }
  void Inspect(Inspection& out) const override;

 protected:
  void OnStart() override;
  void OnTriggerEnter(const TriggerEvent& e) override;
  void OnTriggerExit(const TriggerEvent& e) override;

 private:
  bool IsTarget(const TriggerEvent& e) const;
  // `polisIcObje`, once: at the start, or at the first switch if that comes first.
  void FindInterior();

  std::string hedefTag_ = tags::kPlayer;  // tag of the body that shows the board button
  bool inCar_ = false;                    // for automation: the last state applied
  bool switched_ = false;                 // a board or leave has been applied
  bool interiorLookedUp_ = false;
};

}  // namespace pc
