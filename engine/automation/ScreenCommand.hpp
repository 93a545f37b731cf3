#pragma once
// The automation command `screen`: what a player sees of the user interface, and nothing
// of the scene behind it. A widget is listed when the player can see it:
//   - its object is active in the hierarchy, on a root canvas that is active and enabled;
//   - one of its graphics is enabled and drawn with alpha above 0 (a label also needs
//     text to draw);
//   - its rectangle overlaps the screen, and no opaque plain box drawn after it (a loading
//     backdrop, the black of a fade) covers it whole.
// Widgets come in draw order (bottom first), each with its path from its scene root, its
// screen rectangle in pixels (origin top-left, y down, as pointers use) and what a player
// can read off it: its text, whether it is a button and whether it takes presses. No world
// positions, no component state beyond that.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace pc {

class Engine;

// The answer's body ("ok", "size", "widgets"). With `prefixes`, only widgets whose path is
// one of them or lies below one of them; an empty list lists all. Without an event system
// (no user interface in this run) the answer fails.
nlohmann::json DescribeScreen(Engine& engine, const std::vector<std::string>& prefixes);

}  // namespace pc
