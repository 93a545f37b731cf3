#pragma once
// A door that opens as the player comes and closes as he goes: a body tagged "Player" (the
// patrol car) or "Oyuncu" (the officer on foot) entering the trigger volume of this object
// plays "KapiTrigger" on `animasyon`, one leaving plays "KapiTrigger2". Other bodies are
// ignored; entries and exits are not counted, the last event decides the clip.
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace pc {

class Animation;

class TriggerAnimationController final : public Component {
 public:
  PC_COMPONENT(TriggerAnimationController)
  static constexpr const char* kOpenClip = "KapiTrigger";
  static constexpr const char* kCloseClip = "KapiTrigger2";

  Ref<Animation> animasyon;  // the door's clip player (scene)

  void OnTriggerEnter(const TriggerEvent& e) override;
  void OnTriggerExit(const TriggerEvent& e) override;
};

}  // namespace pc
