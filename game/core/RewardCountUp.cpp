/*
 * Runs the arrest reward's count-up as a coroutine that resumes once a frame.
 */
#include "game/core/RewardCountUp.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"

namespace pc {

Sequence ArrestRewardCountUp(Ref<SceneObject> label, std::function<void(std::string)> setText,
                             int32_t reward) {
  SceneObject* o = label.get();
  if (!o) co_return;
  Engine& engine = o->engine();
  o->SetActive(true);
  setText("0");
  constexpr float kDuration = 2.f;
  float elapsed = 0.f;
  do {
    // Halfway, at 1 s, a reward of 500 shows 250.
    elapsed += engine.time().deltaTime;
    const float t = Clamp01(elapsed / kDuration);
    setText(std::to_string(RoundToInt(t * static_cast<float>(reward))));
    co_await NextFrame();
  } while (elapsed < kDuration);
  setText(std::to_string(reward));
  co_await WaitSeconds(2.f);
  // Looked up again because the label may have been destroyed during the waits.
  if (SceneObject* still = label.get()) still->SetActive(false);
}

}  // namespace pc
