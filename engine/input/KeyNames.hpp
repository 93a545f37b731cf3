#pragma once
// Key names as SDL spells them ("Space", "Left", "W", "Left Shift", "F12"). Lookups are
// case-insensitive and need no SDL initialisation.
#include <cstdint>
#include <string>
#include <string_view>

namespace pc {

// The SDL_Keycode of a key name; 0 (SDLK_UNKNOWN) for a name SDL does not know.
int32_t KeyFromName(std::string_view name);
// SDL's name of a keycode ("" for an unknown one).
std::string KeyName(int32_t key);

}  // namespace pc
