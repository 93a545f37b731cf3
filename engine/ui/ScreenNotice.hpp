#pragma once
// A short notice across the bottom of the screen, for things the player asked for that
// could not be done and that would otherwise do nothing visible (a link that is not set
// up, a browser that cannot be started). One notice at a time: a new one replaces the
// shown one. It stays `seconds` of real time, so a paused game shows it too.
//
// ScreenNotice is the service game code asks for (engine.service<ScreenNotice>()); the
// NoticeBanner component is the game's own, on an object of a top canvas kept across
// scene loads, with a Text child. Without the service nothing is shown, and the caller's
// log line is all there is. Main thread only.
#include <string>
#include <string_view>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace pc {

class Text;

class ScreenNotice {
 public:
  virtual ~ScreenNotice() = default;
  virtual void Show(std::string_view text, double seconds = 4.0) = 0;
};

// On the banner's object, which it shows and hides; the component stays enabled.
class NoticeBanner final : public Component, public ScreenNotice {
 public:
  PC_COMPONENT(NoticeBanner)
  NoticeBanner();
  Ref<Text> text;  // the banner's label

  void Show(std::string_view text, double seconds = 4.0) override;
  const std::string& shown() const { return shown_; }
  void Inspect(Inspection& out) const override;

 protected:
  void OnFrame() override;  // only while shown: the object is inactive otherwise

 private:
  std::string shown_;
  double until_ = 0.0;  // the engine's unscaled time at which it hides
};

}  // namespace pc
