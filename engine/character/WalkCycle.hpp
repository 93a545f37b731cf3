#pragma once
// A procedural walk cycle: swings the limbs of a walker's model about their local X axes
// (legs against each other, each arm against its leg) at a pace that follows the walker's
// ground speed, with a wider swing when running; the limbs settle back when it stops.
// The limbs are pivots at the shoulders and hips with the limb's look hung below. It
// animates in the per-frame step and changes nothing but the pivots' local rotations.
// Main thread only.
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/SceneObject.hpp"

namespace pc {

class WalkingCharacter;

class WalkCycle final : public Component {
 public:
  PC_COMPONENT(WalkCycle)
  WalkCycle();

  Ref<WalkingCharacter> walker;  // when empty, the first one on this object or above it
  Ref<SceneObject> leftArm, rightArm, leftLeg, rightLeg;

  float walkStride = 1.3f;   // m covered in one full cycle (two steps) when walking
  float runStride = 2.4f;    // m at run speed
  float walkSwing = 25.f;    // degrees of leg swing either way at walking speed
  float runSwing = 50.f;     // degrees at run speed
  float armShare = 0.8f;     // an arm swings this share of its leg's angle
  float settleRate = 150.f;  // degrees per second the swing grows or dies away

  float phase() const { return phase_; }  // 0..1 through the cycle
  float swing() const { return swing_; }  // degrees, the current amplitude

  void Inspect(Inspection& out) const override;

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  float phase_ = 0.f;
  float swing_ = 0.f;
};

}  // namespace pc
