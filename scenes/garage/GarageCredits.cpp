/*
 * Turns the content's credits file into one block of text, and builds the button and the panel
 * that show it. The two builders share no pointer: the button's builder puts an object named
 * "CreditsSwitch" on the canvas, and the panel's builder looks it up there by name and hands it
 * the panel. Both therefore need the same canvas, button first.
 */
#include "scenes/garage/GarageCredits.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/Content.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/ModalPanel.hpp"
#include "game/garage/CreditsPanel.hpp"
#include "game/garage/PanelSwitch.hpp"
#include "scenes/garage/GarageUi.hpp"
#include "scenes/kit/Ui.hpp"

namespace pc {

std::string CreditsText() {
  const auto credits = LoadContentJson("credits.json");
  // The order of the tests matters: a failed load must stop before the dereference, and a missing
  // key before the [] lookup.
  if (!credits || !credits->contains("sections") || !(*credits)["sections"].is_array())
    return "The list of credits (credits.json) could not be read.";
  std::string out;
  for (const nlohmann::json& section : (*credits)["sections"]) {
    if (!section.is_object()) continue;
    // A blank line parts the sections; the text is empty only before the first one, as each
    // section adds at least its title's line break.
    if (!out.empty()) out += "\n";
    out += section.value("title", std::string()) + "\n";
    for (const nlohmann::json& e : section.value("entries", nlohmann::json::array())) {
      if (!e.is_object()) continue;
      // An absent key falls back to "?", while an absent source drops its whole part. With what
      // "Horn", author "Studio", source "Pack 2" and licence "CC0" the line reads "• Horn: Studio;
      // Pack 2. Licence: CC0".
      out += "• " + e.value("what", std::string("?")) + ": " + e.value("author", std::string("?"));
      if (e.contains("source")) out += "; " + e.value("source", std::string());
      out += ". Licence: " + e.value("licence", std::string("?")) + "\n";
    }
  }
  return out;
}

Button& BuildCreditsButton(Scene& s, SceneObject& canvas, AudioSource* click) {
  SceneObject& switchObject = s.CreateObject("CreditsSwitch", &canvas);
  // The switch has no panel yet; BuildCreditsPanel sets it.
  switchObject.Add<PanelSwitch>().click = click;
  // Under the exit button, clear of the rate and privacy buttons beside it and of the
  // arrow below.
  return kit::PushButton(s, canvas, "Credits", "CREDITS", Vec2(0.f, 1.f),
                         Vec2(30.f + 100.f, -160.f), Vec2(200.f, 76.f), &switchObject, "Show",
                         kit::colors::kButtonGrey);
}

SceneObject* BuildCreditsPanel(Scene& s, SceneObject& canvas, SceneObject* loading) {
  namespace colors = kit::colors;
  SceneObject* switchObject = canvas.FindChild("CreditsSwitch");
  PanelSwitch* sw = switchObject ? switchObject->Get<PanelSwitch>() : nullptr;
  if (!sw) {
    log::Error("Garage: the credits panel has no CREDITS button to open it");
    return nullptr;
  }
  SceneObject& panel = kit::Backdrop(s, canvas, "CreditsPanel", Color{0.f, 0.f, 0.f, 0.7f});
  panel.Add<CreditsPanel>().loading = loading;
  panel.Add<ModalPanel>();  // while open, the mode keys and arrows do not reach the garage behind
  SceneObject& window = kit::Panel(s, panel, "Window", Vec2(0.5f), Vec2(0.f), Vec2(1600.f, 900.f),
                                   Color{0.06f, 0.09f, 0.18f, 0.97f});
  kit::Label(s, window, "Title", "CREDITS", Vec2(0.5f, 1.f), Vec2(0.f, -60.f), Vec2(1500.f, 80.f),
             58.f, TextAlign::MiddleCenter, colors::kGold);
  kit::Label(s, window, "List", CreditsText(), Vec2(0.5f), Vec2(0.f, 10.f), Vec2(1500.f, 640.f),
             27.f, TextAlign::UpperLeft);
  kit::Label(s, window, "Licence", "Patrol City is free software under the MIT licence (LICENSE).",
             Vec2(0.5f, 0.f), Vec2(0.f, 150.f), Vec2(1500.f, 44.f), 26.f, TextAlign::MiddleCenter,
             Color{0.75f, 0.8f, 0.9f, 1.f});
  // Closes through the same switch that the CREDITS button opens with.
  kit::PushButton(s, window, "Close", "CLOSE", Vec2(0.5f, 0.f), Vec2(0.f, 70.f), Vec2(300.f, 96.f),
                  switchObject, "Hide", colors::kButton, "pause");
  sw->panel = &panel;
  panel.SetActive(false);
  return &panel;
}

}  // namespace pc
