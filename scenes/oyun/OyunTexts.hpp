#pragma once
// The gameplay scene's text writer ("OyunTexts": ChangeLanguage and LanguageZavo2), built
// after every other part of the scene so that it finds their labels.
#include "engine/core/Scene.hpp"

namespace pc {

void BuildOyunTexts(Scene& s);

}  // namespace pc
