#include "game/dispatch/onfoot/ArabaCrash.hpp"

#include <string>

#include "engine/core/Events.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "game/core/Tags.hpp"
#include "game/dispatch/onfoot/KarakterHareket.hpp"

namespace pc {

void ArabaCrash::OnContact(const ContactEvent& e) {
  SceneObject* other = e.other.get();
  if (!other || !other->CompareTag(tags::kPeople)) return;
  log::Info("NPC'ye çarpıldı, Ragdoll açılacak: " + other->name());

  SceneObject& root = other->root();
  auto* suspect = root.Get<KarakterHareket>();
  if (!suspect) {
    log::Error("NPC'de 'KarakterHareket' scripti YOK! ROOT: " + root.name());
    return;
  }
  log::Info("NPC Ragdoll aktif ediliyor...");
  // The normal points from the person towards the car; the person is pushed the other way.
  suspect->EnableRagdoll(e.point, -e.normal * e.impulse);
}

}  // namespace pc
