#pragma once
// The garage's text writer ("GarageTexts": ChangeLanguage and LanguageZavo), built after
// every other part of the garage so that it finds their labels.
#include "engine/core/Scene.hpp"

namespace pc {

void BuildGarageTexts(Scene& s);

}  // namespace pc
