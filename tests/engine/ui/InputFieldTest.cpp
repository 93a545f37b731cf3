/*
 * Types into a text field and checks the text, focus and end-of-edit notifications. The path is a
 * tap to focus, then key and text input, then a frame that applies it. An edit ends by Return,
 * Escape, a click elsewhere or hiding the field, and `ended` records the text reported each time.
 * Text is UTF-8, so the limit, backspace and filtering have to work on whole characters, which the
 * Turkish letters test.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/ui/InputField.hpp"
#include "engine/ui/Text.hpp"
#include "tests/engine/ui/UiTestScene.hpp"

namespace pc {
namespace {

using test::UiTest;

struct Profile : Component {
  PC_COMPONENT(Profile)
  std::string name;
  Profile() {
    // std::get throws if the argument is not a string, so this handler must be bound where text is
    // passed.
    Handler("SetName", [this](const HandlerArg& a) { name = std::get<std::string>(a); });
  }
};

struct InputFieldTest : UiTest {
  InputField* field = nullptr;
  Text* shown = nullptr;
  Text* hint = nullptr;
  std::vector<std::string> ended;
  const Vec2 at{960.f, 600.f};

  InputFieldTest() {
    SceneObject& f = Box("Name", at, Vec2(600.f, 80.f));
    field = &f.Add<InputField>();
    SceneObject& t = engine.CreateObject("Text", &f);
    t.Add<UiRect>().Stretch(10.f);
    shown = &t.Add<Text>();
    SceneObject& p = engine.CreateObject("Placeholder", &f);
    p.Add<UiRect>().Stretch(10.f);
    hint = &p.Add<Text>("Adınız");
    field->textComponent = Ref<Text>(shown);
    field->placeholder = Ref<Text>(hint);
    // The id is kept so that the destructor can remove exactly this listener.
    endEditListener =
        field->onEndEdit.AddListener([this](const std::string& s) { ended.push_back(s); });
  }
  // The scene outlives this fixture's members, and a focused field ends its edit when
  // the scene is torn down: the listener must not write into `ended` after it is gone.
  ~InputFieldTest() override { field->onEndEdit.RemoveListener(endEditListener); }
  int endEditListener = 0;
  // Press and release are both fed before any frame, so the caller must run Frame for the key to
  // act.
  void Key(const char* name) {
    input->KeyDown(name);
    input->KeyUp(name);
  }
};

TEST_F(InputFieldTest, AClickFocusesAndTypedTextIsAppended) {
  EXPECT_TRUE(hint->enabled());
  Tap(at);
  ASSERT_TRUE(field->focused());
  EXPECT_TRUE(input->textEntry()) << "the platform is asked for text entry";
  // The placeholder goes away on focus, while the text is still empty.
  EXPECT_FALSE(hint->enabled());
  input->TextInput("Şükrü ");
  input->TextInput("Öztürk");
  Frame();
  EXPECT_EQ(field->text(), "Şükrü Öztürk");
  EXPECT_EQ(shown->text(), "Şükrü Öztürk");
  EXPECT_TRUE(shown->caret);
}

TEST_F(InputFieldTest, SdlTextInputEventsAreTypedToo) {
  Tap(at);
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // SDL's event holds the text in a small fixed array; these two letters take four bytes plus the
  // terminator.
  std::strcpy(e.text.text, "ığ");
  input->HandleSdlEvent(e);
  Frame();
  EXPECT_EQ(field->text(), "ığ");
}

TEST_F(InputFieldTest, TheCharacterLimitCountsLettersNotBytes) {
  field->SetCharacterLimit(5);
  Tap(at);
  input->TextInput("Çağrı");  // five letters, eight bytes
  Frame();
  EXPECT_EQ(field->text(), "Çağrı");
  input->TextInput("ş");
  Frame();
  EXPECT_EQ(field->text(), "Çağrı") << "full";
  Key("Backspace");
  Frame();
  EXPECT_EQ(field->text(), "Çağr") << "backspace takes one whole letter";
  input->TextInput("ışık");
  Frame();
  // Only one letter of room was left, so the first of the four typed went in and the rest were
  // cut. Input that is too long is shortened, not refused.
  EXPECT_EQ(field->text(), "Çağrı");
}

TEST_F(InputFieldTest, ReturnEndsTheEditAndRunsTheBoundHandler) {
  auto& profile = engine.CreateObject("Profile").Add<Profile>();
  // The bound handler receives the final text as its argument and runs as well as the listener
  // that fills `ended`.
  field->endEditHandlers.Add(profile.object(), "SetName");
  Tap(at);
  input->TextInput("Ayşe");
  Key("Return");
  Frame();
  EXPECT_FALSE(field->focused());
  EXPECT_FALSE(input->textEntry());
  EXPECT_EQ(ended, std::vector<std::string>{"Ayşe"});
  EXPECT_EQ(profile.name, "Ayşe");
  EXPECT_FALSE(shown->caret);
}

TEST_F(InputFieldTest, AClickElsewhereEndsTheEditAndEscapePutsTheTextBack) {
  field->SetText("Can");
  Tap(at);
  input->TextInput("an");
  Frame();
  Tap(Vec2(100.f, 100.f));
  EXPECT_FALSE(field->focused());
  // Typing goes on after the existing text: "Can" plus "an".
  EXPECT_EQ(ended, std::vector<std::string>{"Canan"});
  Tap(at);
  input->TextInput("xyz");
  Key("Escape");
  Frame();
  EXPECT_FALSE(field->focused());
  EXPECT_EQ(field->text(), "Canan");
  // Escape restores the text the field had when this edit began, and still reports an end of edit.
  EXPECT_EQ(ended.size(), 2u);
}

TEST_F(InputFieldTest, ControlCharactersAndBrokenUtf8NeverReachTheText) {
  Tap(at);
  // The literal is split because a hex escape takes in every hex digit after it: "\x01b" would be
  // a single character. The cut-off lead byte is dropped without swallowing the c behind it.
  input->TextInput(
      "a\x01"
      "b\xC3"
      "c\n\xE2\x80\x99");  // a, SOH, b, a cut-off Ç, c, newline, ’
  Frame();
  EXPECT_EQ(field->text(), "abc\xE2\x80\x99");
  field->SetText("x\ty");
  // SetText filters as typing does: the tab is gone.
  EXPECT_EQ(field->text(), "xy");
  // The C1 controls too (U+0085 is a line break), beside the letters that border them.
  field->SetText("\xC2\x80x\xC2\x85y\xC2\x9F\xC2\xA0\xC3\xBF");
  // U+0080, U+0085 and U+009F are dropped, while U+00A0 and U+00FF stay. The lead byte C2 is
  // shared by both groups, so the filter has to look at the whole character.
  EXPECT_EQ(field->text(), "xy\xC2\xA0\xC3\xBF");
}

TEST_F(InputFieldTest, AFieldThatIsNotInteractableTakesNoFocus) {
  field->SetInteractable(false);
  Tap(at);
  EXPECT_FALSE(field->focused());
}

TEST_F(InputFieldTest, HidingTheFocusedFieldEndsTheEdit) {
  Tap(at);
  input->TextInput("Ali");
  Frame();
  field->object().SetActive(false);
  // No frame runs after hiding. The field gives up the focus at once, and the typed text is kept
  // and reported, as with a click elsewhere.
  EXPECT_FALSE(field->focused());
  EXPECT_EQ(events->focus(), nullptr);
  EXPECT_EQ(ended, std::vector<std::string>{"Ali"});
}

}  // namespace
}  // namespace pc
