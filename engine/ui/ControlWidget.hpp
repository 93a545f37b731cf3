#pragma once
// An on-screen widget tied to a named control of the ControlMap (a held pedal button, the
// steering joystick, a siren button). The event system calls SyncControls once per input
// step, after the pointers: the widget adds what the player's fingers do to the control,
// and follows what the keyboard or a controller does to it, so both drive the same
// on-screen control.
namespace pc {

class ControlMap;

class ControlWidget {
 public:
  virtual void SyncControls(ControlMap& controls) = 0;
 protected:
  ~ControlWidget() = default;
};

}  // namespace pc
