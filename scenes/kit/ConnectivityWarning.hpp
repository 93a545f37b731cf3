#pragma once
// The no-network warning of the garage and the gameplay scene: a banner with OK on a
// canvas of its own, whose order the scene chooses so that its dialogs draw over the
// banner, shown by an InternetChecker while the device is offline.
// It is no modal panel: everything else on screen goes on taking taps, keys and buttons.
#include <string>

#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"

namespace pc {

class InternetChecker;

struct ConnectivityTexts {
  std::string title = "NO INTERNET CONNECTION !";
  std::string body = "You can play on without it.";
  std::string ok = "OK";
};

// "<canvasName>/Connectivity" holds the checker, "<canvasName>/Connectivity/Warning" the
// banner, its button ".../Warning/Ok". `anchor` and `position` place the banner on the
// 1920 x 1080 reference canvas.
InternetChecker& BuildConnectivityWarning(Scene& s, std::string canvasName, int sortOrder,
                                          Vec2 anchor, Vec2 position,
                                          const ConnectivityTexts& tx = {});

}  // namespace pc
