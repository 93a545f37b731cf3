#pragma once
// A light stripe that sweeps across a button every few seconds. The stripe is a widget of
// its own (usually a child of the button, drawn over it, taking no pointer hits); only its
// horizontal anchored position is moved, from `startX` to `endX` at `speed` canvas units a
// second, and its picture is shown only while it sweeps (the picture's alpha: the alpha it
// was designed with, or 0).
//
// From enabling on: `interval` seconds of game time pass, the stripe shows and a sweep
// starts unless one is still under way; the sweep ends with the stripe at `endX`, hidden,
// and 0.5 s later back at `startX`. Disabling stops the loop and any sweep, and puts the
// stripe back hidden at `startX`, so a button shown again never shows a stripe stuck half
// way; the next sweep comes `interval` seconds after the next enabling. Main thread only.
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Types.hpp"

namespace pc {

class UiImage;
class UiRect;

class ButtonStripeEffect final : public Component {
 public:
  PC_COMPONENT(ButtonStripeEffect)

  static constexpr float kMinSweep = 0.1f;     // seconds a sweep lasts at least
  static constexpr float kReturnDelay = 0.5f;  // seconds from a sweep's end to the start again

  Ref<UiRect> stripe;              // the stripe; unset: nothing sweeps
  Ref<UiImage> stripeImage;        // may be unset: the stripe then moves unseen-to-seen unchanged
  float speed = 300.f;             // canvas units per second
  float interval = 3.f;            // seconds between sweeps
  float startX = 0.f, endX = 0.f;  // anchored x where a sweep starts and ends

  bool isAnimating() const { return isAnimating_; }
  // Seconds a sweep takes: |endX - startX| / speed, or kMinSweep when that is not above 0.
  float SweepDuration() const;
  bool stripeShown() const;

  void Inspect(Inspection& out) const override;

 protected:
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Sequence StripeLoop();
  Sequence Sweep();
  void ShowStripe(bool show);
  void PlaceStripe(float x);

  bool isAnimating_ = false;
  Color originalColor{1.f, 1.f, 1.f, 1.f};  // the picture's designed colour
  bool started_ = false;
  SequenceHandle loop_;
  SequenceHandle sweep_;
};

}  // namespace pc
