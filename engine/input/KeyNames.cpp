#include "engine/input/KeyNames.hpp"

#include <SDL2/SDL.h>

namespace pc {

int32_t KeyFromName(std::string_view name) {
  if (name.empty()) return SDLK_UNKNOWN;
  const std::string z(name);  // SDL wants a terminated string
  return SDL_GetKeyFromName(z.c_str());
}

std::string KeyName(int32_t key) {
  return SDL_GetKeyName(static_cast<SDL_Keycode>(key));
}

}  // namespace pc
