#pragma once
// The lines a run's log starts with, so that a player's log says what it ran on: the
// game's version, the operating system (uname), SDL's version (built against and running)
// and, once a window or an off-screen context exists, the video driver and the GL vendor,
// renderer and version (the GL line is the window's own, see engine/platform/Window.cpp).
#include <string>

namespace pc {

// "Linux 6.1.0-13-amd64 #1 SMP PREEMPT_DYNAMIC Debian 6.1.55-1 (2023-09-29) x86_64"
std::string OperatingSystemLine();
// "SDL 2.26.5 (built with 2.26.5)"
std::string SdlVersionLine();
// SDL's video driver in use ("x11", "wayland"), or "none" before a window.
std::string VideoDriverName();
// Logs the version, system and SDL lines.
void LogStartupReport();

}  // namespace pc
