#pragma once
// How the game's window (or its off-screen stand-in) is opened.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace pc {

struct WindowConfig {
  std::string title = "Patrol City";
  // Window size in window units. On a high-DPI screen the drawable (pixel) size is larger;
  // off-screen, this is the size of the image drawn, in pixels.
  int width = 1280;
  int height = 720;
  // Where the window's top-left corner goes, in screen units; none (or a place on no
  // display, such as a screen that was unplugged since) centres it.
  std::optional<glm::ivec2> position;
  // Fullscreen at width x height (SDL picks the closest display mode).
  bool fullscreen = false;
  bool resizable = true;
  bool highDpi = true;  // ask for a drawable at the screen's full pixel density
  // No visible window: an off-screen GL context the renderer draws into a framebuffer
  // object of width x height. For headless runs and tests.
  bool offscreen = false;
  // While the window has no keyboard focus the windowed loop skips simulation.
  bool pauseOnFocusLoss = false;
  // Where F12 writes screenshots in the windowed loop (the game's data directory);
  // empty: F12 logs that there is nowhere to write.
  std::filesystem::path screenshotDirectory;
  // The window's icon for the title bar and task switcher: RGBA, top row first,
  // iconWidth * iconHeight * 4 bytes; none leaves the desktop's default.
  std::vector<uint8_t> iconRgba;
  int iconWidth = 0, iconHeight = 0;
};

}  // namespace pc
