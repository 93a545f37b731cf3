/*
 * Loads, cleans, shows and stores one typed name. The cleaned text sits in tutorialText_, which
 * feeds both the label and the input field: start-up fills it from the store, SaveThis from the
 * field. Both paths go through CleanName, so the label does not show raw text.
 */
#include "game/garage/SaveField.hpp"

#include "engine/core/Engine.hpp"
#include "engine/input/Utf8Text.hpp"
#include "engine/store/PersistentStore.hpp"
#include "game/core/Keys.hpp"

namespace pc {

SaveField::SaveField() {
  Handler("SaveThis", [this] { SaveThis(); });
  Handler("EditName", [this] { EditName(); });
}

std::string SaveField::CleanName(std::string_view typed) {
  // Cleaning comes before cutting, so dropped characters do not use up the limit: 3 control
  // characters followed by 20 letters keep all 20 letters.
  const std::string clean = SanitizeTypedText(typed);
  return std::string(FirstCodePoints(clean, kNameLimit));
}

void SaveField::OnStart() {
  PersistentStore* store = engine().store();
  if (SceneObject* panel = own.get()) {
    // Without a store this is false, so the panel then opens at each start.
    const bool shownBefore = store && store->GetInt(keys::kIlkDefaSaveField, 0) != 0;
    panel->SetActive(!shownBefore);
    if (!shownBefore && store) store->SetInt(keys::kIlkDefaSaveField, 1);
  }
  tutorialText_ = CleanName(store ? store->GetString(keys::kTutorialTextKeyName) : std::string());
  Show();
  if (InputField* field = inputText.get()) {
    // A limit of 0 is replaced as well as one above 20; a tighter one such as 12 stays.
    if (field->characterLimit() == 0 || field->characterLimit() > kNameLimit)
      field->SetCharacterLimit(kNameLimit);
    field->SetTextWithoutNotify(tutorialText_);
  }
}

void SaveField::SaveThis() {
  const InputField* field = inputText.get();
  if (!field) return;
  tutorialText_ = CleanName(field->text());
  PersistentStore* store = engine().store();
  if (!store) {
    Show();
    return;
  }
  store->SetString(keys::kTutorialTextKeyName, tutorialText_);
  // Shown as read back, so the label always shows what the save holds.
  tutorialText_ = CleanName(store->GetString(keys::kTutorialTextKeyName));
  Show();
}

void SaveField::EditName() {
  InputField* field = inputText.get();
  if (SceneObject* panel = own.get(); panel && !panel->activeSelf()) {
    panel->SetActive(true);
    // Refilled only when the panel was hidden, so text being typed in an open panel is not
    // overwritten.
    if (field) field->SetTextWithoutNotify(tutorialText_);
  }
  if (!field) return;
  if (field->focused())
    field->EndEdit();
  else
    field->Focus();
}

void SaveField::Show() {
  if (Text* label = policeName.get()) label->SetText(tutorialText_);
}

void SaveField::Inspect(Inspection& out) const {
  out.Add("tutorialText", tutorialText_);
  out.Add("panelShown", own && own->activeInHierarchy());
}

}  // namespace pc
