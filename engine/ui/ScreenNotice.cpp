/*
 * Shows a message on the banner's object and hides it once a per-frame check passes the deadline.
 */
#include "engine/ui/ScreenNotice.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Text.hpp"

namespace pc {

NoticeBanner::NoticeBanner() {
  UseSteps(kFrameStep);
}

void NoticeBanner::Show(std::string_view message, double seconds) {
  shown_ = std::string(message);
  // Showing again overwrites the deadline, so a new message gets its full time.
  until_ = engine().time().unscaledTime + seconds;
  if (Text* t = text.get()) t->SetText(shown_);
  object().SetActive(true);
}

void NoticeBanner::OnFrame() {
  if (engine().time().unscaledTime >= until_) {
    shown_.clear();
    object().SetActive(false);
  }
}

void NoticeBanner::Inspect(Inspection& out) const {
  out.Add("shown", shown_);
}

}  // namespace pc
