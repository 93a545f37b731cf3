#pragma once
// In the menu scene "Menu": shows the counter "Coins" that the kill-count level set earns
// in both of its labels. In any other scene it does nothing.
#include <string>

#include "engine/core/Component.hpp"

namespace pc {

class Text;

class Fps final : public Component {
 public:
  PC_COMPONENT(Fps)

  Ref<Text> coin;
  Ref<Text> coin2;
  std::string sceneName;  // the active scene's name, taken at the start

 protected:
  void OnStart() override;
};

}  // namespace pc
