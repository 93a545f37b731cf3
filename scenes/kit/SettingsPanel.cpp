/*
 * Builds the settings window and hands its controls to a SettingsManager. The manager sits on an
 * object beside the panel, not inside it, so it stays active while the panel is hidden. Buttons
 * reach it through that object and a handler name, while the slider, drop-down and value labels
 * are stored in its fields. The panel is switched off at the end, once everything is in place.
 */
#include "scenes/kit/SettingsPanel.hpp"

#include "engine/ui/Dropdown.hpp"
#include "engine/ui/ModalPanel.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/UiImage.hpp"
#include "engine/ui/UiRect.hpp"
#include "game/menu/SettingsManager.hpp"
#include "scenes/kit/Ui.hpp"

namespace pc {
namespace {

using namespace kit;
namespace c = kit::colors;

// Anchor points as fractions of the parent, with y up: rows hang from the window's middle, the
// title from its top and SAVE from its bottom.
constexpr Vec2 kCentre{0.5f, 0.5f}, kTop{0.5f, 1.f}, kBottom{0.5f, 0.f};
constexpr Vec2 kWindow{1100.f, 920.f};  // fits the 980 units of a phone-shaped screen
// The four rows stand 115 units apart (270, 155, 40, -75), which leaves 5 units between them.
// Changing this height means moving their positions as well.
constexpr float kRowHeight = 110.f;
// The quality rows' columns: a wider caption, then the value between its buttons.
constexpr float kQualityCaptionX = -290.f, kQualityCaptionWidth = 380.f;
// Positions are middles, counted from the row's centre. The caption spans -480 to -100, the down
// button (100 wide) -90 to 10, the value (240 wide) 20 to 260 and the up button 280 to 380, so
// widening one column means shifting its neighbours.
constexpr float kQualityDownX = -40.f, kQualityValueX = 140.f, kQualityUpX = 330.f;

// Builds the track with its fill and handle and ties them to one Slider. The track spans -140 to
// 280 in its row, 40 units clear of the - and + buttons on either side.
Slider& VolumeSlider(Scene& s, SceneObject& row) {
  SceneObject& track =
      Panel(s, row, "Volume", kCentre, {70.f, 0.f}, {420.f, 44.f}, Color{0.12f, 0.14f, 0.2f, 1.f});
  Slider& slider = track.Add<Slider>();
  SceneObject& fill = Panel(s, track, "Fill", kCentre, {0.f, 0.f}, {420.f, 44.f}, c::kButtonGreen);
  UiImage& fillImage = *fill.Get<UiImage>();
  // The slider shows its value by how much of this image is filled from the side, so the fill has
  // the full size of the track.
  fillImage.fillMethod = FillMethod::Horizontal;
  // Fill and handle let pointer hits through, so that a press or drag anywhere on the bar reaches
  // the track that carries the Slider.
  fillImage.raycastTarget = false;
  slider.fill = &fillImage;
  SceneObject& handle = s.CreateObject("Handle", &track);
  UiRect& handleRect = handle.Add<UiRect>();
  handleRect.sizeDelta = {36.f, 24.f};  // across the track's height and a little over it
  handle.Add<UiImage>(c::kGold).raycastTarget = false;
  slider.handle = &handleRect;
  // The range is 0 to 1, so the slider's value is a plain fraction of full volume.
  slider.SetRange(0.f, 1.f);
  return slider;
}

}  // namespace

SettingsPanelUi BuildSettingsPanel(Scene& s, SceneObject& canvas, SceneObject* opensOn,
                                   bool withPrivacyOptions, const SettingsTexts& tx) {
  SettingsPanelUi ui;
  // The target of the panel's buttons. As a child of the canvas it is not switched off with the
  // panel, so a button outside the panel can still call it to open the window.
  SceneObject& settingsObject = s.CreateObject("Settings", &canvas);
  SettingsManager& settings = settingsObject.Add<SettingsManager>();
  ui.settings = &settings;

  SceneObject& panel = Backdrop(s, canvas, "SettingsPanel");
  panel.Add<ModalPanel>();  // while it shows, keys and fingers reach only its controls
  SceneObject& window =
      Panel(s, panel, "Window", kCentre, {0.f, 0.f}, kWindow, Color{0.07f, 0.1f, 0.2f, 0.97f});
  Label(s, window, "Title", tx.title, kTop, {0.f, -70.f}, {kWindow.x - 40.f, 90.f}, 64.f,
        TextAlign::MiddleCenter, c::kGold);

  SceneObject& sound = s.CreateObject("Sound", &window);
  sound.Add<UiRect>().Place(kCentre, {0.f, 270.f}, {1000.f, kRowHeight});
  Label(s, sound, "Caption", tx.sound, kCentre, {-350.f, 0.f}, {260.f, 90.f}, 44.f,
        TextAlign::MiddleLeft);
  // The target and handler name are matched by text, so renaming a handler in SettingsManager
  // means changing the string here too; the compiler does not check it.
  PushButton(s, sound, "Down", "-", kCentre, {-230.f, 0.f}, {100.f, 90.f}, &settingsObject,
             "VolumeDown", c::kButtonGrey, "volumeDown");
  settings.volumeSlider = &VolumeSlider(s, sound);
  PushButton(s, sound, "Up", "+", kCentre, {370.f, 0.f}, {100.f, 90.f}, &settingsObject, "VolumeUp",
             c::kButtonGrey, "volumeUp");

  SceneObject& language = s.CreateObject("Language", &window);
  language.Add<UiRect>().Place(kCentre, {0.f, 155.f}, {1000.f, kRowHeight});
  Label(s, language, "Caption", tx.language, kCentre, {-350.f, 0.f}, {260.f, 90.f}, 44.f,
        TextAlign::MiddleLeft);
  SceneObject& box =
      Panel(s, language, "Dropdown", kCentre, {70.f, 0.f}, {520.f, 90.f}, c::kButtonGrey);
  Dropdown& dropdown = box.Add<Dropdown>();
  // The caption starts empty, since the chosen language is not known while the panel is being
  // built.
  dropdown.caption = &Label(s, box, "Text", "", kCentre, {0.f, 0.f}, {500.f, 80.f}, 42.f);
  dropdown.itemHeight = 80.f;
  dropdown.fontSize = 40.f;
  // The order matters: counted from zero, Turkish is 1, the same number CatalogueTexts::Put takes
  // for Turkish.
  dropdown.SetOptions({tx.english, tx.turkish});
  settings.languageDropdown = &dropdown;
  PushButton(s, language, "Next", ">", kCentre, {400.f, 0.f}, {100.f, 90.f}, &settingsObject,
             "NextLanguage", c::kButtonGrey, "languageNext");

  // Render quality: how the renderer draws the 3D scene.
  SceneObject& samples = s.CreateObject("Multisampling", &window);
  // This row has no down button, so the value box keeps the column it has in the render-scale row
  // and the two values line up.
  samples.Add<UiRect>().Place(kCentre, {0.f, 40.f}, {1000.f, kRowHeight});
  Label(s, samples, "Caption", tx.multisampling, kCentre, {kQualityCaptionX, 0.f},
        {kQualityCaptionWidth, 90.f}, 44.f, TextAlign::MiddleLeft);
  SceneObject& samplesBox =
      Panel(s, samples, "Value", kCentre, {kQualityValueX, 0.f}, {240.f, 90.f}, c::kButtonGrey);
  // Built empty; the manager gets the label to write the current value into, using the patterns
  // set further down.
  settings.samplesLabel =
      &Label(s, samplesBox, "Text", "", kCentre, {0.f, 0.f}, {220.f, 80.f}, 42.f);
  PushButton(s, samples, "Next", ">", kCentre, {kQualityUpX, 0.f}, {100.f, 90.f}, &settingsObject,
             "NextMultisampling", c::kButtonGrey, "multisamplingNext");

  SceneObject& scale = s.CreateObject("RenderScale", &window);
  scale.Add<UiRect>().Place(kCentre, {0.f, -75.f}, {1000.f, kRowHeight});
  Label(s, scale, "Caption", tx.renderScale, kCentre, {kQualityCaptionX, 0.f},
        {kQualityCaptionWidth, 90.f}, 44.f, TextAlign::MiddleLeft);
  PushButton(s, scale, "Down", "-", kCentre, {kQualityDownX, 0.f}, {100.f, 90.f}, &settingsObject,
             "RenderScaleDown", c::kButtonGrey, "renderScaleDown");
  SceneObject& scaleBox =
      Panel(s, scale, "Value", kCentre, {kQualityValueX, 0.f}, {240.f, 90.f}, c::kButtonGrey);
  settings.scaleLabel = &Label(s, scaleBox, "Text", "", kCentre, {0.f, 0.f}, {220.f, 80.f}, 42.f);
  PushButton(s, scale, "Up", "+", kCentre, {kQualityUpX, 0.f}, {100.f, 90.f}, &settingsObject,
             "RenderScaleUp", c::kButtonGrey, "renderScaleUp");
  // The value texts are patterns, not finished captions: \"{}x\" with 4 reads \"4x\" and \"{} %\"
  // with 70 reads \"70 %\".
  settings.samplesOffText = tx.multisamplingOff;
  settings.samplesOnText = tx.multisamplingOn;
  settings.scaleText = tx.renderScalePercent;

  const float linksY = -195.f;
  if (withPrivacyOptions) {
    // Two buttons of 460 at -250 and 250 span -480 to -20 and 20 to 480, which fits the 1000 units
    // of the rows with 40 between them. With no second button, the link is wider and centred.
    PushButton(s, window, "PolicyPrivacy", tx.privacyPolicy, kCentre, {-250.f, linksY},
               {460.f, 100.f}, &settingsObject, "PolicyPrivacy", c::kButton, "privacyPolicy");
    // Has no target and no handler name: the caller must connect it through the returned pointer,
    // which stays null when the options are not asked for.
    ui.privacyOptions =
        &PushButton(s, window, "PrivacyOptions", tx.privacyOptions, kCentre, {250.f, linksY},
                    {460.f, 100.f}, nullptr, {}, c::kButton, "privacyOptions");
  } else {
    PushButton(s, window, "PolicyPrivacy", tx.privacyPolicy, kCentre, {0.f, linksY}, {520.f, 100.f},
               &settingsObject, "PolicyPrivacy", c::kButton, "privacyPolicy");
  }
  PushButton(s, window, "Save", tx.save, kBottom, {0.f, 80.f}, {400.f, 110.f}, &settingsObject,
             "Close", c::kButtonGreen, "pause");

  // The manager needs both objects: the panel it shows and hides, and the screen that gives way to
  // it, which may be null.
  settings.panel = &panel;
  settings.opensOn = opensOn;
  panel.SetActive(false);
  ui.panel = &panel;
  return ui;
}

}  // namespace pc
