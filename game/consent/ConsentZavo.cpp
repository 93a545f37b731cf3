/*
 * Runs the consent flow as a chain of callbacks: OnStart requests the information update, its
 * answer asks for the form, and the form's end decides whether advertising is initialized. Each
 * step is started from the callback of the one before, so the order holds whether the service
 * answers at once or in a later frame. The callbacks capture a Ref and look the component up
 * again, since a form can be answered long after the call that opened it.
 */
#include "game/consent/ConsentZavo.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/Button.hpp"

namespace pc {

ConsentZavo::ConsentZavo() {
  Handler("ShowPrivacyOptionsForm", [this] { ShowPrivacyOptionsForm(); });
}

void ConsentZavo::OnStart() {
  consent_ = engine().service<ConsentService>();
  ads_ = engine().service<AdvertisingService>();
  // The button first: a local service answers the update before the call returns, and the
  // answer must find the button set up rather than be greyed out after it.
  if (Button* b = _privacyButton.get()) {
    b->onClick.AddListener([self = Ref<ConsentZavo>(this)] {
      if (ConsentZavo* z = self.get()) z->UpdatePrivacyButton();
    });
    b->SetInteractable(false);
  }
  if (!consent_) {
    log::Warning("ConsentZavo: there is no consent service; the consent flow does not run");
    flowEnded_ = true;
    return;
  }
  consent_->RequestConsentInfoUpdate(ConsentRequestParameters{},
                                     [self = Ref<ConsentZavo>(this)](const ConsentResult& error) {
                                       if (ConsentZavo* z = self.get())
                                         z->OnConsentInfoUpdated(error);
                                     });
}

void ConsentZavo::OnConsentInfoUpdated(const ConsentResult& error) {
  consentError = error;
  // Refreshed ahead of the error check, so the button follows the service's status after a failed
  // update too.
  UpdatePrivacyButton();
  if (error) {
    log::Errorf("Consent information update failed ({}): {}", error->code, error->message);
    flowEnded_ = true;
    return;
  }
  consent_->LoadAndShowConsentFormIfRequired(
      [self = Ref<ConsentZavo>(this)](const ConsentResult& formError) {
        if (ConsentZavo* z = self.get()) z->OnConsentFormClosed(formError);
      });
}

void ConsentZavo::OnConsentFormClosed(const ConsentResult& formError) {
  UpdatePrivacyButton();
  flowEnded_ = true;
  if (formError) {
    log::Errorf("Consent form failed ({}): {}", formError->code, formError->message);
    return;
  }
  // A form result without an error does not mean agreement: it also comes when no form was needed
  // or the player declined. The service is therefore asked before advertising starts.
  if (!consent_->CanRequestAds()) return;
  if (!ads_) {
    log::Warning("ConsentZavo: consent allows advertising, but there is no advertising service");
    return;
  }
  ads_->Initialize([] {});
}

void ConsentZavo::ShowPrivacyOptionsForm() {
  log::Info("Showing privacy options form.");
  if (!consent_) return;
  consent_->ShowPrivacyOptionsForm([self = Ref<ConsentZavo>(this)](const ConsentResult& error) {
    ConsentZavo* z = self.get();
    if (!z) return;
    if (error) log::Errorf("Error showing privacy options form with error: {}", error->message);
    z->UpdatePrivacyButton();
  });
}

void ConsentZavo::UpdatePrivacyButton() {
  Button* b = _privacyButton.get();
  if (!b) return;
  // Unknown counts like a missing service here: the button is enabled for Required alone.
  b->SetInteractable(consent_ && consent_->privacyOptionsRequirementStatus() ==
                                     PrivacyOptionsRequirementStatus::Required);
}

void ConsentZavo::Inspect(Inspection& out) const {
  out.Add("flowEnded", flowEnded_);
  out.Add("consentError", consentError ? consentError->message : std::string());
}

}  // namespace pc
