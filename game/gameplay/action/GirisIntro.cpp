#include "game/gameplay/action/GirisIntro.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/input/InputSystem.hpp"

namespace pc {
namespace {
constexpr float kJingleDelay = 0.2f;   // seconds after start
constexpr float kJingleSeconds = 3.f;  // from the jingle to the black screen

// A press that began this frame: a key (not a held key's repeat), a pointer going down or
// any controller button.
bool AnyFreshPress(const InputSystem& input) {
  for (const KeyboardEvent& k : input.keyboardEvents())
    if (k.kind == KeyboardEventKind::KeyDown && !k.repeat) return true;
  for (const PointerState& p : input.pointers())
    if (p.pressedThisFrame) return true;
  for (const ControllerState& c : input.controllers().connected())
    if (std::any_of(c.pressed.begin(), c.pressed.end(), [](bool b) { return b; })) return true;
  return false;
}

}  // namespace

GirisIntro::GirisIntro() {
  UseSteps(kFrameStep);
  Handler("Gec", [this] { Gec(); });
}

void GirisIntro::OnStart() {
  intro_ = StartSequence(Intro());
}

void GirisIntro::OnFrame() {
  if (done_ || !skippable) return;
  if (const InputSystem* input = engine().service<InputSystem>(); input && AnyFreshPress(*input))
    Gec();
}

Sequence GirisIntro::Intro() {
  co_await WaitSeconds{kJingleDelay};
  if (intro1) intro1->Play();
  co_await WaitSeconds{kJingleSeconds};
  End();
}

void GirisIntro::Gec() {
  if (done_) return;
  StopSequence(intro_);
  if (intro1) intro1->Stop();
  End();
}

void GirisIntro::End() {
  if (siyahEkran) siyahEkran->SetActive(true);
  if (anaObject) anaObject->SetActive(false);
  done_ = true;
}

void GirisIntro::Inspect(Inspection& out) const {
  out.Add("done", done_);
}

}  // namespace pc
