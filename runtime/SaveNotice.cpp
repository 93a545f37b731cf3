/*
 * Watches the store's status every frame and drives two things from it: a banner built once,
 * hidden, in OnCreate, and a retry timer that calls Save at growing intervals. OnFrame does both,
 * taking the words from SaveNoticeText; an ok status hides the banner and resets the timer.
 */
#include "runtime/SaveNotice.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiImage.hpp"
#include "engine/ui/UiRect.hpp"
#include "game/core/Keys.hpp"

namespace pc {

std::string SaveNoticeText(const SaveStatus& status, NoticeLanguage language) {
  if (status.ok()) return {};
  const bool tr = language == NoticeLanguage::Turkish;
  std::string what;
  switch (status.problem) {
    case SaveProblem::DiskFull:
      what = tr ? "İlerleme kaydedilmiyor: disk dolu."
                : "Progress is not being saved: the disk is full.";
      break;
    case SaveProblem::ReadOnly:
      what = tr ? "İlerleme kaydedilmiyor: kayıt klasörü salt okunur."
                : "Progress is not being saved: the save folder is read-only.";
      break;
    // None shares the general text, so a status that is not ok always gets a first line.
    case SaveProblem::None:
    case SaveProblem::Failed:
      what = tr ? "İlerleme kaydedilmiyor: kayıt dosyasına yazılamıyor."
                : "Progress is not being saved: the save file cannot be written.";
      break;
  }
  const char* then =
      status.saveUnread
          ? (tr ? "Kayıtlı oyununuz okunamadı; okunabilene kadar olduğu gibi korunuyor."
                : "Your saved game could not be read; it is kept as it is until it can be.")
          : (tr ? "Oyun denemeye devam ediyor." : "The game keeps trying.");
  return what + "\n" + then;
}

void SaveNotice::OnCreate() {
  // Above every scene's canvases; shown only while there is something to say.
  SceneObject& c = engine().CreateObject("Canvas", &object());
  c.Add<Canvas>().sortOrder = 10000;
  SceneObject& panel = engine().CreateObject("Panel", &c);
  // Below the scenes' top bars, clear of their side panels.
  panel.Add<UiRect>().Place(Vec2(0.5f, 1.f), Vec2(0.f, -124.f), Vec2(1060.f, 104.f),
                            Vec2(0.5f, 1.f));
  UiImage& back = panel.Add<UiImage>(Color{0.55f, 0.08f, 0.06f, 0.92f});
  // Neither the panel nor its text takes pointer hits, so what lies under the notice can still be
  // clicked.
  back.raycastTarget = false;
  SceneObject& label = engine().CreateObject("Text", &panel);
  label.Add<UiRect>().Stretch(12.f);
  Text& t = label.Add<Text>("", 30.f);
  t.raycastTarget = false;
  t.shadow.enabled = true;
  canvas_ = &c;
  text_ = &t;
  c.SetActive(false);
}

// False as well when the canvas no longer exists.
bool SaveNotice::shown() const {
  const SceneObject* c = canvas_.get();
  return c && c->activeSelf();
}

void SaveNotice::OnFrame() {
  PersistentStore* store = engine().store();
  SceneObject* c = canvas_.get();
  Text* t = text_.get();
  if (!store || !c || !t) return;
  // Unscaled, so the retries keep to real seconds even while game time is slowed or stopped.
  const double now = engine().time().unscaledTime;
  SaveStatus status = store->status();
  if (status.ok()) {
    nextRetry_ = -1.0;
    retryGap_ = kFirstRetrySeconds;
  } else if (nextRetry_ < 0.0) {
    // The first bad frame only plans a retry. For a failure seen at 0 s that lasts, the tries come
    // at about 5, 15, 35, 75 and 135 s: the gap doubles from 5 to 40, then is held at 60 instead
    // of 80.
    nextRetry_ = now + retryGap_;
  } else if (now >= nextRetry_) {
    store->Save();  // logs its own failure
    // Read again so that a retry that worked hides the notice in this same frame.
    status = store->status();
    retryGap_ = std::min(retryGap_ * 2.0, kLongestRetrySeconds);
    nextRetry_ = status.ok() ? -1.0 : now + retryGap_;
  }
  const bool show = !status.ok();
  if (show) {
    // The language is read each frame, so a change made while the notice is up shows at once; the
    // text is set only when it differs.
    const NoticeLanguage language =
        store->GetInt(keys::kLanguage, 0) == 1 ? NoticeLanguage::Turkish : NoticeLanguage::English;
    const std::string text = SaveNoticeText(status, language);
    if (t->text() != text) t->SetText(text);
  }
  if (c->activeSelf() != show) c->SetActive(show);
}

void SaveNotice::Inspect(Inspection& out) const {
  out.Add("shown", shown());
  const Text* t = text_.get();
  // Hiding the notice does not clear its text, so this can be the last message shown; read it
  // together with "shown".
  out.Add("text", t ? t->text() : std::string());
}

}  // namespace pc
