#pragma once
// A traffic car that can be knocked aside. While it drives its loop the car is a kinematic
// body that does not shove (Rigidbody::SetKinematicPushes(false)): set on its pose every
// frame, it would push with infinite mass and pin the player's car against a kerb or a
// wall. The first step in which a heavy body (the patrol car, the motorbike, a suspect's
// car: at least `minOtherMass`) runs into it at `minClosingSpeed` or more, it becomes a
// dynamic body of its own mass, carried on at the speed it was driving, upright (turning
// about the vertical only), sliding on its box against the road: from then on the two
// meet as two cars do, the lighter one stopped or turned aside, the heavier one pushing.
// Its Waypoints is held meanwhile. Once it has stood still (under `restSpeed` m/s and
// rad/s) for `restTime` seconds it is kinematic again and its Waypoints drives on from
// where it stands, back towards the point it was heading for.
//
// Lighter bodies (the officer, a cone, a fallen lamp) and slow touches change nothing: a
// car that has just driven on from rest beside a resting wreck or the parked patrol car
// does not fall back into the knocked state at once. A car switched off while knocked is
// kinematic and driving again when it is switched on. Put it on the car's root object,
// beside its Rigidbody and Waypoints (both looked up at the start).
#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace pc {

class Rigidbody;
class Waypoints;

class TrafficKnock final : public Component {
 public:
  PC_COMPONENT(TrafficKnock)

  float minOtherMass = 250.f;   // kg: lighter bodies pass through as before
  float minClosingSpeed = 1.f;  // m/s at the contact point
  float restSpeed = 0.3f;       // m/s and rad/s under which it counts as standing
  float restTime = 1.f;         // s standing before it drives on
  float linearDrag = 0.3f;      // per second while knocked, on top of the road's friction
  float angularDrag = 2.f;      // per second while knocked: a spun car stops turning

  bool knocked() const { return knocked_; }
  int knocks() const { return knocks_; }  // heavy contacts so far

  void OnContact(const ContactEvent& e) override;
  void Inspect(Inspection& out) const override;

 protected:
  void OnStart() override;
  void OnDisable() override;

 private:
  void Knock();
  void Recover();
  Sequence Settle();

  Ref<Rigidbody> body_;
  Ref<Waypoints> route_;
  SequenceHandle settle_;
  bool knocked_ = false;
  int knocks_ = 0;
};

}  // namespace pc
