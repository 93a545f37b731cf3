/*
 * Assembles the garage scene: it builds the hall, the sounds, the Garage and Showroom components
 * and the screen, then stores pointers to the results in the two components. Control runs the
 * other way through the buttons, which call handlers on those components' objects, so both objects
 * must exist before the screen is built. The screen in turn hands back the canvas, labels and
 * panels that the later builders and the final wiring take.
 */
#include "scenes/garage/GarageScene.hpp"

#include <string>

#include "engine/audio/AudioSource.hpp"
#include "engine/audio/ClipLibrary.hpp"
#include "engine/core/Scene.hpp"
#include "game/garage/Garage.hpp"
#include "game/garage/Showroom.hpp"
#include "scenes/garage/GarageCredits.hpp"
#include "scenes/garage/GarageDailyReward.hpp"
#include "scenes/garage/GarageEffects.hpp"
#include "scenes/garage/GarageFreeCoins.hpp"
#include "scenes/garage/GarageMenus.hpp"
#include "scenes/garage/GarageOfficerName.hpp"
#include "scenes/garage/GarageRoom.hpp"
#include "scenes/garage/GarageShowroomCamera.hpp"
#include "scenes/garage/GarageStats.hpp"
#include "scenes/garage/GarageTexts.hpp"
#include "scenes/garage/GarageUi.hpp"

namespace pc {
namespace {

AudioSource& Sound(Scene& s, SceneObject& parent, std::string name, const char* clip,
                   float volume) {
  SceneObject& o = s.CreateObject(std::move(name), &parent);
  AudioSource& a = o.Add<AudioSource>(ClipLibrary::Get(clip));
  // These sounds answer a press, so none may start with the scene.
  a.playOnAwake = false;
  a.volume = volume;
  return a;
}

}  // namespace

void BuildGarageScene(Scene& s) {
  const GarageRoom room = BuildGarageRoom(s);
  BuildShowroomCamera(s, room);

  SceneObject& sounds = s.CreateObject("Sounds");
  AudioSource& click = Sound(s, sounds, "Click", "ui_click", 0.8f);
  AudioSource& buySound = Sound(s, sounds, "BuySound", "mission_complete", 0.9f);
  AudioSource& badClick = Sound(s, sounds, "BadClick", "time_up", 0.8f);

  SceneObject& garageObject = s.CreateObject("Garage");
  Garage& garage = garageObject.Add<Garage>();
  SceneObject& showroomObject = s.CreateObject("Showroom");
  Showroom& showroom = showroomObject.Add<Showroom>();

  const GarageUi ui = BuildGarageUi(s, {&garageObject, &showroomObject, &click});
  // The settings' button is one of the garage's own; the panels built after it draw over it.
  Button& settingsButton = BuildSettingsButton(s, *ui.canvas);
  // Filled by position, so the order must follow the struct's fields: the buying sound serves as
  // upgradeSound, and swapping it with badClick would still compile.
  const GarageStatsTargets statsTargets{&garageObject, &showroomObject, &click,
                                        &buySound,     &badClick,       ui.coinText};
  // The switch returned here has no panel yet; BuildGarageStats sets it when it builds the window,
  // so it must be given this same switch.
  PanelSwitch& upgrades = BuildUpgradesButton(s, *ui.canvas, statsTargets);
  BuildCreditsPanel(s, *ui.canvas, ui.loading);
  BuildGarageDailyReward(s, {ui.canvas, ui.coinText, &click});
  BuildGarageFreeCoins(s, {ui.canvas, ui.coinText, &click});
  BuildGarageStats(s, *ui.canvas, upgrades, statsTargets);
  BuildGarageMenus(s, *ui.canvas, settingsButton);
  BuildOfficerName(s, &click);
  BuildGarageEffects(s, ui);

  garage.click = &click;
  garage.BuySound = &buySound;
  garage.BadClick = &badClick;
  garage.coinText = ui.coinText;
  // Index i must mean the same model in both components: an arrow calls Next or Back on the
  // Garage, then on the Showroom, and each steps for itself.
  for (std::size_t i = 0; i < room.cars.size(); ++i) {
    garage.cars[i] = room.cars[i];
    showroom.cars[i] = room.cars[i];
  }
  garage.Locked = ui.locked;
  garage.BuyButton = &ui.buyButton->object();
  garage.Buton1 = ui.buton1;
  garage.Buton4 = &ui.buton4->object();
  garage.eklentiler = ui.eklentiler;
  garage.blockPark = ui.blockPark;
  garage.loading = ui.loading;
  garage.NotEnough = ui.notEnough;

  showroom.garage = &garage;
  showroom.nameText = ui.nameText;
  showroom.priceText = ui.priceText;
  BuildGarageTexts(s);  // last: it finds the labels built above
}

}  // namespace pc
