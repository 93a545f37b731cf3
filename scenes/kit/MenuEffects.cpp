#include "scenes/kit/MenuEffects.hpp"

#include <string>
#include <utility>

#include <unicode/utf8.h>

#include "engine/ui/Text.hpp"
#include "engine/ui/UiImage.hpp"
#include "engine/ui/UiRect.hpp"
#include "game/menu/ButtonStripeEffect.hpp"
#include "game/menu/KayanYazi.hpp"
#include "scenes/kit/Ui.hpp"

namespace pc::kit {
namespace {

constexpr float kStripeWidth = 48.f;
constexpr float kStripeMargin = 8.f;            // inside the button's edges
constexpr Color kStripe{1.f, 1.f, 1.f, 0.30f};  // light enough to read the caption through

// The UI font's advance is at most about 0.62 of its size for capitals and digits (DejaVu
// Sans), so this width holds the whole line: the text leaves the screen before it starts
// over, never while still in sight.
constexpr float kAdvancePerSize = 0.62f;

float LineWidth(std::string_view text, float fontSize) {
  int32_t i = 0, codePoints = 0;
  const auto n = static_cast<int32_t>(text.size());
  while (i < n) {
    UChar32 c = 0;
    U8_NEXT(text.data(), i, n, c);
    ++codePoints;
  }
  return static_cast<float>(codePoints) * fontSize * kAdvancePerSize;
}

}  // namespace

ButtonStripeEffect& ButtonStripe(Scene& s, Button& button) {
  SceneObject& host = button.object();
  const Vec2 size = host.Get<UiRect>()->sizeDelta;
  SceneObject& stripeObject = s.CreateObject("Stripe", &host);
  UiRect& rect = stripeObject.Add<UiRect>();
  rect.Place(Vec2(0.5f), Vec2(0.f), Vec2(kStripeWidth, size.y - 2.f * kStripeMargin));
  UiImage& image = stripeObject.Add<UiImage>(kStripe);
  image.raycastTarget = false;  // a press lands on the button, stripe or not

  ButtonStripeEffect& effect = host.Add<ButtonStripeEffect>();
  effect.stripe = &rect;
  effect.stripeImage = &image;
  const float reach = size.x / 2.f - kStripeWidth / 2.f - kStripeMargin;
  effect.startX = -reach;
  effect.endX = reach;
  return effect;
}

KayanYazi& ScrollingBand(Scene& s, std::string canvasName, int sortOrder, std::string_view text,
                         float height, float speed) {
  SceneObject& canvas = ScreenCanvas(s, std::move(canvasName), sortOrder);
  SceneObject& band = s.CreateObject("Tips", &canvas);
  UiRect& bandRect = band.Add<UiRect>();
  bandRect.anchorMin = Vec2(0.f, 0.f);
  bandRect.anchorMax = Vec2(1.f, 0.f);
  bandRect.pivot = Vec2(0.5f, 0.f);
  bandRect.anchoredPosition = Vec2(0.f);
  bandRect.sizeDelta = Vec2(0.f, height);
  band.Add<UiImage>(Color{0.f, 0.f, 0.f, 0.45f}).raycastTarget = false;

  // Starts just off the right edge; KayanYazi takes it back there once it has left the left
  // edge (its own width and the band's behind the start).
  const float fontSize = height * 0.65f;
  SceneObject& line = s.CreateObject("Text", &band);
  line.Add<UiRect>().Place(Vec2(1.f, 0.5f), Vec2(0.f), Vec2(LineWidth(text, fontSize), height),
                           Vec2(0.f, 0.5f));
  Text& label = line.Add<Text>(text, fontSize);
  label.alignment = TextAlign::MiddleLeft;
  label.wrap = false;
  label.raycastTarget = false;
  label.SetColor(Color{0.92f, 0.94f, 1.f, 1.f});

  KayanYazi& scroller = band.Add<KayanYazi>();
  scroller.textRect = line.Get<UiRect>();
  scroller.speed = speed;
  return scroller;
}

}  // namespace pc::kit
