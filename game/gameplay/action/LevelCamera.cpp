/*
 * Runs the opening fly-in as two sequences started together: one lifts the object frame by frame,
 * the other waits a fixed time and then makes the cut. Skip and that timer both end in Cut, which
 * `introOver_` lets through once. The start fills in the tagged references before either sequence
 * can use them.
 */
#include "game/gameplay/action/LevelCamera.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/input/ControlMap.hpp"
#include "game/core/Tags.hpp"

namespace pc {
namespace {
constexpr float kIntroSeconds = 10.f;     // the fly-in is cut after this, whatever `duration`
constexpr float kHiddenFarClip = 0.f;     // at or below the near clip the camera draws nothing
constexpr float kDrivingFarClip = 300.f;  // metres

// Keys a player reaches for to get past an intro; the pad's a button likewise.
constexpr std::string_view kSkipIntroTable = R"(
skipIntro   key     1     Return
skipIntro   key     1     Keypad Enter
skipIntro   key     1     Space
skipIntro   button  1     a
)";

template <class T>
Ref<T> TaggedComponent(const Engine& engine, const char* tag) {
  SceneObject* o = engine.FindWithTag(tag);
  return o ? o->Get<T>() : nullptr;
}

void Show(const Ref<SceneObject>& o, bool on) {
  if (o) o->SetActive(on);
}
}  // namespace

bool AddSkipIntroBindings(ControlMap& controls) {
  for (const ControlBinding& b : controls.bindings())
    if (b.control == kSkipIntroControl) return false;
  ControlTable table = ParseControlTable(kSkipIntroTable);
  // The new bindings are appended to a copy of the present ones, since SetBindings is handed the
  // whole list.
  std::vector<ControlBinding> all = controls.bindings();
  for (ControlBinding& b : table.bindings) all.push_back(std::move(b));
  controls.SetBindings(std::move(all));
  return true;
}

LevelCamera::LevelCamera() {
  Handler("Skip", [this] { Skip(); });
}

void LevelCamera::OnStart() {
  if (ControlMap* controls = engine().service<ControlMap>()) AddSkipIntroBindings(*controls);
  canvasUI = engine().FindWithTag(tags::kCanvas1);
  mainCam = TaggedComponent<Camera>(engine(), "MainCamera");
  blackScreen = TaggedComponent<Animation>(engine(), "BlackScreen");
  BreakingNew = engine().FindWithTag(tags::kBreakingNew);
  Show(BreakingNew, true);
  Show(canvasUI, false);
  if (mainCam) mainCam->farClip = kHiddenFarClip;
  StartSequence(Rise());
  // The handle is kept so that Skip can stop the timed cut.
  endOfIntro_ = StartSequence(EndOfIntro());
  // Set last: a cut made before this point would find the references empty, and the start would
  // then hide the interface again.
  started_ = true;
  // A press in the scene's very first frame comes before this start: the cut follows it.
  if (skipAsked_) Skip();
}

Sequence LevelCamera::Rise() {
  const Vec3 start = object().position();
  const Vec3 target = start + Vec3(0.f, targetY_, 0.f);
  float elapsed = 0.f;
  while (elapsed < duration) {
    // The share of the rise done so far: 5 s into 25 s gives 0.2, so 2 of the 10 metres.
    const float t = duration > 0.f ? std::clamp(elapsed / duration, 0.f, 1.f) : 1.f;
    object().SetPosition(start + (target - start) * t);
    elapsed += engine().time().deltaTime;
    co_await NextFrame{};
  }
  // The loop ends before t reaches 1, so this places the object exactly at the top. With a
  // `duration` of 0 or less it is the only move.
  object().SetPosition(target);
}

Sequence LevelCamera::EndOfIntro() {
  co_await WaitSeconds{kIntroSeconds};
  Cut();
}

void LevelCamera::Skip() {
  if (!started_) {
    skipAsked_ = true;
    return;
  }
  if (introOver_) return;
  StopSequence(endOfIntro_);
  Cut();
}

void LevelCamera::Cut() {
  if (introOver_) return;
  introOver_ = true;
  if (blackScreen) blackScreen->Play();
  Show(levelCam, false);
  Show(canvasUI, true);
  Show(BreakingNew, false);
  Show(skipButton, false);
  if (mainCam) mainCam->farClip = kDrivingFarClip;
  if (MissionCountdown* c = countdown.get()) c->StartCountdown();
}

void LevelCamera::Inspect(Inspection& out) const {
  out.Add("introOver", introOver_);
  out.Add("duration", static_cast<double>(duration));
  out.Add("height", static_cast<double>(object().position().y));
}

}  // namespace pc
