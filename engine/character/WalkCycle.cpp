/*
 * Advances a phase by the distance walked and turns it into opposite sine swings of the limbs. The
 * amplitude moves gradually towards its wanted value, so limbs neither start nor stop abruptly.
 */
#include "engine/character/WalkCycle.hpp"

#include <cmath>

#include "engine/character/WalkingCharacter.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"

namespace pc {
namespace {

void Swing(const Ref<SceneObject>& limb, float degrees) {
  if (limb) limb->SetLocalRotation(AngleAxis(degrees, Right()));
}

}  // namespace

WalkCycle::WalkCycle() {
  UseSteps(kFrameStep);
}

void WalkCycle::OnStart() {
  if (!walker) walker = object().GetInParent<WalkingCharacter>();
}

void WalkCycle::OnFrame() {
  const float dt = engine().time().deltaTime;
  if (dt <= 0.f) return;
  float speed = 0.f;
  float runShare = 0.f;  // 0 at walking speed, 1 at run speed
  if (walker && walker->grounded()) {
    speed = walker->planarSpeed();
    runShare = InverseLerp(walker->settings.walkSpeed, walker->settings.runSpeed, speed);
  }
  const bool moving = speed > 0.2f;
  const float stride = Lerp(walkStride, runStride, runShare);
  // Speed over stride is cycles per second: 2 m/s over 1.3 m is about 1.5. The phase holds while
  // standing, and the shrinking swing brings the limbs to rest.
  if (moving && stride > 0.f) phase_ = Repeat(phase_ + speed / stride * dt, 1.f);
  const float wanted = moving ? Lerp(walkSwing, runSwing, runShare) : 0.f;
  // At 150 degrees per second, a 25 degree swing dies away in about 0.17 s.
  swing_ = MoveTowards(swing_, wanted, settleRate * dt);

  const float leg = std::sin(phase_ * 2.f * kPi) * swing_;
  Swing(leftLeg, leg);
  Swing(rightLeg, -leg);
  Swing(leftArm, -leg * armShare);
  Swing(rightArm, leg * armShare);
}

void WalkCycle::Inspect(Inspection& out) const {
  out.Add("phase", static_cast<double>(phase_));
  out.Add("swing", static_cast<double>(swing_));
}

}  // namespace pc
