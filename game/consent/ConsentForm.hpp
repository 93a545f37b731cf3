#pragma once
// The consent form in the game's own interface: a modal window that asks whether the
// player agrees to advertising (AGREE, DECLINE) and, opened as the privacy options, shows
// the answer given and offers BACK to keep it. The consent service shows it and is told
// the answer; the form itself stores nothing.
//
// It sits on an object that stays active; `panel` is the window that shows and hides.
// Every reference is optional. Main thread only.
#include <functional>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/SceneObject.hpp"

namespace pc {

class Text;

class ConsentForm final : public Component {
 public:
  PC_COMPONENT(ConsentForm)
  ConsentForm();

  enum class Mode { Consent, PrivacyOptions };
  enum class Answer { Agreed, Declined, Kept };
  using Done = std::function<void(Answer)>;

  // Texts the form writes itself (a translation replaces them).
  struct Texts {
    std::string consentTitle = "YOUR PRIVACY";
    std::string optionsTitle = "PRIVACY OPTIONS";
    std::string question =
        "Patrol City sends nothing over the network. Do you agree to advertising in the "
        "game? You can change your answer at any time: SETTINGS, PRIVACY OPTIONS.";
    std::string agreedNow = "Your answer now: you agree.";
    std::string declinedNow = "Your answer now: you decline.";
  };
  Texts texts;

  Ref<SceneObject> panel;       // the modal window, hidden until shown
  Ref<Text> title, body;        // written by Show
  Ref<SceneObject> backButton;  // shown for the privacy options only

  bool showing() const { return done_ != nullptr; }
  // Shows the window; `current` is the stored answer (keys::kConsentAgreed, ...; 0 for
  // none). `done` runs once, when the player answers; never when the form ends unanswered
  // with its scene. The caller makes sure no other showing is under way.
  void Show(Mode mode, int current, Done done);

  // Writes the title and the text again from `texts` while the form shows (after the
  // player's language changed); nothing when it is not showing.
  void RewriteTexts();

  void Inspect(Inspection& out) const override;

 protected:
  void OnDestroy() override { done_ = nullptr; }

 private:
  void Close(Answer answer);
  void WriteTexts();

  Mode mode_ = Mode::Consent;
  int current_ = 0;  // the stored answer shown
  Done done_;
};

}  // namespace pc
