#include "game/gameplay/action/GirisIntro.hpp"

namespace pc {
namespace {
constexpr float kJingleDelay = 0.2f;   // seconds after start
constexpr float kJingleSeconds = 3.f;  // from the jingle to the black screen
}  // namespace

void GirisIntro::OnStart() {
  StartSequence(Intro());
}

Sequence GirisIntro::Intro() {
  co_await WaitSeconds{kJingleDelay};
  if (intro1) intro1->Play();
  co_await WaitSeconds{kJingleSeconds};
  if (siyahEkran) siyahEkran->SetActive(true);
  if (anaObject) anaObject->SetActive(false);
  done_ = true;
}

void GirisIntro::Inspect(Inspection& out) const {
  out.Add("done", done_);
}

}  // namespace pc
