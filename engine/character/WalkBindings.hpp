#pragma once
// Keyboard and controller bindings of the walking controls, as a control table (see
// engine/input/ControlTable.hpp):
//   moveX, moveY  arrows or WASD, the controller's left stick
//   run           Left Shift, controller button b
//   jump          Space, controller button a
//   lookX         the controller's right stick (turns the walking camera)
// On-screen sticks feed the same controls by name (Joystick::xControl = "moveX" ...).
#include <string_view>

namespace pc {

class ControlMap;

extern const std::string_view kWalkingControlTable;

// Adds the walking bindings to the map's, once: a map that already binds "moveX" is left
// as it is (the game's own table may carry them). Returns whether anything was added.
bool AddWalkingBindings(ControlMap& controls);

}  // namespace pc
