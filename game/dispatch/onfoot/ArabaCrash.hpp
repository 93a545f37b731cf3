#pragma once
// The patrol car's reaction to running into a person: a contact with an object tagged
// "People" is handed to the KarakterHareket on the root of that object's hierarchy, which
// turns the person into a ragdoll and, the first time, starts the arrest. Put it on the car's
// body object (contacts with any of the car's colliders reach it there). Keeps no state.
#include "engine/core/Component.hpp"

namespace pc {

class ArabaCrash final : public Component {
 public:
  PC_COMPONENT(ArabaCrash)

  // The impulse handed on is the contact's total impulse as the person received it: along
  // the contact normal, away from the car (N*s).
  void OnContact(const ContactEvent& e) override;
};

}  // namespace pc
