#include "scenes/oyun/OyunMenus.hpp"

#include "engine/core/Log.hpp"
#include "engine/ui/UiRect.hpp"
#include "game/menu/FPSbak.hpp"
#include "game/menu/FpsBelirt.hpp"
#include "game/menu/SettingsManager.hpp"
#include "scenes/kit/ConnectivityWarning.hpp"
#include "scenes/kit/SettingsPanel.hpp"
#include "scenes/kit/Ui.hpp"
#include "scenes/oyun/OyunHud.hpp"

namespace pc {

void BuildOyunMenus(Scene& s, const OyunHud& hud) {
  SceneObject* pause = hud.pauseEkran;
  SceneObject* box = pause ? pause->FindChild("Box") : nullptr;
  SceneObject* screens = pause ? pause->parent() : nullptr;
  if (!box || !screens) {
    log::Error("Oyun: the pause screen has no box for the SETTINGS button");
    return;
  }
  const SettingsPanelUi settings = BuildSettingsPanel(s, *screens, pause, false);
  // A fifth button under GARAGE: the box grows by one row downwards (its title, pinned to
  // the top, moves up with the box's top).
  if (UiRect* r = box->Get<UiRect>()) r->sizeDelta.y += 140.f;
  kit::PushButton(s, *box, "Settings", "SETTINGS", {0.5f, 0.5f}, {0.f, -340.f}, {480.f, 110.f},
                  &settings.settings->object(), "Open", kit::colors::kButton, "settings");

  // In the middle, under the call prompt and the fire banner and over the officer's or the
  // car's roof as the cameras show them; over the interface, under the dialogs ("Screens",
  // 10).
  BuildConnectivityWarning(s, "ConnectivityCanvas", 8, {0.5f, 1.f}, {0.f, -445.f});

  SceneObject& fps = s.CreateObject("FrameRate");
  fps.Add<FPSbak>();
  fps.Add<FpsBelirt>();
}

}  // namespace pc
