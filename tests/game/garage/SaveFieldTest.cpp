// The officer's name: the first-run panel, the limit and the characters a name may hold,
// typed through real input and widget events.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/Utf8Text.hpp"
#include "engine/store/PersistentStore.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Keys.hpp"
#include "game/garage/SaveField.hpp"
#include "tests/engine/ui/UiTestScene.hpp"

namespace pc {
namespace {

constexpr Vec2 kFieldAt(960.f, 600.f);

// A panel with the field, a label elsewhere, and the component on an object of its own.
struct SaveFieldTest : test::UiTest {
  MemoryStore store;
  SceneObject* panel = nullptr;
  InputField* field = nullptr;
  Text* label = nullptr;
  SaveField* saveField = nullptr;

  SaveFieldTest() { engine.SetStore(&store); }

  // Builds the scene and runs its first frame (the component's start).
  void Start() {
    panel = &Box("Panel", Vec2(960.f, 600.f), Vec2(900.f, 400.f));
    SceneObject& box = BoxIn(*panel, "inputText", Vec2(450.f, 200.f), Vec2(700.f, 96.f));
    field = &box.Add<InputField>();
    SceneObject& plate = Box("Plate", Vec2(200.f, 900.f), Vec2(400.f, 100.f));
    label = &plate.Add<Text>();
    saveField = &engine.CreateObject("SaveField").Add<SaveField>();
    saveField->own = panel;
    saveField->policeName = label;
    saveField->inputText = field;
    Frame();
  }
  void Type(const std::string& typed) {
    if (!field->focused()) Tap(kFieldAt);
    input->TextInput(typed);
    Frame();
  }
};

TEST_F(SaveFieldTest, TheFirstStartShowsThePanelEmptyAndRemembersThatItDid) {
  Start();
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(label->text(), "");
  EXPECT_EQ(field->text(), "");
  EXPECT_EQ(store.GetInt(keys::kIlkDefaSaveField, 0), 1);
  EXPECT_FALSE(store.HasUnsavedChanges() && store.HasKey(keys::kTutorialTextKeyName))
      << "no name is written before one is saved";
}

TEST_F(SaveFieldTest, ALaterStartHidesThePanelAndShowsTheNameSavedLastTime) {
  store.SetInt(keys::kIlkDefaSaveField, 1);
  store.SetString(keys::kTutorialTextKeyName, "Ayşe Yılmaz");
  Start();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(label->text(), "Ayşe Yılmaz");
  EXPECT_EQ(field->text(), "Ayşe Yılmaz");
  EXPECT_EQ(saveField->tutorialText(), "Ayşe Yılmaz");
}

TEST_F(SaveFieldTest, SavingAnEmptyFieldStoresEmptyTextAndClearsTheLabel) {
  store.SetString(keys::kTutorialTextKeyName, "Old Name");
  Start();
  field->SetText("");
  saveField->SaveThis();
  EXPECT_TRUE(store.HasKey(keys::kTutorialTextKeyName));
  EXPECT_EQ(store.GetString(keys::kTutorialTextKeyName, "absent"), "");
  EXPECT_EQ(label->text(), "");
  EXPECT_TRUE(panel->activeSelf()) << "SaveThis leaves closing to the scene";
}

// At most twenty characters, counted as the player sees them (a Turkish letter is one), and
// no control characters; everything else as typed.
TEST_F(SaveFieldTest, ANameHoldsTwentyCharactersAndNoControls) {
  struct Case {
    const char* typed;
    const char* stored;
  };
  for (const Case& c : {
           Case{"Abcdefghijklmnopqrstuvwxyz", "Abcdefghijklmnopqrst"},
           Case{"Şükrü Öğretmenoğlu İğdırlı", "Şükrü Öğretmenoğlu İ"},
           Case{"Tab\there\nnew\x01line\x7F"
                "x\xC2\x85y",
                "Tabherenewlinexy"},
           Case{"Ali \xF0\x9F\x91\xAE Veli", "Ali \xF0\x9F\x91\xAE Veli"},
       }) {
    SCOPED_TRACE(c.typed);
    Start();
    Type(c.typed);
    saveField->SaveThis();
    EXPECT_EQ(store.GetString(keys::kTutorialTextKeyName), c.stored);
    EXPECT_EQ(label->text(), c.stored);
    EXPECT_LE(CodePointCount(label->text()), SaveField::kNameLimit);
    for (SceneObject* o : {panel, &label->object(), &saveField->object()}) engine.Destroy(o);
    Frame();
    store.DeleteKey(keys::kIlkDefaSaveField);
    store.DeleteKey(keys::kTutorialTextKeyName);
  }
}

// A field built without a limit still gives the name no more than twenty characters, and a
// name stored by an older game with controls or too many characters shows cleaned.
TEST_F(SaveFieldTest, TheLimitHoldsWhateverTheFieldAndTheSaveHold) {
  store.SetString(keys::kTutorialTextKeyName, "An\told name that is far too long\n");
  Start();
  EXPECT_EQ(label->text(), "Anold name that is f");
  EXPECT_EQ(field->text(), "Anold name that is f");
  EXPECT_EQ(store.GetString(keys::kTutorialTextKeyName), "An\told name that is far too long\n")
      << "the save is not rewritten behind the player's back";
  EXPECT_EQ(field->characterLimit(), SaveField::kNameLimit);
  field->SetCharacterLimit(0);
  field->SetText("Twenty-one characters");
  saveField->SaveThis();
  EXPECT_EQ(store.GetString(keys::kTutorialTextKeyName), "Twenty-one character");
}

TEST_F(SaveFieldTest, EditNameOpensThePanelWithTheSavedNameAndPutsTheKeyboardInTheField) {
  store.SetInt(keys::kIlkDefaSaveField, 1);
  store.SetString(keys::kTutorialTextKeyName, "Kemal");
  Start();
  ASSERT_FALSE(panel->activeSelf());
  saveField->EditName();
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_TRUE(field->focused());
  EXPECT_EQ(field->text(), "Kemal");
  input->TextInput(" Bey");
  Frame();
  EXPECT_EQ(field->text(), "Kemal Bey");
  EXPECT_EQ(label->text(), "Kemal") << "not saved while it is typed";
  saveField->EditName();  // again, with the field taking the keys: the edit ends
  EXPECT_FALSE(field->focused());
}

}  // namespace
}  // namespace pc
