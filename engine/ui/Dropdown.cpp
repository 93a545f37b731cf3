/*
 * Lets the player pick one of a list of strings, building the open list as temporary scene objects
 * under the canvas. Show lays a transparent button over the whole canvas, which closes the list on
 * a tap elsewhere, and puts a panel with one button per option on it. An option's button goes
 * through SetValue, which updates the caption before it notifies, and then Hide destroys the list.
 */
#include "engine/ui/Dropdown.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiImage.hpp"
#include "engine/ui/UiRect.hpp"

namespace pc {

int Dropdown::Conform(int index) const {
  // An empty list would give clamp an upper bound of -1, below its lower one. With three options,
  // 7 becomes 2 and -1 becomes 0.
  if (options_.empty()) return 0;
  return std::clamp(index, 0, static_cast<int>(options_.size()) - 1);
}

void Dropdown::SetOptions(std::vector<std::string> options) {
  options_ = std::move(options);
  // The selection is kept by index, not by text, and a change made here notifies nobody: going
  // from five options to two turns 4 into 1.
  value_ = Conform(value_);
  if (expanded()) {  // rebuild the open list
    Hide();
    Show();
  }
  UpdateVisuals();
}

void Dropdown::SetValue(int index) {
  index = Conform(index);
  // Compared after conforming, so with three options and value 2, SetValue(9) is no change and
  // runs no handlers.
  if (index == value_) return;
  SetValueWithoutNotify(index);
  handlers.Invoke(engine(), HandlerArg{value_});
  onValueChanged.Invoke(value_);
}

void Dropdown::SetValueWithoutNotify(int index) {
  value_ = Conform(index);
  UpdateVisuals();
}

std::string Dropdown::selectedText() const {
  return options_.empty() ? std::string() : options_[static_cast<std::size_t>(value_)];
}

void Dropdown::UpdateVisuals() {
  if (Text* t = caption.get()) t->SetText(selectedText());
}

void Dropdown::OnPointerClick(const PointerData&) {
  if (!IsInteractable()) return;
  if (expanded())
    Hide();
  else
    Show();
}

void Dropdown::Show() {
  if (expanded() || !IsInteractable()) return;
  const UiRect* own = object().Get<UiRect>();
  Canvas* canvas = own ? own->canvas() : nullptr;
  if (!canvas) return;  // nowhere to put the list
  const UiBox at = own->CanvasBox();
  const Vec2 canvasSize = canvas->size();
  // Canvas y points up. With the dropdown from y 100 to 140 and four items of 40, the list needs
  // 160: 100 - 160 is below 0 and 140 + 160 fits, so it opens above. If neither side has room it
  // opens below.
  const float height = itemHeight * static_cast<float>(options_.size());
  // Below the dropdown, or above it when the screen ends first.
  const bool above = at.min.y - height < 0.f && at.max.y + height <= canvasSize.y;

  Engine& e = engine();
  // The list hangs under the canvas, not under the dropdown, so its listeners hold a Ref and check
  // it at the click.
  const Ref<Dropdown> self(this);
  // The last child of the canvas object draws over everything before it.
  SceneObject& list = e.CreateObject(object().name() + " List", &canvas->object());
  list.Add<UiRect>().Stretch();
  list.Add<UiImage>(Color{0.f, 0.f, 0.f, 0.f});  // invisible blocker over the whole canvas
  list.Add<Button>().onClick.AddListener([self] {
    if (Dropdown* d = self.get()) d->Hide();
  });

  SceneObject& panel = e.CreateObject("Items", &list);
  auto& panelRect = panel.Add<UiRect>();
  panelRect.Place(Vec2(0.f), Vec2(at.min.x, above ? at.max.y : at.min.y), Vec2(at.size().x, height),
                  Vec2(0.f, above ? 0.f : 1.f));
  panel.Add<UiImage>(listColor);

  for (std::size_t i = 0; i < options_.size(); ++i) {
    SceneObject& item = e.CreateObject("Item " + std::to_string(i), &panel);
    auto& r = item.Add<UiRect>();
    r.anchorMin = Vec2(0.f, 1.f);
    r.anchorMax = Vec2(1.f, 1.f);
    r.pivot = Vec2(0.5f, 1.f);
    r.anchoredPosition = Vec2(0.f, -itemHeight * static_cast<float>(i));
    // Rows hang from the panel's top edge, one itemHeight apart. At itemHeight 40, row 2 starts at
    // -80 and is 36 high, which leaves a gap of 4 before the next.
    r.sizeDelta = Vec2(-4.f, itemHeight - 4.f);
    item.Add<UiImage>(itemColor);
    const int index = static_cast<int>(i);
    item.Add<Button>().onClick.AddListener([self, index] {
      if (Dropdown* d = self.get()) {
        // Picking the current option notifies nobody but still closes the list.
        d->SetValue(index);
        d->Hide();
      }
    });
    SceneObject& label = e.CreateObject("Label", &item);
    label.Add<UiRect>().Stretch(8.f);
    auto& t = label.Add<Text>(options_[i], fontSize);
    t.SetColor(itemTextColor);
    t.alignment = TextAlign::MiddleLeft;
    // The label lies over its item, so it must let the tap through to the button.
    t.raycastTarget = false;
  }
  list_ = Ref<SceneObject>(&list);
}

void Dropdown::Hide() {
  SceneObject* list = list_.get();
  if (!list) return;
  list->SetActive(false);  // no hits or drawing for the rest of this frame
  engine().Destroy(list);
  list_.reset();
}

void Dropdown::OnDisable() {
  Interactable::OnDisable();
  // The list is not a child of the dropdown and would stay on screen without this.
  Hide();
}

void Dropdown::Inspect(Inspection& out) const {
  Interactable::Inspect(out);
  out.Add("value", int64_t{value_});
  out.Add("text", selectedText());
  out.Add("options", static_cast<int64_t>(options_.size()));
  out.Add("expanded", expanded());
}

}  // namespace pc
