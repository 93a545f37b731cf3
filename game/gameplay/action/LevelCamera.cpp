#include "game/gameplay/action/LevelCamera.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"

namespace pc {
namespace {
constexpr float kIntroSeconds = 10.f;     // the fly-in is cut after this, whatever `duration`
constexpr float kHiddenFarClip = 0.f;     // at or below the near clip the camera draws nothing
constexpr float kDrivingFarClip = 300.f;  // metres

template <class T>
Ref<T> TaggedComponent(const Engine& engine, const char* tag) {
  SceneObject* o = engine.FindWithTag(tag);
  return o ? o->Get<T>() : nullptr;
}

void Show(const Ref<SceneObject>& o, bool on) {
  if (o) o->SetActive(on);
}
}  // namespace

void LevelCamera::OnStart() {
  canvasUI = engine().FindWithTag("Canvas1");
  mainCam = TaggedComponent<Camera>(engine(), "MainCamera");
  blackScreen = TaggedComponent<Animation>(engine(), "BlackScreen");
  BreakingNew = engine().FindWithTag("BreakingNew");
  Show(BreakingNew, true);
  Show(canvasUI, false);
  if (mainCam) mainCam->farClip = kHiddenFarClip;
  StartSequence(Rise());
  StartSequence(EndOfIntro());
}

Sequence LevelCamera::Rise() {
  const Vec3 start = object().position();
  const Vec3 target = start + Vec3(0.f, targetY_, 0.f);
  float elapsed = 0.f;
  while (elapsed < duration) {
    const float t = duration > 0.f ? std::clamp(elapsed / duration, 0.f, 1.f) : 1.f;
    object().SetPosition(start + (target - start) * t);
    elapsed += engine().time().deltaTime;
    co_await NextFrame{};
  }
  object().SetPosition(target);
}

Sequence LevelCamera::EndOfIntro() {
  co_await WaitSeconds{kIntroSeconds};
  if (blackScreen) blackScreen->Play();
  Show(levelCam, false);
  Show(canvasUI, true);
  Show(BreakingNew, false);
  if (mainCam) mainCam->farClip = kDrivingFarClip;
  introOver_ = true;
}

void LevelCamera::Inspect(Inspection& out) const {
  out.Add("introOver", introOver_);
  out.Add("duration", static_cast<double>(duration));
  out.Add("height", static_cast<double>(object().position().y));
}

}  // namespace pc
