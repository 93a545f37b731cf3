/*
 * Combines keys, controller input and on-screen values into named controls with a value, a held
 * state and press and release edges. Bindings live in one list, and a control refers to them by
 * index, so replacing the list requires Reindex. Values are computed from the devices on demand,
 * while Sample records held states once per frame for comparison with the previous frame. Screen
 * values are added before Sample so that its held states include them. Swallowed keys and taken
 * presses hide input from later queries.
 */
#include "engine/input/ControlMap.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/input/InputSystem.hpp"

namespace pc {

namespace {

bool IsTrigger(int32_t axis) {
  return axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
}

// Zero inside the dead zone, then rescaled so that full travel still reads 1.
float ApplyDeadZone(float v, float deadZone) {
  // With a dead zone of 0.2, -0.6 becomes (0.6 - 0.2) / 0.8 = 0.5 and gets its sign back: -0.5.
  // Without the rescaling the value would jump from 0 to 0.2 at the edge.
  const float m = std::fabs(v);
  if (m <= deadZone) return 0.f;
  return std::copysign((m - deadZone) / (1.f - deadZone), v);
}

// Compares magnitudes but returns the signed value; on a tie a wins.
float Stronger(float a, float b) {
  return std::fabs(b) > std::fabs(a) ? b : a;
}

}  // namespace

ControlMap::ControlMap(const InputSystem& input) : input_(input) {}

int ControlMap::LoadTable(std::string_view text) {
  ControlTable table = ParseControlTable(text);
  for (const std::string& e : table.errors) log::Warningf("control table: {}", e);
  // Bindings that did parse are installed even when there were errors; the return value is the
  // error count.
  SetBindings(std::move(table.bindings));
  return static_cast<int>(table.errors.size());
}

void ControlMap::SetBindings(std::vector<ControlBinding> bindings) {
  bindings_ = std::move(bindings);
  Reindex();
}

// Builds two lookups from bindings_. silencedBy_ runs parallel to it and lists, for a plain button
// binding, the modifiers of the chords on the same button, whichever control they belong to.
// Controls are emptied of bindings but not removed, so ids handed out earlier stay valid after a
// reload.
void ControlMap::Reindex() {
  silencedBy_.assign(bindings_.size(), {});
  for (std::size_t i = 0; i < bindings_.size(); ++i) {
    const ControlBinding& plain = bindings_[i];
    if (plain.source != BindingSource::ControllerButton || plain.modifier >= 0) continue;
    for (const ControlBinding& chord : bindings_)
      if (chord.source == BindingSource::ControllerButton && chord.modifier >= 0 &&
          chord.code == plain.code)
        silencedBy_[i].push_back(chord.modifier);
  }
  for (Control& c : controls_) c.bindings.clear();
  for (std::size_t i = 0; i < bindings_.size(); ++i) {
    // Declare may grow controls_ and move its elements, so the control is looked up by id
    // afterwards and no reference is kept across the call.
    const ControlId id = Declare(bindings_[i].control);
    controls_[static_cast<std::size_t>(id)].bindings.push_back(i);
  }
}

ControlId ControlMap::Declare(std::string_view name) {
  // A known name returns its existing id, so several bindings can share one control. The id is the
  // position in controls_.
  if (const ControlId id = Find(name); id != kNoControl) return id;
  controls_.push_back(Control{std::string(name)});
  return static_cast<ControlId>(controls_.size() - 1);
}

ControlId ControlMap::Find(std::string_view name) const {
  for (std::size_t i = 0; i < controls_.size(); ++i)
    if (controls_[i].name == name) return static_cast<ControlId>(i);
  return kNoControl;
}

std::vector<std::string> ControlMap::names() const {
  std::vector<std::string> out;
  for (const Control& c : controls_) out.push_back(c.name);
  return out;
}

ControlId ControlMap::Resolve(std::string_view name) const {
  const ControlId id = Find(name);
  // emplace reports true only for a name not yet in the set, which limits the warning to one per
  // name.
  if (id == kNoControl && warnedNames_.emplace(name).second)
    log::Warningf("no control named '{}'", name);
  return id;
}

const ControlMap::Control* ControlMap::Get(ControlId id) const {
  // A negative or too large id gives null, which the queries turn into zero, false or None.
  if (id < 0 || static_cast<std::size_t>(id) >= controls_.size()) return nullptr;
  return &controls_[static_cast<std::size_t>(id)];
}

// A chord counts while its modifier is held; a plain binding counts while none of its silencing
// modifiers is. If one control uses a button alone and another uses it with a modifier, holding
// that modifier switches the button from the first to the second.
bool ControlMap::ButtonLive(std::size_t binding) const {
  const GameControllers& pads = input_.controllers();
  const ControlBinding& b = bindings_[binding];
  if (b.modifier >= 0) return pads.Held(static_cast<SDL_GameControllerButton>(b.modifier));
  return std::none_of(silencedBy_[binding].begin(), silencedBy_[binding].end(), [&](int32_t m) {
    return pads.Held(static_cast<SDL_GameControllerButton>(m));
  });
}

float ControlMap::BindingValue(std::size_t binding) const {
  const GameControllers& pads = input_.controllers();
  const ControlBinding& b = bindings_[binding];
  switch (b.source) {
    case BindingSource::Key: return input_.KeyHeld(b.code) && !Swallowed(b.code) ? b.value : 0.f;
    case BindingSource::ControllerButton:
      return pads.Held(static_cast<SDL_GameControllerButton>(b.code)) && ButtonLive(binding)
                 ? b.value
                 : 0.f;
    case BindingSource::ControllerAxis: {
      float v = pads.Axis(static_cast<SDL_GameControllerAxis>(b.code));
      // A half binding keeps one side of the axis and makes it positive: with half below 0, -0.7
      // reads as 0.7 and +0.7 as 0. The sign of the result then comes from b.value.
      if (b.half > 0) v = std::max(v, 0.f);
      if (b.half < 0) v = std::max(-v, 0.f);
      v = ApplyDeadZone(v, IsTrigger(b.code) ? settings.triggerDeadZone : settings.stickDeadZone);
      return v * b.value;
    }
  }
  return 0.f;
}

float ControlMap::KeyboardValue(const Control& c) const {
  // Keys add up, so opposite keys of 1 and -1 cancel to 0, and two keys of 1 are clamped to 1.
  float sum = 0.f;
  if (keyboardBlocked) return sum;
  for (std::size_t i : c.bindings)
    if (bindings_[i].source == BindingSource::Key) sum += BindingValue(i);
  return std::clamp(sum, -1.f, 1.f);
}

float ControlMap::ControllerValue(const Control& c) const {
  // Controller bindings do not add up: the strongest wins, so a stick at 0.4 and a button worth 1
  // give 1.
  float best = 0.f;
  for (std::size_t i : c.bindings)
    if (bindings_[i].source != BindingSource::Key) best = Stronger(best, BindingValue(i));
  return std::clamp(best, -1.f, 1.f);
}

float ControlMap::DeviceValue(ControlId id) const {
  const Control* c = Get(id);
  return c ? Stronger(KeyboardValue(*c), ControllerValue(*c)) : 0.f;
}

float ControlMap::Value(ControlId id) const {
  const Control* c = Get(id);
  // AddScreenValue accumulates without a limit, so the sum is clamped here before the comparison.
  return c ? Stronger(DeviceValue(id), std::clamp(c->screen, -1.f, 1.f)) : 0.f;
}

ControlSource ControlMap::ActiveSource(ControlId id) const {
  const Control* c = Get(id);
  if (!c) return ControlSource::None;
  const float k = KeyboardValue(*c), p = ControllerValue(*c), s = std::clamp(c->screen, -1.f, 1.f);
  if (k == 0.f && p == 0.f && s == 0.f) return ControlSource::None;
  // Ties go to the keyboard first, then to the controller; all-zero input has already returned
  // None.
  if (std::fabs(k) >= std::fabs(p) && std::fabs(k) >= std::fabs(s)) return ControlSource::Keyboard;
  return std::fabs(p) >= std::fabs(s) ? ControlSource::Controller : ControlSource::Screen;
}

bool ControlMap::Held(ControlId id) const {
  return std::fabs(Value(id)) >= settings.heldThreshold;
}

bool ControlMap::DevicePressed(ControlId id) const {
  const Control* c = Get(id);
  if (!c) return false;
  // Asks the devices for their press edges instead of comparing sampled states. Axis bindings have
  // no branch here, so they produce a press only through heldNow and heldBefore in Pressed.
  for (std::size_t i : c->bindings) {
    const ControlBinding& b = bindings_[i];
    if (b.source == BindingSource::Key && !keyboardBlocked && input_.KeyPressed(b.code) &&
        !Swallowed(b.code))
      return true;
    if (b.source == BindingSource::ControllerButton &&
        input_.controllers().Pressed(static_cast<SDL_GameControllerButton>(b.code)) &&
        ButtonLive(i))
      return true;
  }
  return false;
}

bool ControlMap::Pressed(ControlId id) const {
  const Control* c = Get(id);
  // Two routes give a press: the held state rising between sampled frames, or a device edge. A
  // press taken by TakePress hides both until Sample sees a new frame.
  return c && !c->pressTaken && ((c->heldNow && !c->heldBefore) || DevicePressed(id));
}

ControlMap::Control* ControlMap::GetMutable(ControlId id) {
  if (id < 0 || static_cast<std::size_t>(id) >= controls_.size()) return nullptr;
  return &controls_[static_cast<std::size_t>(id)];
}

bool ControlMap::TakePress(ControlId id) {
  Control* c = GetMutable(id);
  // Only a device press can be taken; one that comes from a screen value or an axis is refused.
  if (!c || c->pressTaken || !DevicePressed(id)) return false;
  c->pressTaken = true;
  return true;
}

bool ControlMap::TakeHold(ControlId id, float direction) {
  Control* c = GetMutable(id);
  if (!c) return false;
  // The two directions are claimed separately, with zero counted as negative. This does not test
  // whether the control is held; it grants the first claim per direction until Sample sees a new
  // frame.
  bool& taken = c->holdTaken[direction > 0.f ? 1 : 0];
  if (taken) return false;
  taken = true;
  return true;
}

bool ControlMap::Released(ControlId id) const {
  const Control* c = Get(id);
  if (!c) return false;
  // The sampled fall covers axes and screen values too; the loop below adds the edges of keys and
  // buttons.
  if (!c->heldNow && c->heldBefore) return true;
  for (std::size_t i : c->bindings) {
    const ControlBinding& b = bindings_[i];
    if (b.source == BindingSource::Key && !keyboardBlocked && input_.KeyReleased(b.code) &&
        !Swallowed(b.code))
      return true;
    if (b.source == BindingSource::ControllerButton &&
        input_.controllers().Released(static_cast<SDL_GameControllerButton>(b.code)) &&
        ButtonLive(i))
      return true;
  }
  return false;
}

void ControlMap::ClearScreenValues() {
  for (Control& c : controls_) c.screen = 0.f;
}

void ControlMap::AddScreenValue(ControlId id, float value) {
  if (id < 0 || static_cast<std::size_t>(id) >= controls_.size()) return;
  controls_[static_cast<std::size_t>(id)].screen += value;
}

void ControlMap::SwallowKey(int32_t key, uint64_t frame) {
  // A key already in the list keeps its first frame, and no duplicate is added.
  if (!Swallowed(key)) swallowed_.push_back(SwallowedKey{key, frame});
}

void ControlMap::ForgetReleasedKeys(uint64_t frame) {
  std::erase_if(swallowed_, [&](const SwallowedKey& k) {
    // An entry survives the frame that made it and the frame of the key's release, so that release
    // stays hidden as well. Swallowed in frame 10 and released in frame 14, a key is dropped in
    // frame 15; a new press drops it at once.
    if (frame == k.frame) return false;
    const bool liftedBefore = !input_.KeyHeld(k.key) && !input_.KeyReleased(k.key);
    return liftedBefore || input_.KeyPressed(k.key);
  });
}

bool ControlMap::Swallowed(int32_t key) const {
  return std::any_of(swallowed_.begin(), swallowed_.end(),
                     [key](const SwallowedKey& k) { return k.key == key; });
}

void ControlMap::Sample(uint64_t frame) {
  // Sampling again in the same frame must not shift the history: copying heldNow to heldBefore
  // twice would erase a press edge. Only heldNow is refreshed then, and taken presses stay taken.
  if (frame != sampledFrame_) {
    for (Control& c : controls_) {
      c.heldBefore = c.heldNow;
      c.pressTaken = false;
      c.holdTaken[0] = c.holdTaken[1] = false;
    }
    sampledFrame_ = frame;
  }
  for (std::size_t i = 0; i < controls_.size(); ++i)
    controls_[i].heldNow = Held(static_cast<ControlId>(i));
}

}  // namespace pc
