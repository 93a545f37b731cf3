#pragma once
// Shows a warning panel while the device has no network, checked at the scene's start and
// then every 5 seconds of real time (so the check goes on on a paused game's screens).
// The check goes through the engine's NetworkWatch, which asks a network service that may
// block on a worker thread, so no frame waits for it; the panel follows each answer in the
// frame it arrives.
//
// The game needs no network to be played: the panel never takes the player's input away
// from the game (it is no modal panel), and its OK button ("Dismiss") hides it until the
// network has come back and gone again. Without a NetworkWatch nothing is checked (a
// warning) and the panel stays hidden. Main thread only.
#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Sequence.hpp"

namespace pc {

class NetworkWatch;

class InternetChecker final : public Component {
 public:
  PC_COMPONENT(InternetChecker)
  InternetChecker();

  static constexpr float kCheckInterval = 5.f;  // real seconds between two checks

  Ref<SceneObject> warningPanel;
  bool isChecking = false;  // nothing reads or writes it

  // Hides the panel for as long as the device stays offline.
  void Dismiss();
  bool offline() const { return offline_; }
  bool dismissed() const { return dismissed_; }
  int checks() const { return checks_; }

  void Inspect(Inspection& out) const override;

 protected:
  void OnStart() override;

 private:
  Sequence CheckInternetRoutine();
  // Applies the watch's latest answer to the panel.
  void CheckInternet();

  NetworkWatch* watch_ = nullptr;
  bool offline_ = false;
  bool dismissed_ = false;  // the player closed the panel during this spell offline
  int checks_ = 0;          // answers applied
};

}  // namespace pc
