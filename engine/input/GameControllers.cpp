/*
 * Keeps one state record per controller, built from SDL events, and answers reads across all of
 * them. Apply sends device events to Add and Remove, and writes axis and button events into the
 * record found by instance id. states_ and handles_ share their indices, so an insertion or erase
 * must touch both at the same position. BeginFrame has to run before a frame's events are applied,
 * because it clears the edge flags that Apply sets. Rumble goes out through the handles instead of
 * the states.
 */
#include "engine/input/GameControllers.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"

namespace pc {

namespace {
// Must pass before a number indexes the per-button arrays. SDL's invalid value is -1 and its MAX
// is one past the last button, so both fail.
bool ValidButton(int b) {
  return b >= 0 && b < SDL_CONTROLLER_BUTTON_MAX;
}
bool ValidAxis(int a) {
  return a >= 0 && a < SDL_CONTROLLER_AXIS_MAX;
}
}  // namespace

// After an explicit StopDevices this finds no open handles and a cleared flag, and changes
// nothing.
GameControllers::~GameControllers() {
  StopDevices();
}

bool GameControllers::StartDevices() {
  // SDL counts subsystem starts, so a second start here would need a second quit. The flag keeps
  // one start to one quit.
  if (devicesStarted_) return true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    log::Infof("game controllers are not available: {}", SDL_GetError());
    return false;
  }
  devicesStarted_ = true;
  return true;
}

void GameControllers::StopDevices() {
  // Controllers opened through SDL are closed here, not left to SDL's shutdown, which
  // would free them under our handles; their state goes with them.
  for (std::size_t i = states_.size(); i-- > 0;) {
    // Entries without a handle have nothing to close and keep their state. The walk runs from the
    // back so that an erase does not shift the entries still to be visited.
    if (!handles_[i]) continue;
    SDL_GameControllerClose(handles_[i]);
    states_.erase(states_.begin() + static_cast<std::ptrdiff_t>(i));
    handles_.erase(handles_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  if (devicesStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  devicesStarted_ = false;
}

// held is left alone: a button kept down reads as held in later frames but as pressed only in its
// first.
void GameControllers::BeginFrame() {
  for (ControllerState& s : states_) {
    s.pressed.fill(false);
    s.released.fill(false);
  }
}

// The pointer leads into states_, so it is good only until a controller is added or removed.
ControllerState* GameControllers::Find(int32_t instanceId) {
  for (ControllerState& s : states_)
    if (s.instanceId == instanceId) return &s;
  return nullptr;
}

void GameControllers::Add(int32_t deviceIndex) {
  ControllerState state;
  SDL_GameController* handle = nullptr;
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
    handle = SDL_GameControllerOpen(deviceIndex);
    if (!handle) {
      log::Warningf("game controller {} could not be opened: {}", deviceIndex, SDL_GetError());
      return;
    }
    // The added event names a device index, while later events name the instance id, so the id is
    // taken from the opened device.
    state.instanceId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle));
    const char* name = SDL_GameControllerName(handle);
    state.name = name ? name : "controller";
  } else {
    state.instanceId = deviceIndex;
    state.name = "controller " + std::to_string(deviceIndex);
  }
  if (Find(state.instanceId)) {
    // SDL may announce a device twice; opening it again only raised its reference count.
    if (handle) SDL_GameControllerClose(handle);
    return;
  }
  log::Infof("game controller connected: {}", state.name);
  states_.push_back(std::move(state));
  // Null when SDL's controller subsystem is not running, yet still pushed to keep the two lists
  // parallel.
  handles_.push_back(handle);
}

// An unknown id changes nothing. The handle is closed before its entry is erased, and the held
// flags vanish with the record without raising released.
void GameControllers::Remove(int32_t instanceId) {
  for (std::size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].instanceId != instanceId) continue;
    log::Infof("game controller disconnected: {}", states_[i].name);
    if (handles_[i]) SDL_GameControllerClose(handles_[i]);
    states_.erase(states_.begin() + static_cast<std::ptrdiff_t>(i));
    handles_.erase(handles_.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
}

void GameControllers::ScriptedButton(SDL_GameControllerButton button, bool down) {
  if (!Find(kScriptedInstance)) {
    ControllerState state;
    state.instanceId = kScriptedInstance;
    state.name = "scripted controller";
    states_.push_back(std::move(state));
    handles_.push_back(nullptr);
  }
  // Going through Apply gives scripted presses the same edge rules as real ones: a second down
  // while held raises no new pressed flag.
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.which = kScriptedInstance;
  e.cbutton.button = static_cast<uint8_t>(button);
  Apply(e);
}

void GameControllers::Apply(const SDL_Event& e) {
  switch (e.type) {
    // which is a device index here but an instance id in the removed event below.
    case SDL_CONTROLLERDEVICEADDED: Add(e.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: Remove(e.cdevice.which); break;
    case SDL_CONTROLLERAXISMOTION: {
      ControllerState* s = Find(e.caxis.which);
      if (!s || !ValidAxis(e.caxis.axis)) return;
      // int16 range: -32768 .. 32767; the one extra negative step is clamped away.
      s->axes[e.caxis.axis] = std::clamp(static_cast<float>(e.caxis.value) / 32767.f, -1.f, 1.f);
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      ControllerState* s = Find(e.cbutton.which);
      if (!s || !ValidButton(e.cbutton.button)) return;
      const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      // A reference to the old state, so both edges are judged before it is overwritten. A down
      // and an up in one frame leave pressed and released true with held false, and the short tap
      // is still seen.
      bool& held = s->held[e.cbutton.button];
      if (down && !held) s->pressed[e.cbutton.button] = true;
      if (!down && held) s->released[e.cbutton.button] = true;
      held = down;
      break;
    }
    default: break;
  }
}

// Compares sizes but keeps the sign: -0.8 on one controller and 0.5 on another give -0.8. On a tie
// the one earlier in the list wins.
float GameControllers::Axis(SDL_GameControllerAxis axis) const {
  float best = 0.f;
  if (!ValidAxis(axis)) return best;
  for (const ControllerState& s : states_)
    if (std::fabs(s.axes[axis]) > std::fabs(best)) best = s.axes[axis];
  return best;
}

// The range check comes first and short-circuits, so an invalid button reads as false and never
// indexes the array.
bool GameControllers::Held(SDL_GameControllerButton b) const {
  return ValidButton(b) && std::any_of(states_.begin(), states_.end(),
                                       [b](const ControllerState& s) { return s.held[b]; });
}

bool GameControllers::Pressed(SDL_GameControllerButton b) const {
  return ValidButton(b) && std::any_of(states_.begin(), states_.end(),
                                       [b](const ControllerState& s) { return s.pressed[b]; });
}

bool GameControllers::Released(SDL_GameControllerButton b) const {
  return ValidButton(b) && std::any_of(states_.begin(), states_.end(),
                                       [b](const ControllerState& s) { return s.released[b]; });
}

bool GameControllers::Play(float low, float high, uint32_t milliseconds) {
  // Clamped before the cast, since converting an out-of-range float to an integer is undefined.
  // 0.5 becomes 32767.
  auto motor = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.f, 1.f) * 65535.f); };
  // Each open controller gets the call even after one has accepted it; the result is true when at
  // least one did.
  bool felt = false;
  for (SDL_GameController* h : handles_)
    if (h && SDL_GameControllerRumble(h, motor(low), motor(high), milliseconds) == 0) felt = true;
  return felt;
}

}  // namespace pc
