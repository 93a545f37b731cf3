/*
 * Show stores the mode, the known answer and the callback, fills in the texts and then opens the
 * panel; a button press goes to Close, which hides the panel and passes the answer on. The stored
 * callback doubles as the showing state, so without one neither a press nor a rewrite of the texts
 * has any effect.
 */
#include "game/consent/ConsentForm.hpp"

#include <utility>

#include "engine/ui/Text.hpp"
#include "game/core/Keys.hpp"

namespace pc {

ConsentForm::ConsentForm() {
  Handler("Agree", [this] { Close(Answer::Agreed); });
  Handler("Decline", [this] { Close(Answer::Declined); });
  Handler("Back", [this] { Close(Answer::Kept); });
}

void ConsentForm::Show(Mode mode, int current, Done done) {
  mode_ = mode;
  current_ = current;
  done_ = std::move(done);
  WriteTexts();
  if (SceneObject* back = backButton.get()) back->SetActive(mode == Mode::PrivacyOptions);
  if (SceneObject* p = panel.get()) p->SetActive(true);
}

void ConsentForm::RewriteTexts() {
  if (showing()) WriteTexts();
}

void ConsentForm::WriteTexts() {
  const bool options = mode_ == Mode::PrivacyOptions;
  if (Text* t = title.get()) t->SetText(options ? texts.optionsTitle : texts.consentTitle);
  if (Text* b = body.get()) {
    std::string text = texts.question;
    if (options && current_ == keys::kConsentAgreed) text += "\n" + texts.agreedNow;
    if (options && current_ == keys::kConsentDeclined) text += "\n" + texts.declinedNow;
    b->SetText(text);
  }
}

void ConsentForm::Close(Answer answer) {
  if (!done_) return;  // not showing: a stray press
  // BACK keeps the answer; on the first-run form there is none to keep.
  if (answer == Answer::Kept && mode_ == Mode::Consent) return;
  if (SceneObject* p = panel.get()) p->SetActive(false);
  // The member is emptied before the call, so the form already counts as not showing while the
  // callback runs, and a second press cannot answer twice.
  Done done = std::exchange(done_, nullptr);
  done(answer);
}

void ConsentForm::Inspect(Inspection& out) const {
  out.Add("showing", showing());
  out.Add("mode", std::string(mode_ == Mode::Consent ? "consent" : "privacyOptions"));
}

}  // namespace pc
