/*
 * A sequence started in OnStart asks the network watch, waits for its answer, applies it to the
 * panel and sleeps before asking again. The panel shows only while the last answer was offline and
 * the player has not dismissed it.
 */
#include "game/consent/InternetChecker.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/device/NetworkWatch.hpp"

namespace pc {

InternetChecker::InternetChecker() {
  Handler("Dismiss", [this] { Dismiss(); });
}

void InternetChecker::OnStart() {
  if (SceneObject* p = warningPanel.get()) p->SetActive(false);
  watch_ = engine().service<NetworkWatch>();
  if (!watch_) {
    log::Warning("InternetChecker: there is no network watch; the connection is not checked");
    return;
  }
  StartSequence(CheckInternetRoutine());
}

Sequence InternetChecker::CheckInternetRoutine() {
  NetworkWatch* watch = watch_;
  for (;;) {
    // Read before the request, because a watch may answer inside Request; a count taken afterwards
    // would already include that answer, and the wait would miss it.
    const uint64_t before = watch->completed();
    watch->Request();
    // A watch without a worker has answered already; one with a worker answers in a later
    // frame, and the frames in between run on.
    if (watch->completed() == before)
      co_await WaitUntil{[watch, before] { return watch->completed() != before; }};
    CheckInternet();
    co_await WaitRealSeconds{kCheckInterval};
  }
}

void InternetChecker::CheckInternet() {
  ++checks_;
  const bool offline = !watch_->reachable();
  // Only a reachable answer clears the dismissal: offline, dismissed, offline keeps the panel
  // hidden, while offline, dismissed, reachable, offline shows it again.
  if (!offline) dismissed_ = false;
  if (offline != offline_) log::Infof("Network {}", offline ? "lost" : "reachable");
  offline_ = offline;
  if (SceneObject* p = warningPanel.get()) p->SetActive(offline_ && !dismissed_);
}

void InternetChecker::Dismiss() {
  dismissed_ = true;
  if (SceneObject* p = warningPanel.get()) p->SetActive(false);
}

void InternetChecker::Inspect(Inspection& out) const {
  out.Add("offline", offline_);
  out.Add("dismissed", dismissed_);
  out.Add("checks", static_cast<int64_t>(checks_));
}

}  // namespace pc
