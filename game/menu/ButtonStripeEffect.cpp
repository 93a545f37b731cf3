/*
 * Runs two coroutines: an endless loop that waits and starts sweeps, and the sweep itself, which
 * moves the stripe frame by frame. isAnimating_ links them, keeping a second sweep from starting
 * while one moves or waits out its return delay. Enabling starts the loop, disabling stops both,
 * and the alpha read at start is the one the stripe gets back when shown.
 */
#include "game/menu/ButtonStripeEffect.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/ui/UiImage.hpp"
#include "engine/ui/UiRect.hpp"

namespace pc {

float ButtonStripeEffect::SweepDuration() const {
  // At speed 300, a run from -150 to 150 takes 1 s; equal ends give 0 and fall back to kMinSweep.
  const float duration = std::abs(endX - startX) / speed;
  // A speed of 0 (or below) gives no usable duration either.
  return std::isfinite(duration) && duration > 0.f ? duration : kMinSweep;
}

bool ButtonStripeEffect::stripeShown() const {
  const UiImage* image = stripeImage.get();
  return image != nullptr && image->color().a > 0.f;
}

void ButtonStripeEffect::OnStart() {
  // Read before ShowStripe(false) below zeroes the alpha, or the designed value would be lost.
  if (const UiImage* image = stripeImage.get()) originalColor = image->color();
  started_ = true;
  PlaceStripe(startX);
  ShowStripe(false);
}

void ButtonStripeEffect::OnEnable() {
  if (!SequenceRunning(loop_)) loop_ = StartSequence(StripeLoop());
}

void ButtonStripeEffect::OnDisable() {
  StopSequence(loop_);
  StopSequence(sweep_);
  // A stopped sweep does not reach its own reset; left set, the flag would block later sweeps.
  isAnimating_ = false;
  // Before the start the designed colour is not known yet, and nothing has moved.
  if (!started_) return;
  PlaceStripe(startX);
  ShowStripe(false);
}

void ButtonStripeEffect::ShowStripe(bool show) {
  UiImage* image = stripeImage.get();
  if (image == nullptr) return;
  Color c = image->color();
  c.a = show ? originalColor.a : 0.f;
  image->SetColor(c);
}

void ButtonStripeEffect::PlaceStripe(float x) {
  if (UiRect* rect = stripe.get()) rect->anchoredPosition.x = x;
}

Sequence ButtonStripeEffect::StripeLoop() {
  for (;;) {
    co_await WaitSeconds{interval};
    ShowStripe(true);
    if (!isAnimating_) sweep_ = StartSequence(Sweep());
  }
}

Sequence ButtonStripeEffect::Sweep() {
  isAnimating_ = true;
  // Ends and duration are taken once, so changes to them wait for the next sweep.
  const float from = startX, to = endX;
  const float duration = SweepDuration();
  float elapsed = 0.f;
  while (elapsed < duration) {
    PlaceStripe(from + (to - from) * std::clamp(elapsed / duration, 0.f, 1.f));
    elapsed += engine().time().deltaTime;
    co_await NextFrame{};
  }
  // The loop exits without placing the stripe for the final time step, so it is put exactly at the
  // end here.
  PlaceStripe(to);
  ShowStripe(false);
  co_await WaitSeconds{kReturnDelay};
  PlaceStripe(from);
  isAnimating_ = false;
}

void ButtonStripeEffect::Inspect(Inspection& out) const {
  out.Add("isAnimating", isAnimating_);
  out.Add("shown", stripeShown());
  if (const UiRect* rect = stripe.get()) out.Add("stripeX", double{rect->anchoredPosition.x});
}

}  // namespace pc
