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

  const Vec2 size(640.f, 170.f);
  SceneObject& banner =
      kit::Panel(s, root, "Warning", anchor, position, size, Color{0.45f, 0.08f, 0.06f, 0.94f});
  kit::Label(s, banner, "Title", tx.title, Vec2(0.5f, 1.f), Vec2(0.f, -42.f),
             Vec2(size.x - 20.f, 60.f), 36.f, TextAlign::MiddleCenter, c::kGold);
  kit::Label(s, banner, "Body", tx.body, Vec2(0.f, 0.f), Vec2(250.f, 48.f), Vec2(460.f, 60.f), 28.f,
             TextAlign::MiddleLeft);
  kit::PushButton(s, banner, "Ok", tx.ok, Vec2(1.f, 0.f), Vec2(-90.f, 48.f), Vec2(140.f, 72.f),
                  &root, "Dismiss", c::kButtonGrey);
  banner.SetActive(false);
  checker.warningPanel = &banner;
  return checker;
}

}  // namespace pc
