#pragma once
// Keeps exactly one instance of its object alive across scene loads. The first one to be
// created becomes the instance and survives loads; any later one destroys its own object.
// The instance reference is never cleared; it reads as empty only once the instance's
// object is gone (then the next one created takes its place).
#include "engine/core/Component.hpp"

namespace pc {

class DontDestroy final : public Component {
 public:
  PC_COMPONENT(DontDestroy)
  static DontDestroy* instance() { return instance_.get(); }

 protected:
  void OnCreate() override;

 private:
  static Ref<DontDestroy> instance_;
};

}  // namespace pc
