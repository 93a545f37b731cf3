#pragma once
// The table that binds keys and controller inputs to named controls. It is data: one
// binding a line,
//
//   <control> <source> <value> <input>
//
// where <source> is `key` (an SDL key name, spaces allowed: "Left Shift"), `axis` (an SDL
// controller axis name: leftx, lefty, rightx, righty, lefttrigger, righttrigger; a
// trailing + or - takes only that half of a stick, read as a positive amount) or
// `button` (an SDL controller button name: a, b, x, y, back, start, leftshoulder,
// dpup ...), or two of them joined by '+' ("leftshoulder+x": x while the left shoulder is
// held; plain x is then silent while the shoulder is down). <value> is what the input
// gives at full travel; its sign is the direction ("steer key -1 Left"). '#' starts a
// comment.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

enum class BindingSource : uint8_t { Key, ControllerAxis, ControllerButton };

struct ControlBinding {
  std::string control;
  BindingSource source = BindingSource::Key;
  float value = 1.f;
  int32_t code = 0;       // SDL_Keycode, SDL_GameControllerAxis or SDL_GameControllerButton
  int8_t half = 0;        // axes: 0 the whole axis, +1 / -1 only that half
  int32_t modifier = -1;  // buttons: a button held with `code` ("leftshoulder+x"), or -1
};

struct ControlTable {
  std::vector<ControlBinding> bindings;
  std::vector<std::string> errors;  // one per rejected line, with its line number
};

ControlTable ParseControlTable(std::string_view text);

// The game's default bindings: arrows or WASD drive, Space brakes, letter keys work the
// equipment and the view; the left stick steers, the triggers drive and brake.
extern const std::string_view kDefaultControlTable;

}  // namespace pc
