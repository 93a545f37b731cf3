/*
 * Builds a canvas with an InternetChecker on a stretched root and the banner as that root's child,
 * then returns the checker. Because the checker sits above the banner, hiding the banner leaves
 * the checker's own object active. OK sends "Dismiss" to the root, not to the banner.
 */
#include "scenes/kit/ConnectivityWarning.hpp"

#include "engine/ui/UiRect.hpp"
#include "game/consent/InternetChecker.hpp"
#include "scenes/kit/Ui.hpp"

namespace pc {

InternetChecker& BuildConnectivityWarning(Scene& s, std::string canvasName, int sortOrder,
                                          Vec2 anchor, Vec2 position, const ConnectivityTexts& tx) {
  namespace c = kit::colors;
  SceneObject& canvas = kit::ScreenCanvas(s, std::move(canvasName), sortOrder);
  SceneObject& root = s.CreateObject("Connectivity", &canvas);
  root.Add<UiRect>().Stretch();
  InternetChecker& checker = root.Add<InternetChecker>();

  // Small enough to leave the officer and the car in sight: two lines beside OK.
  const Vec2 size(620.f, 110.f);
  SceneObject& banner =
      kit::Panel(s, root, "Warning", anchor, position, size, Color{0.45f, 0.08f, 0.06f, 0.94f});
  // The text spans 10 to 480 of the banner's 620, and OK spans 495 to 605, so a longer translation
  // has little room to spare.
  kit::Label(s, banner, "Title", tx.title, Vec2(0.f, 1.f), Vec2(245.f, -32.f), Vec2(470.f, 50.f),
             32.f, TextAlign::MiddleLeft, c::kGold);
  kit::Label(s, banner, "Body", tx.body, Vec2(0.f, 0.f), Vec2(245.f, 30.f), Vec2(470.f, 40.f), 24.f,
             TextAlign::MiddleLeft);
  kit::PushButton(s, banner, "Ok", tx.ok, Vec2(1.f, 0.5f), Vec2(-70.f, 0.f), Vec2(110.f, 76.f),
                  &root, "Dismiss", c::kButtonGrey, "dismissWarning");
  banner.SetActive(false);
  checker.warningPanel = &banner;
  return checker;
}

}  // namespace pc
