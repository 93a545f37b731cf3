#pragma once
// The labels of the gameplay scene's finish panel as the older menus' language key chose
// them: at the start, "dilSec" 1 writes the Turkish texts, 2 the English ones, anything
// else (absent included) nothing. `text[n]` is field textn (text1 … text22).
#include <array>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/ui/Text.hpp"
#include "game/menu/LanguageZavo.hpp"

namespace pc {

class LanguageOyun final : public Component {
 public:
  PC_COMPONENT(LanguageOyun)
  static constexpr int kFields = 22;
  std::array<Ref<Text>, kFields + 1> text;  // text[0] is unused

  static const std::vector<FieldTexts>& Table();

 protected:
  void OnStart() override;
};

}  // namespace pc
