/*
 * Keeps the player's consent answer in the save and asks for it through a form found in the live
 * scenes. A successful information update sets the flag that both form calls require; they then go
 * through Show, which opens the form and saves what it returns. Nothing caches the answer, so each
 * query reads the store as it stands.
 */
#include "game/consent/LocalConsentService.hpp"

#include <utility>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/store/PersistentStore.hpp"
#include "game/consent/ConsentForm.hpp"
#include "game/core/Keys.hpp"

namespace pc {
namespace {

ConsentError Error(int code, std::string message) {
  return ConsentError{code, std::move(message)};
}

}  // namespace

LocalConsentService::LocalConsentService(Engine& engine, const ConsentRules& rules)
    : engine_(engine), rules_(rules) {}

int LocalConsentService::answer() const {
  const PersistentStore* store = engine_.store();
  if (!store || !store->HasKey(keys::kConsentAnswer)) return 0;
  const int v = store->GetInt(keys::kConsentAnswer, 0);
  // Any other stored number becomes 0, so callers treat it like no answer and need not check it
  // themselves.
  return v == keys::kConsentAgreed || v == keys::kConsentDeclined ? v : 0;
}

void LocalConsentService::RequestConsentInfoUpdate(const ConsentRequestParameters&,
                                                   ConsentCallback done) {
  const PersistentStore* store = engine_.store();
  if (!store) {
    if (done) done(Error(kNoStore, "there is no save to keep the consent answer in"));
    return;
  }
  // HasKey tells an unreadable answer from a first run, since answer() is 0 for both; only the
  // former deserves a warning.
  if (store->HasKey(keys::kConsentAnswer) && answer() == 0)
    log::Warning("The stored consent answer is not one the game knows; the player is asked again");
  updated_ = true;
  if (done) done(std::nullopt);
}

void LocalConsentService::LoadAndShowConsentFormIfRequired(ConsentCallback done) {
  if (!updated_) {
    if (done) done(Error(kNotUpdated, "the consent information was not updated first"));
    return;
  }
  // When no form is needed the callback still runs, without an error, so the caller's flow goes
  // on.
  if (!rules_.ConsentRequired() || answer() != 0) {
    if (done) done(std::nullopt);
    return;
  }
  Show(FormKind::Consent, std::move(done));
}

void LocalConsentService::ShowPrivacyOptionsForm(ConsentCallback done) {
  if (!updated_) {
    if (done) done(Error(kNotUpdated, "the consent information was not updated first"));
    return;
  }
  Show(FormKind::PrivacyOptions, std::move(done));
}

void LocalConsentService::Show(FormKind kind, ConsentCallback done) {
  ConsentForm* form = nullptr;
  for (ConsentForm* f : engine_.FindAll<ConsentForm>(true)) {
    if (f->showing()) {
      if (done) done(Error(kFormShowing, "a consent form is already showing"));
      return;
    }
    // The first form is remembered but the search goes on, because a later one may already be
    // showing and must refuse the request.
    if (!form) form = f;
  }
  if (!form) {
    if (done) done(Error(kNoForm, "this screen has no consent form"));
    return;
  }
  Engine* engine = &engine_;
  form->Show(
      kind == FormKind::Consent ? ConsentForm::Mode::Consent : ConsentForm::Mode::PrivacyOptions,
      answer(), [engine, done = std::move(done)](ConsentForm::Answer a) {
        // Kept leaves the save untouched; the callback below still runs, so the caller learns that
        // the form has closed.
        if (a != ConsentForm::Answer::Kept) {
          if (PersistentStore* store = engine->store()) {
            store->SetInt(keys::kConsentAnswer, a == ConsentForm::Answer::Agreed
                                                    ? keys::kConsentAgreed
                                                    : keys::kConsentDeclined);
            // A save that fails now is retried by the store, and the player told.
            store->Save();
          }
        }
        // Runs after the answer is stored, so a caller that asks CanRequestAds from here sees the
        // new answer.
        if (done) done(std::nullopt);
      });
}

PrivacyOptionsRequirementStatus LocalConsentService::privacyOptionsRequirementStatus() const {
  // Required whatever the consent rules or the stored answer say, once an update has succeeded.
  return updated_ ? PrivacyOptionsRequirementStatus::Required
                  : PrivacyOptionsRequirementStatus::Unknown;
}

bool LocalConsentService::CanRequestAds() const {
  return !rules_.ConsentRequired() || answer() == keys::kConsentAgreed;
}

}  // namespace pc
