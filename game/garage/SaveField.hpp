#pragma once
// The officer's name: typed into `inputText`, stored under "tutorialTextKeyName" and shown
// on `policeName`. The entry panel `own` opens by itself at the first start only
// ("ilkDefaSaveField" is then set to 1; neither write is followed by a save of its own).
//
// A name is at most kNameLimit characters (code points, so a Turkish letter counts once)
// and holds no control characters; anything else (quotes, SQL, "%s", "{}", any script) is
// stored and shown exactly as typed. A stored name that breaks those rules (an older or
// hand-edited save) is shown and offered for editing cleaned, and stored cleaned at the
// next save of the name.
//
// SaveThis stores and shows the name and leaves the panel open; closing it is the scene's
// business. EditName is the player's way back to the panel.
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/Text.hpp"

namespace pc {

class SaveField final : public Component {
 public:
  PC_COMPONENT(SaveField)
  SaveField();

  static constexpr std::size_t kNameLimit = 20;  // characters a name may hold
  // The name as it may be stored: control characters and broken UTF-8 dropped, then cut
  // to kNameLimit characters.
  static std::string CleanName(std::string_view typed);

  Ref<SceneObject> own;       // the entry panel
  Ref<Text> policeName;       // shows the stored name
  Ref<InputField> inputText;  // where the name is typed

  // Stores the field's text as the name and shows it.
  void SaveThis();
  // With the panel hidden, shows it; puts the keyboard in the field. With the field
  // already taking the keys, ends the edit (the field's end-of-edit bindings save it).
  void EditName();

  const std::string& tutorialText() const { return tutorialText_; }
  void Inspect(Inspection& out) const override;

 protected:
  void OnStart() override;

 private:
  void Show();
  std::string tutorialText_;  // the name last loaded or saved
};

}  // namespace pc
