#include "scenes/garage/GarageOfficerName.hpp"

#include "engine/ui/Canvas.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiImage.hpp"
#include "engine/ui/UiRect.hpp"
#include "game/garage/PanelSwitch.hpp"
#include "scenes/kit/Ui.hpp"

namespace pc {
namespace {

using kit::Label;
using kit::Panel;
using kit::PushButton;
namespace colors = kit::colors;

constexpr int kCanvasOrder = -1;  // under the garage's screen (0), over the touch panel
constexpr Color kWindow{0.06f, 0.09f, 0.18f, 0.94f};
constexpr Color kFieldBox{0.93f, 0.94f, 0.97f, 1.f};
constexpr Color kFieldInk{0.05f, 0.07f, 0.12f, 1.f};
constexpr Color kHintInk{0.45f, 0.48f, 0.55f, 1.f};

// Bottom left, over the UPGRADES button and under the Back arrow (which ends 408 units
// above the bottom on the shortest canvas a wide phone gives): "OFFICER", then the name.
Button& BuildPlate(Scene& s, SceneObject& canvas, SceneObject& saveField,
                   const OfficerNameTexts& tx, Text*& name) {
  const Vec2 size(460.f, 62.f);
  Button& plate = PushButton(s, canvas, "OfficerName", {}, Vec2(0.f, 0.f),
                             Vec2(30.f + size.x / 2.f, 330.f + size.y / 2.f), size, &saveField,
                             "EditName", colors::kButtonGrey, "officerName");
  Label(s, plate.object(), "Caption", tx.plate, Vec2(0.f, 0.5f), Vec2(12.f + 60.f, 0.f),
        Vec2(120.f, 56.f), 22.f, TextAlign::MiddleLeft, colors::kGold);
  name = &Label(s, plate.object(), "policeName", "", Vec2(1.f, 0.5f), Vec2(-10.f - 160.f, 0.f),
                Vec2(320.f, 56.f), 28.f, TextAlign::MiddleLeft);
  return plate;
}

// The field: a light box with the typed text, and a hint while it is empty.
InputField& BuildField(Scene& s, SceneObject& window, const OfficerNameTexts& tx) {
  SceneObject& box =
      Panel(s, window, "inputText", Vec2(0.5f), Vec2(0.f, 5.f), Vec2(700.f, 96.f), kFieldBox);
  InputField& field = box.Add<InputField>();
  field.SetCharacterLimit(SaveField::kNameLimit);
  field.textComponent = &Label(s, box, "Text", "", Vec2(0.5f), Vec2(0.f), Vec2(660.f, 90.f), 44.f,
                               TextAlign::MiddleLeft, kFieldInk);
  field.textComponent->shadow.enabled = false;
  field.placeholder = &Label(s, box, "Placeholder", tx.placeholder, Vec2(0.5f), Vec2(0.f),
                             Vec2(660.f, 90.f), 40.f, TextAlign::MiddleLeft, kHintInk);
  field.placeholder->shadow.enabled = false;
  return field;
}

}  // namespace

OfficerNameUi BuildOfficerName(Scene& s, AudioSource* click, const OfficerNameTexts& tx) {
  OfficerNameUi ui;
  SceneObject& canvas = kit::ScreenCanvas(s, "OfficerCanvas", kCanvasOrder);
  Canvas& c = *canvas.Get<Canvas>();
  c.scaler.referenceResolution = Vec2(1920.f, 1080.f);  // as the garage's screen
  c.scaler.matchWidthOrHeight = 0.5f;

  SceneObject& saveObject = s.CreateObject("SaveField", &canvas);
  SaveField& saveField = saveObject.Add<SaveField>();
  ui.saveField = &saveField;

  Text* name = nullptr;
  ui.plate = &BuildPlate(s, canvas, saveObject, tx, name);

  // Between the car's name and price (down to 185 units from the top) and the buy row (up
  // to 317 from the bottom) on the shortest canvas a wide phone gives (966 units), and below
  // the extras panel (down to 365 from the top) on the widest canvas a 4:3 screen gives, and
  // right of the side buttons' badges (out to 394 from the left) there.
  SceneObject& panel =
      Panel(s, canvas, "NamePanel", Vec2(0.5f), Vec2(0.f, 50.f), Vec2(840.f, 400.f), kWindow);
  Label(s, panel, "Title", tx.title, Vec2(0.5f, 1.f), Vec2(0.f, -62.f), Vec2(800.f, 70.f), 44.f,
        TextAlign::MiddleCenter, colors::kGold);
  InputField& field = BuildField(s, panel, tx);
  ui.field = &field;

  SceneObject& switchObject = s.CreateObject("NameSwitch", &canvas);
  PanelSwitch& sw = switchObject.Add<PanelSwitch>();
  sw.panel = &panel;
  sw.click = click;
  ui.save = &PushButton(s, panel, "Save", tx.save, Vec2(0.5f, 0.f), Vec2(-170.f, 72.f),
                        Vec2(300.f, 96.f), &saveObject, "SaveThis", colors::kButtonGreen);
  ui.save->AddHandler(switchObject, "Hide");
  // A player who would rather not give a name closes the panel with nothing stored.
  ui.close = &PushButton(s, panel, "Close", tx.close, Vec2(0.5f, 0.f), Vec2(170.f, 72.f),
                         Vec2(300.f, 96.f), &switchObject, "Hide", colors::kButtonGrey);
  // However the edit ends (Enter, a tap elsewhere, Escape with the text put back), what the
  // field holds is the name, and the panel goes.
  field.endEditHandlers.Add(saveObject, "SaveThis");
  field.endEditHandlers.Add(switchObject, "Hide");
  ui.panel = &panel;

  saveField.own = &panel;
  saveField.policeName = name;
  saveField.inputText = &field;
  return ui;
}

}  // namespace pc
