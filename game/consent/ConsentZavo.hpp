#pragma once
// Runs the consent flow once per start of its scene: asks the consent service (the engine's
// ConsentService) to update its information, then to show the consent form if one is
// required, and once the service says requests may be made, starts the advertising
// service (AdvertisingService). Keeps the privacy-options button in step with the
// service: interactable exactly while the service says the privacy options are required,
// refreshed after the information update, after the consent form closes, after the
// privacy-options form closes and on the button's own click.
//
// Errors of the service are logged and end the flow; nothing is retried. Without a
// consent service the flow does not run (a warning), and the button stays greyed out.
// Callbacks that come after the component has ended do nothing. Main thread only.
#include <optional>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/device/ConsentService.hpp"

namespace pc {

class Button;

class ConsentZavo final : public Component {
 public:
  PC_COMPONENT(ConsentZavo)
  ConsentZavo();

  Ref<Button> _privacyButton;  // optional

  // The privacy-options form (a scene control calls it, handler "ShowPrivacyOptionsForm").
  void ShowPrivacyOptionsForm();

  void Inspect(Inspection& out) const override;

 protected:
  void OnStart() override;

 private:
  void UpdatePrivacyButton();
  void OnConsentInfoUpdated(const ConsentResult& error);
  void OnConsentFormClosed(const ConsentResult& formError);

  ConsentResult consentError;  // what the information update reported
  ConsentService* consent_ = nullptr;
  AdvertisingService* ads_ = nullptr;
  bool flowEnded_ = false;  // the flow ran to its end or stopped at an error
};

}  // namespace pc
