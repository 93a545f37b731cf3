#pragma once
// A one-line text field. A click gives it the keyboard focus; typed text (SDL text input
// or InputFeed::TextInput) is appended up to `characterLimit` characters (code points;
// 0 for no limit), Backspace removes the last character, Return or a click elsewhere ends
// the edit, and Escape ends it with the text put back as it was when the edit began.
// Ending an edit runs the bound handlers with the text (a string) and onEndEdit.
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/input/InputEvents.hpp"
#include "engine/ui/HandlerBindings.hpp"
#include "engine/ui/Interactable.hpp"
#include "engine/ui/UiEvent.hpp"

namespace pc {

class Text;

class InputField : public Interactable, public ClickTarget {
 public:
  PC_COMPONENT(InputField)

  const std::string& text() const { return text_; }
  // Control characters and broken UTF-8 are dropped, then the limit cuts the rest.
  void SetText(std::string_view t);
  void SetTextWithoutNotify(std::string_view t);

  std::size_t characterLimit() const { return limit_; }
  void SetCharacterLimit(std::size_t limit);  // cuts the current text to fit

  bool focused() const { return focused_; }
  // Takes the keyboard focus (through the event system, which ends any other edit).
  void Focus();
  // Ends the edit: focus goes, handlers and onEndEdit run. No-op when not focused.
  void EndEdit();
  // Ends the edit with the text as it was at Focus().
  void CancelEdit();

  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;
  HandlerBindings endEditHandlers;

  // Shows the text, and the hint shown while the field is empty and not focused.
  Ref<Text> textComponent;
  Ref<Text> placeholder;

  // One key or text event while focused (the event system calls this).
  void HandleKeyboard(const KeyboardEvent& e);
  // Called by the event system when it moves the focus.
  void GainFocus();
  void LoseFocus();

  void OnPointerClick(const PointerData& p) override;
  void Inspect(Inspection& out) const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool Store(std::string_view t);  // true when the text changed
  void UpdateVisuals();

  std::string text_;
  std::string textAtFocus_;
  std::size_t limit_ = 0;
  bool focused_ = false;
};

}  // namespace pc
