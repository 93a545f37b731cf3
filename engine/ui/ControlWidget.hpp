#pragma once
// An on-screen widget tied to a named control of the ControlMap (a held pedal button, the
// steering joystick, a siren button). The event system calls SyncControls once per input
// step, after the pointers: the widget adds what the player's fingers do to the control,
// and follows what the keyboard or a controller does to it, so both drive the same
// on-screen control. The event system visits the widgets topmost first, and a press that
// two widgets answer goes to the first that takes it (ControlMap::TakePress).
namespace pc {

class ControlMap;

class ControlWidget {
 public:
  virtual void SyncControls(ControlMap& controls) = 0;
  // Called instead of SyncControls in an input step in which the widget takes no input
  // (a modal panel that it is not part of is shown): it lets go of what a device held and
  // adds nothing to its control.
  virtual void BlockControls(ControlMap&) {}

 protected:
  ~ControlWidget() = default;
};

}  // namespace pc
