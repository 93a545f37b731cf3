#pragma once
// The game's own consent service: no vendor, no network. The answer lives in the save
// ("ConsentAnswer", saved as soon as it is given) and is asked on the consent form of the
// scene on screen (ConsentForm, found among the live scenes when a form is to show).
//
// - The information update reads the stored answer. Consent is required where the device's
//   privacy rules say so (ConsentRules); then, until the player has answered, the consent
//   form shows. A stored answer that is not one of the known ones counts as none (logged),
//   so the player is asked again.
// - Advertising may start where consent is not required, or once the player has agreed.
// - The privacy options are always offered once the update has succeeded, so that an
//   answer can be changed at any time.
//
// Errors, reported to the callback (codes below): no save to read or write the answer, a
// form asked for before the information update, no consent form in the scenes on screen,
// a form already showing. Callbacks run before the call returns, except a form's, which
// runs when the player answers it (never, if its scene ends first). Main thread only.
#include "engine/device/ConsentService.hpp"

namespace pc {

class Engine;

class LocalConsentService final : public ConsentService {
 public:
  enum ErrorCode : int { kNoStore = 1, kNotUpdated = 2, kNoForm = 3, kFormShowing = 4 };

  // Both must outlive the service.
  LocalConsentService(Engine& engine, const ConsentRules& rules);

  void RequestConsentInfoUpdate(const ConsentRequestParameters& params,
                                ConsentCallback done) override;
  void LoadAndShowConsentFormIfRequired(ConsentCallback done) override;
  void ShowPrivacyOptionsForm(ConsentCallback done) override;
  PrivacyOptionsRequirementStatus privacyOptionsRequirementStatus() const override;
  bool CanRequestAds() const override;

  // The stored answer: keys::kConsentAgreed, keys::kConsentDeclined, or 0 for none.
  int answer() const;

 private:
  enum class FormKind { Consent, PrivacyOptions };
  void Show(FormKind kind, ConsentCallback done);

  Engine& engine_;
  const ConsentRules& rules_;
  bool updated_ = false;  // an information update has succeeded in this run
};

}  // namespace pc
