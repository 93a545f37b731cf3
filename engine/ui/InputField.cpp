/*
 * Appends typed text to one line, cleans it and reports changes and the end of an edit. New text
 * goes through Store, which also refreshes the label and caret; SetText then raises onValueChanged
 * if the stored text differs. Focus and EndEdit ask the event system to move the focus, which
 * calls back GainFocus and LoseFocus; without that service they call them directly.
 */
#include "engine/ui/InputField.hpp"

#include <SDL2/SDL_keycode.h>

#include "engine/core/Engine.hpp"
#include "engine/input/Utf8Text.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Text.hpp"

namespace pc {

bool InputField::Store(std::string_view t) {
  std::string clean = SanitizeTypedText(t);
  if (limit_ > 0) clean = std::string(FirstCodePoints(clean, limit_));
  // Compared after cleaning and cutting, so input that is dropped entirely notifies nobody.
  if (clean == text_) return false;
  text_ = std::move(clean);
  UpdateVisuals();
  return true;
}

void InputField::SetText(std::string_view t) {
  if (Store(t)) onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(std::string_view t) {
  Store(t);
}

void InputField::SetCharacterLimit(std::size_t limit) {
  limit_ = limit;
  SetText(text_);
}

void InputField::Focus() {
  if (!IsInteractable() || focused_) return;
  if (EventSystem* events = engine().service<EventSystem>())
    events->SetFocus(this);  // calls GainFocus
  else
    GainFocus();
}

void InputField::GainFocus() {
  if (focused_) return;
  focused_ = true;
  textAtFocus_ = text_;
  UpdateVisuals();
}

void InputField::LoseFocus() {
  if (!focused_) return;
  // Cleared before the handlers run, so a handler that calls EndEdit returns at once.
  focused_ = false;
  UpdateVisuals();
  endEditHandlers.Invoke(engine(), HandlerArg{text_});
  onEndEdit.Invoke(text_);
}

void InputField::EndEdit() {
  if (!focused_) return;
  if (EventSystem* events = engine().service<EventSystem>(); events && events->focus() == this)
    events->SetFocus(nullptr);  // calls LoseFocus
  else
    LoseFocus();
}

void InputField::CancelEdit() {
  if (!focused_) return;
  // Restored before the edit ends, so the end handlers receive the old text.
  SetText(textAtFocus_);
  EndEdit();
}

void InputField::HandleKeyboard(const KeyboardEvent& e) {
  if (!focused_) return;
  if (e.kind == KeyboardEventKind::Text) {
    if (limit_ == 0) {
      SetText(text_ + e.text);
      return;
    }
    // The inner min keeps the unsigned subtraction from wrapping. With a limit of 8 and 6
    // characters present, room is 2 and "abc" adds "ab".
    const std::size_t room = limit_ - std::min(limit_, CodePointCount(text_));
    SetText(text_ + std::string(FirstCodePoints(e.text, room)));
    return;
  }
  if (e.kind != KeyboardEventKind::KeyDown) return;
  switch (e.key) {
    case SDLK_BACKSPACE: {  // repeats while held, as text editors do
      std::string t = text_;
      DropLastCodePoint(t);
      SetText(t);
      break;
    }
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
      if (!e.repeat) EndEdit();
      break;
    case SDLK_ESCAPE:
      if (!e.repeat) CancelEdit();
      break;
    default: break;
  }
}

void InputField::OnPointerClick(const PointerData&) {
  Focus();
}

void InputField::UpdateVisuals() {
  if (Text* t = textComponent.get()) {
    t->SetText(text_);
    t->caret = focused_;
  }
  if (Text* p = placeholder.get()) p->SetEnabled(text_.empty() && !focused_);
}

void InputField::OnEnable() {
  Interactable::OnEnable();
  UpdateVisuals();
}

void InputField::OnDisable() {
  // Disabling a focused field ends its edit, handlers included, and keeps the typed text.
  EndEdit();
  Interactable::OnDisable();
}

void InputField::Inspect(Inspection& out) const {
  Interactable::Inspect(out);
  out.Add("text", text_);
  out.Add("focused", focused_);
  out.Add("characterLimit", static_cast<int64_t>(limit_));
}

}  // namespace pc
