#pragma once
// The officer's name in the garage: a plate at the bottom left, over UPGRADES, that shows
// the name ("OfficerCanvas/OfficerName", its label "policeName"), and the entry panel
// ("OfficerCanvas/NamePanel") that opens by itself at the very first start, with the name
// field ("NamePanel/inputText") and SAVE. The panel is no modal window: the garage stays in
// use behind it (its buttons and keys), and it lies between the name and price at the top
// and the buy row, clear of every button.
//
// The player's ways: a tap on the plate, N or the controller's LB put the keyboard in the
// field (opening the panel); Enter, a tap elsewhere, SAVE, or LB again save the name and
// close the panel; Escape closes it and keeps the name saved before. On a canvas of its own
// under the garage's screen, so the garage's notices and its loading screen cover it.
#include <string>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/InputField.hpp"
#include "game/garage/SaveField.hpp"

namespace pc {

// Every text the name's widgets show by themselves (the name is the player's), in one place
// so that a translation can replace them.
struct OfficerNameTexts {
  std::string plate = "OFFICER";
  std::string title = "WHAT IS YOUR NAME, OFFICER?";
  std::string placeholder = "Type your name";
  std::string save = "SAVE";
  std::string close = "CLOSE";
};

struct OfficerNameUi {
  SaveField* saveField = nullptr;  // on "OfficerCanvas/SaveField"
  Button* plate = nullptr;
  SceneObject* panel = nullptr;  // the SaveField's `own`
  InputField* field = nullptr;
  Button* save = nullptr;
  Button* close = nullptr;  // leaves the name as it was
};

OfficerNameUi BuildOfficerName(Scene& scene, AudioSource* click,
                               const OfficerNameTexts& texts = {});

}  // namespace pc
