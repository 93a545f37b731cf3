#pragma once
// Every connected game controller and the state its SDL events left: sticks, triggers
// and buttons. Controllers may come and go while the game runs; a removed controller's
// state disappears with it, so a button held while the cable came out reads as released.
// Main thread only.
#include <SDL2/SDL_events.h>
#include <SDL2/SDL_gamecontroller.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/Rumble.hpp"

namespace pc {

struct ControllerState {
  int32_t instanceId = -1;  // SDL joystick instance id
  std::string name;
  // Sticks -1..1 (SDL's sense: y grows downwards), triggers 0..1.
  std::array<float, SDL_CONTROLLER_AXIS_MAX> axes{};
  std::array<bool, SDL_CONTROLLER_BUTTON_MAX> held{};
  std::array<bool, SDL_CONTROLLER_BUTTON_MAX> pressed{};   // went down this frame
  std::array<bool, SDL_CONTROLLER_BUTTON_MAX> released{};  // went up this frame
};

class GameControllers final : public Rumble {
 public:
  GameControllers() = default;
  ~GameControllers() override;
  GameControllers(const GameControllers&) = delete;
  GameControllers& operator=(const GameControllers&) = delete;

  // Starts SDL's controller subsystem, so that real controllers announce themselves (the
  // ones already plugged in and any plugged in later) through the event queue. Only for
  // a run with a visible window: headless runs stay deterministic. False, with an
  // information line, when SDL cannot; the game then plays with keys and pointers.
  bool StartDevices();
  // Closes every opened controller and stops the subsystem again (when started here).
  // Must run before SDL itself is shut down; the destructor calls it.
  void StopDevices();
  bool devicesStarted() const { return devicesStarted_; }

  // Clears the this-frame flags; called at the start of each input step.
  void BeginFrame();
  // Applies one controller event (others are ignored). A device-added event opens the
  // controller when SDL's controller subsystem runs; without it (headless runs fed
  // synthetic events) the event's index is taken as the instance id.
  void Apply(const SDL_Event& e);

  // A controller that only an automation script presses (`pad down x`): no device behind
  // it, in a window as well as headless. Added at its first button, kept until the end.
  static constexpr int32_t kScriptedInstance = -2;
  void ScriptedButton(SDL_GameControllerButton button, bool down);

  const std::vector<ControllerState>& connected() const { return states_; }
  // The value of the axis on the controller that pushes it furthest (0 with none).
  float Axis(SDL_GameControllerAxis axis) const;
  bool Held(SDL_GameControllerButton button) const;
  bool Pressed(SDL_GameControllerButton button) const;
  bool Released(SDL_GameControllerButton button) const;

  // Rumble on every opened controller that has motors (none in a headless run).
  bool Play(float low, float high, uint32_t milliseconds) override;

 private:
  ControllerState* Find(int32_t instanceId);
  void Add(int32_t deviceIndex);
  void Remove(int32_t instanceId);

  std::vector<ControllerState> states_;
  std::vector<SDL_GameController*> handles_;  // parallel to states_; null when not opened
  bool devicesStarted_ = false;
};

}  // namespace pc
