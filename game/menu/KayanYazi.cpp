#include "game/menu/KayanYazi.hpp"

#include "engine/core/Engine.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/UiRect.hpp"

namespace pc {

void KayanYazi::OnStart() {
  UiRect* rect = textRect.get();
  if (rect == nullptr) return;
  startPos = rect->anchoredPosition.x;
  // The parent's box as UiRect lays out: the nearest ancestor with a layout or a canvas (a
  // plain grouping object takes its own parent's box).
  float parentWidth = 0.f;
  for (SceneObject* p = rect->object().parent(); p != nullptr; p = p->parent()) {
    if (const UiRect* parentRect = p->Get<UiRect>()) {
      parentWidth = parentRect->CanvasBox().size().x;
      break;
    }
    if (const Canvas* canvas = p->Get<Canvas>()) {
      parentWidth = canvas->size().x;
      break;
    }
  }
  endPos = -rect->CanvasBox().size().x - parentWidth;
}

void KayanYazi::OnFrame() {
  UiRect* rect = textRect.get();
  if (rect == nullptr) return;
  rect->anchoredPosition.x -= speed * engine().time().deltaTime;
  if (rect->anchoredPosition.x < endPos) rect->anchoredPosition.x = startPos;
}

void KayanYazi::Inspect(Inspection& out) const {
  out.Add("startPos", double{startPos});
  out.Add("endPos", double{endPos});
  if (const UiRect* rect = textRect.get()) out.Add("x", double{rect->anchoredPosition.x});
}

}  // namespace pc
