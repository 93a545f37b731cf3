#pragma once
// What the settings need of a scene's text writer (the garage's and the gameplay scene's
// label writers): rewrite every label it holds from the stored "Language". The settings
// find the components that implement it among the scene's objects at their start and call
// them after a language change.
namespace pc {

class LanguageTexts {
 public:
  virtual void LanguageGuncelle() = 0;

 protected:
  ~LanguageTexts() = default;
};

}  // namespace pc
