#pragma once
// A street lamp that the player's car knocks down. A contact with a body whose object is
// tagged "Player" starts a timed sequence that waits kRemoveAfter seconds of game time and
// then destroys the lamp's object; every such contact starts its own sequence, the first
// to finish removes the lamp and the others end with it. Contacts of other bodies change
// nothing. Put it on the lamp's root object, beside its Rigidbody.
//
// So that the lamp falls where it was hit, its body stands kinematic (nothing else moves
// it: traffic, suspects and people bump into it as into a post) until the first of those
// contacts, which lets it go as a dynamic body carried on by the car's push. A lamp without
// a body is still removed.
#include "engine/core/Component.hpp"

namespace pc {

class SokakLambasi final : public Component {
 public:
  PC_COMPONENT(SokakLambasi)

  static constexpr float kRemoveAfter = 10.f;  // s of game time after each touch
  // Share of the car's speed against the lamp that the lamp's body takes at the first
  // touch (the car goes on pushing it over after that): enough to tip a 7 m post away from
  // the car rather than leave it leaning on the bonnet.
  static constexpr float kPushShare = 0.5f;

  int touches() const { return touches_; }  // contacts of the player's car so far
  bool knocked() const { return knocked_; }

  void OnContact(const ContactEvent& e) override;
  void Inspect(Inspection& out) const override;

 private:
  Sequence RemoveLater();
  int touches_ = 0;
  bool knocked_ = false;
};

}  // namespace pc
