#include "scenes/garage/GarageSideButtons.hpp"

#include "engine/ui/Canvas.hpp"
#include "engine/ui/UiImage.hpp"
#include "scenes/kit/Ui.hpp"

namespace pc {
namespace {

constexpr const char* kCanvasName = "GarageSideButtons";
// Left column, canvas units from the top-left corner: CREDITS ends 198 below the top, the
// arrow starts 414 below it on the shortest screen (phone-shaped, 978 units high).
constexpr float kFirstTop = 214.f;
constexpr float kStep = 92.f;
constexpr float kWidth = 320.f;
constexpr float kHeight = 76.f;

}  // namespace

SceneObject& GarageSideCanvas(Scene& s) {
  if (SceneObject* existing = s.FindRoot(kCanvasName)) return *existing;
  // Under the garage's canvas (order 0): its notices and loading screen draw over these.
  SceneObject& canvas = kit::ScreenCanvas(s, kCanvasName, -1);
  Canvas& c = *canvas.Get<Canvas>();
  c.scaler.referenceResolution = Vec2(1920.f, 1080.f);
  c.scaler.matchWidthOrHeight = 0.5f;
  return canvas;
}

Button& SideButton(Scene& s, int slot, std::string name, std::string_view caption,
                   SceneObject& target, std::string handler, std::string control) {
  const float top = kFirstTop + kStep * static_cast<float>(slot);
  return kit::PushButton(s, GarageSideCanvas(s), std::move(name), caption, Vec2(0.f, 1.f),
                         Vec2(30.f + kWidth / 2.f, -top - kHeight / 2.f), Vec2(kWidth, kHeight),
                         &target, std::move(handler), kit::colors::kButton, std::move(control));
}

SceneObject& SideBadge(Scene& s, Button& button, std::string_view text) {
  constexpr float kSize = 34.f;
  // Just right of the button, clear of its caption; nothing else is drawn there.
  SceneObject& badge =
      kit::Panel(s, button.object(), "Badge", Vec2(1.f, 0.5f), Vec2(kSize / 2.f + 10.f, 0.f),
                 Vec2(kSize), kit::colors::kButtonRed);
  badge.Get<UiImage>()->raycastTarget = false;
  kit::Label(s, badge, "Text", text, Vec2(0.5f), Vec2(0.f), Vec2(kSize), 28.f);
  badge.SetActive(false);
  return badge;
}

}  // namespace pc
