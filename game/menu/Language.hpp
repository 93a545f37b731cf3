#pragma once
// The language toggle button of the older menus, over the store key "dilSec" (1 Turkish, 2
// English, 0 or absent: not chosen), which is apart from "Language". `lang` says which
// language the next press applies: 1 Turkish, 0 English (its starting value is the scene's;
// a stored "dilSec" overrides it at creation). Each press applies that language to the
// labels text1 … text18, stores its "dilSec", shows its mark (`EN` or `TR`) and sets `lang`
// to the other language. At creation one press is applied. No explicit save: the store
// saves with the next one that does.
#include <array>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Text.hpp"
#include "game/menu/LanguageZavo.hpp"

namespace pc {

class Language final : public Component {
 public:
  PC_COMPONENT(Language)
  Language();

  float lang = 1.f;
  Ref<SceneObject> EN;
  Ref<SceneObject> TR;
  static constexpr int kFields = 18;
  std::array<Ref<Text>, kFields + 1> text;  // text[n] is field textn; text[0] is unused

  // Bound to the toggle button ("languageChange").
  void languageChange();
  static const std::vector<FieldTexts>& Table();

  void Inspect(Inspection& out) const override;

 protected:
  void OnCreate() override;

 private:
  void Write(bool turkish);
};

}  // namespace pc
