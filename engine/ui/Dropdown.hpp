#pragma once
// A choice among options. A click opens the list over everything else on the canvas (a
// blocker under it closes the list on a click anywhere else); a click on an option
// selects it and closes the list. A change runs the bound handlers with the index (an
// int) and the listeners. The list is made of ordinary widgets (UiImage, Button, Text),
// so hit tests, automation clicks and drawing treat it like any other.
#include <string>
#include <vector>

#include "engine/ui/HandlerBindings.hpp"
#include "engine/ui/Interactable.hpp"
#include "engine/ui/UiEvent.hpp"

namespace pc {

class Text;

class Dropdown : public Interactable, public ClickTarget {
 public:
  PC_COMPONENT(Dropdown)

  const std::vector<std::string>& options() const { return options_; }
  // Keeps the index inside the new list, without notifying.
  void SetOptions(std::vector<std::string> options);

  int value() const { return value_; }
  // Clamped to the options; notifies only on a change.
  void SetValue(int index);
  void SetValueWithoutNotify(int index);
  // The selected option ("" without options).
  std::string selectedText() const;

  UiEvent<int> onValueChanged;
  HandlerBindings handlers;
  Ref<Text> caption;  // shows the selected option

  // The list.
  bool expanded() const { return list_.alive(); }
  void Show();
  void Hide();
  // The object holding the open list's items ("Item 0", "Item 1" ...), for tests and
  // automation; null when closed.
  SceneObject* listObject() const { return list_.get(); }
  float itemHeight = 60.f;  // canvas units
  float fontSize = 30.f;    // canvas units
  Color listColor{0.12f, 0.13f, 0.16f, 0.96f};
  Color itemColor{0.22f, 0.24f, 0.28f, 1.f};
  Color itemTextColor{1.f, 1.f, 1.f, 1.f};

  void OnPointerClick(const PointerData& p) override;
  void Inspect(Inspection& out) const override;

 protected:
  void OnDisable() override;

 private:
  int Conform(int index) const;
  void UpdateVisuals();

  std::vector<std::string> options_;
  int value_ = 0;
  Ref<SceneObject> list_;
};

}  // namespace pc
