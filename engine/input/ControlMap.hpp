#pragma once
// Named controls ("steer", "throttle", "brake", "handbrake", "siren", "lights", "camera",
// "horn", "enterExit" ...) read as one value whichever device drives them: the keyboard
// and the controller through the binding table (ControlTable.hpp), and the on-screen
// held buttons and joysticks, which write their values here at each input step. Game
// code reads the control and never the device.
//
// A control's value is the strongest of its three sources (keyboard, controllers,
// screen); keys bound to one control add up (Left and Right together cancel), and the
// result lies in -1..1. Main thread only.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/ControlTable.hpp"

namespace pc {

class InputSystem;

using ControlId = int;
inline constexpr ControlId kNoControl = -1;

enum class ControlSource : uint8_t { None, Keyboard, Controller, Screen };

struct ControlSettings {
  float stickDeadZone = 0.15f;  // worn sticks rest a little off centre
  float triggerDeadZone = 0.05f;
  float heldThreshold = 0.5f;  // |value| at or above this counts as held
};

class ControlMap {
 public:
  explicit ControlMap(const InputSystem& input);

  // Replaces the bindings with a table's; returns the number of rejected lines (each is
  // logged). Controls declared before keep their ids.
  int LoadTable(std::string_view text);
  void SetBindings(std::vector<ControlBinding> bindings);
  const std::vector<ControlBinding>& bindings() const { return bindings_; }
  ControlSettings settings;
  // While set, keys drive no control (a text field has the keyboard).
  bool keyboardBlocked = false;
  // The key that ended a text field's edit (Return, Escape) belongs to the field: it drives
  // no control, neither this frame nor while it stays held, so the Return that finishes a
  // name presses no OK behind it. Given the frame it was swallowed in.
  void SwallowKey(int32_t key, uint64_t frame);
  // At each input step, before the controls are read: a swallowed key lifted in an earlier
  // frame, or pressed anew, is the controls' again.
  void ForgetReleasedKeys(uint64_t frame);

  // Ids for the per-frame reads; look them up once.
  ControlId Declare(std::string_view name);     // finds or adds
  ControlId Find(std::string_view name) const;  // kNoControl when unknown
  std::vector<std::string> names() const;

  float Value(ControlId id) const;
  bool Held(ControlId id) const;
  // Went held this frame, or a bound key or controller button went down this frame (so a
  // tap shorter than a frame still counts).
  bool Pressed(ControlId id) const;
  bool Released(ControlId id) const;
  ControlSource ActiveSource(ControlId id) const;
  // Keyboard and controllers only: what on-screen widgets show when a device drives them.
  float DeviceValue(ControlId id) const;
  bool DevicePressed(ControlId id) const;

  // One press is one action, however many widgets answer the control. A widget that acts
  // on a device press takes it: true when this frame has a press of the control (as
  // DevicePressed) that no one has taken yet. Once taken, the press is gone until the next
  // frame, for the other widgets and for Pressed() alike.
  bool TakePress(ControlId id);
  // The same for a device holding the control: one held widget per direction (the sign
  // of `direction`) shows and acts on the hold in a frame. True for the first asker of
  // the frame; the caller checks that the device pushes the control its way.
  bool TakeHold(ControlId id, float direction);

  // By name, for scripts and tests; an unknown name reads as 0 and is logged once.
  float Value(std::string_view name) const { return Value(Resolve(name)); }
  bool Held(std::string_view name) const { return Held(Resolve(name)); }
  bool Pressed(std::string_view name) const { return Pressed(Resolve(name)); }
  bool Released(std::string_view name) const { return Released(Resolve(name)); }

  // Written by the UI's event system at each input step.
  void ClearScreenValues();
  void AddScreenValue(ControlId id, float value);

  // Records held states for this frame's edges. The first call of a frame moves the
  // previous frame's states aside and hands back the presses and holds taken; later calls
  // in that frame only refresh.
  void Sample(uint64_t frame);

 private:
  struct Control {
    std::string name;
    std::vector<std::size_t> bindings;  // indices into bindings_
    float screen = 0.f;
    bool heldBefore = false;
    bool heldNow = false;
    bool pressTaken = false;             // this frame's press went to a widget
    bool holdTaken[2] = {false, false};  // this frame's hold, negative / positive direction
  };
  Control* GetMutable(ControlId id);
  const Control* Get(ControlId id) const;
  ControlId Resolve(std::string_view name) const;
  float KeyboardValue(const Control& c) const;
  float ControllerValue(const Control& c) const;
  float BindingValue(std::size_t binding) const;
  bool Swallowed(int32_t key) const;
  // A controller button binding is live when its held button (if any) is down and, for a
  // plain one, no held button of a chord on the same button is down.
  bool ButtonLive(std::size_t binding) const;
  void Reindex();

  const InputSystem& input_;
  std::vector<ControlBinding> bindings_;
  // Per binding: the held buttons of the chords that silence it (plain buttons only).
  std::vector<std::vector<int32_t>> silencedBy_;
  std::vector<Control> controls_;
  uint64_t sampledFrame_ = ~uint64_t{0};
  struct SwallowedKey {
    int32_t key;
    uint64_t frame;
  };
  std::vector<SwallowedKey> swallowed_;
  mutable std::set<std::string, std::less<>> warnedNames_;
};

}  // namespace pc
