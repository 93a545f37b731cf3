#pragma once
// The motorway's variant for this scene: when created, every object of both lists is
// switched off, one list is drawn (each with probability one half, whatever its length) and
// one entry of it switched on, so exactly one object of the two lists shows per scene.
//
// Two empty lists are reported as an error and change nothing. When only one list is empty
// and it is drawn, the entry comes from the other list (there would be nothing to show
// otherwise); `isSecondArraySelected` tells which list gave it. An empty entry drawn is
// reported as a warning and nothing is switched on.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace pc {

class Otoyol final : public Component {
 public:
  PC_COMPONENT(Otoyol)
  static constexpr const char* kBothEmptyError =
      "Otoyol: iki nesne listesi de boş! Sahne ayarlarından listelere en az bir nesne "
      "ekleyin.";
  static constexpr const char* kEmptyEntryWarning =
      "Otoyol: seçilen nesne boş! Lütfen listeyi gözden geçirin.";

  std::vector<Ref<SceneObject>> firstArray;   // the first list (scene)
  std::vector<Ref<SceneObject>> secondArray;  // the second list (scene)
  bool isSecondArraySelected = false;

  void Inspect(Inspection& out) const override;

 protected:
  void OnCreate() override;
};

}  // namespace pc
