#pragma once
// The settings panel that the garage and the gameplay scene both carry, on their own
// canvas: a modal window with the volume (a slider between - and +), the language (a
// drop-down with > beside it for the next one), the multisampling (its value with > for
// the next), the render scale (its value between - and +), the privacy-policy link, in the
// garage the privacy options, and SAVE, which closes it (every change is stored at once).
// Built hidden; the scene puts the button that opens it where its layout has room
// (SettingsManager's "Open").
//
// Keys and controller buttons, while it shows: Left / Right and the pad's left / right
// the volume, L and Y the next language, M and the right shoulder the next multisampling,
// Down / Up and the pad's down / up the render scale, P and X the privacy policy, I and B
// the privacy options, Escape and Start SAVE.
#include <string>

#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Button.hpp"

namespace pc {

class SettingsManager;

// Every text of the panel. In the value patterns "{}" stands for the number.
struct SettingsTexts {
  std::string title = "SETTINGS", sound = "Sound:", language = "Language:";
  std::string privacyPolicy = "Privacy Policy", privacyOptions = "PRIVACY OPTIONS";
  std::string save = "SAVE";
  std::string english = "English", turkish = "Türkçe";
  std::string multisampling = "Anti-aliasing:", renderScale = "Render scale:";
  std::string multisamplingOff = "Off", multisamplingOn = "{}x", renderScalePercent = "{} %";
};

struct SettingsPanelUi {
  SettingsManager* settings = nullptr;  // on "<canvas>/Settings", always active
  SceneObject* panel = nullptr;         // "<canvas>/SettingsPanel", hidden
  Button* privacyOptions = nullptr;     // only when asked for; its handler is the caller's
};

// `opensOn`: a screen hidden while the panel shows and shown again when it closes (the
// pause screen); null for none.
SettingsPanelUi BuildSettingsPanel(Scene& s, SceneObject& canvas, SceneObject* opensOn,
                                   bool withPrivacyOptions, const SettingsTexts& tx = {});

}  // namespace pc
