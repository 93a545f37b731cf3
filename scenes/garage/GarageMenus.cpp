#include "scenes/garage/GarageMenus.hpp"

#include "engine/ui/ModalPanel.hpp"
#include "game/consent/ConsentForm.hpp"
#include "game/consent/ConsentZavo.hpp"
#include "game/menu/FPSbak.hpp"
#include "game/menu/FpsBelirt.hpp"
#include "game/menu/SettingsManager.hpp"
#include "scenes/kit/ConnectivityWarning.hpp"
#include "scenes/kit/SettingsPanel.hpp"
#include "scenes/kit/Ui.hpp"

namespace pc {
namespace {

using namespace kit;
namespace c = kit::colors;

constexpr Vec2 kCentre{0.5f, 0.5f}, kTop{0.5f, 1.f}, kBottom{0.5f, 0.f};

// The consent form: a modal window over everything else of the garage, hidden until the
// consent service shows it.
ConsentForm& BuildConsentForm(Scene& s, SceneObject& canvas) {
  SceneObject& formObject = s.CreateObject("Consent", &canvas);
  ConsentForm& form = formObject.Add<ConsentForm>();
  SceneObject& panel = Backdrop(s, canvas, "ConsentPanel", Color{0.f, 0.f, 0.f, 0.75f});
  panel.Add<ModalPanel>();
  const Vec2 size(1200.f, 640.f);
  SceneObject& window =
      Panel(s, panel, "Window", kCentre, {0.f, 0.f}, size, Color{0.06f, 0.09f, 0.18f, 0.98f});
  form.title = &Label(s, window, "Title", form.texts.consentTitle, kTop, {0.f, -70.f},
                      {size.x - 40.f, 90.f}, 60.f, TextAlign::MiddleCenter, c::kGold);
  form.body = &Label(s, window, "Body", form.texts.question, kCentre, {0.f, 40.f},
                     {size.x - 120.f, 260.f}, 38.f);
  PushButton(s, window, "Agree", "AGREE", kBottom, {-300.f, 90.f}, {360.f, 110.f}, &formObject,
             "Agree", c::kButtonGreen, "menuOk");
  PushButton(s, window, "Decline", "DECLINE", kBottom, {300.f, 90.f}, {360.f, 110.f}, &formObject,
             "Decline", c::kButtonGrey, "decline");
  form.backButton = &PushButton(s, window, "Back", "BACK", kBottom, {0.f, 90.f}, {180.f, 110.f},
                                &formObject, "Back", c::kButton, "pause")
                         .object();
  form.panel = &panel;
  panel.SetActive(false);
  return form;
}

}  // namespace

Button& BuildSettingsButton(Scene& s, SceneObject& canvas) {
  // Under RATE US, beside CREDITS.
  return PushButton(s, canvas, "SettingsButton", "SETTINGS", {0.f, 1.f},
                    {30.f + 215.f + 100.f, -160.f}, {200.f, 76.f}, nullptr, "", c::kButtonGrey,
                    "settings");
}

void BuildGarageMenus(Scene& s, SceneObject& canvas, Button& settingsButton) {
  const SettingsPanelUi settings = BuildSettingsPanel(s, canvas, nullptr, true);
  settingsButton.AddHandler(settings.settings->object(), "Open");

  SceneObject& flow = s.CreateObject("ConsentFlow", &canvas);
  ConsentZavo& consent = flow.Add<ConsentZavo>();
  if (Button* options = settings.privacyOptions) {
    options->AddHandler(flow, "ShowPrivacyOptionsForm");
    consent._privacyButton = options;
  }
  BuildConsentForm(s, canvas);  // last: over the settings panel it may open from

  // Under the car's price and the frame rate, over the car's roof; under the garage's canvas, so
  // that its dialogs (the settings, the consent form, the notices) draw over the banner while they
  // show.
  BuildConnectivityWarning(s, "GarageConnectivity", -1, kTop, {0.f, -330.f});

  SceneObject& fps = s.CreateObject("FrameRate");
  fps.Add<FPSbak>();
  fps.Add<FpsBelirt>();
}

}  // namespace pc
