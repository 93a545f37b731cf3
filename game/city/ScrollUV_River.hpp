#pragma once
// A river's flowing surface: each physics step, while `scroll` is set, the main texture
// offset of its own renderer's material is the game clock (seconds, scaled by the time
// scale) times the speeds, in texture widths. DoActivateTrigger (a named handler, for the
// activation triggers) flips `scroll`: stopped, the texture stays at its last offset;
// started again, it jumps to the offset of the clock. Without a renderer on its object the
// component switches itself off at the start. The material should be the river's own: every
// surface that shares it flows with it.
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace pc {

class MeshRenderer;

class ScrollUV_River final : public Component {
 public:
  PC_COMPONENT(ScrollUV_River)
  ScrollUV_River();

  float horizontalScrollSpeed = 0.25f;  // texture widths per second
  float verticalScrollSpeed = 0.25f;    // texture heights per second
  bool scroll = true;

  void DoActivateTrigger() { scroll = !scroll; }
  void Inspect(Inspection& out) const override;

 protected:
  void OnStart() override;
  void OnFixedStep() override;

 private:
  Ref<MeshRenderer> renderer_;
};

}  // namespace pc
