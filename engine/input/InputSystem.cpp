/*
 * Collects input as it arrives and applies it in one step per frame. SDL events and scripted calls
 * only append to queue_; Update then clears the last frame's edges, applies the queue in arrival
 * order and finally samples the controls. Applying an entry updates the pointer, key or controller
 * state, and pointer and keyboard entries also append to the event lists the rest of the frame
 * reads. Real and scripted input share the same apply functions, so they follow the same press,
 * repeat and release rules.
 */
#include "engine/input/InputSystem.hpp"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/input/KeyNames.hpp"
#include "engine/input/ScreenSize.hpp"
#include "engine/input/Utf8Text.hpp"

namespace pc {

// controls_ holds a reference back to this object, so the object must stay at one address. Loading
// the default table here means controls have bindings before any other table is set.
InputSystem::InputSystem(Engine& engine) : engine_(engine), controls_(*this) {
  controls_.LoadTable(kDefaultControlTable);
}

// Listening ends first, so no event reaches an object that is being torn down. The services below
// are cleared only while they still point here, which leaves a replacement registered by someone
// else in place.
InputSystem::~InputSystem() {
  StopListening();
  engine_.RemoveSystem(this);
  if (engine_.service<InputSystem>() == this) engine_.SetService<InputSystem>(nullptr);
  if (engine_.service<InputFeed>() == this) engine_.SetService<InputFeed>(nullptr);
  if (engine_.service<ControlMap>() == &controls_) engine_.SetService<ControlMap>(nullptr);
}

// The engine receives raw pointers while the caller owns the result, so the caller must keep it
// alive as long as the engine uses input.
std::unique_ptr<InputSystem> InputSystem::Install(Engine& engine) {
  auto input = std::make_unique<InputSystem>(engine);
  engine.SetService<InputSystem>(input.get());
  engine.SetService<InputFeed>(input.get());
  engine.SetService<ControlMap>(&input->controls_);
  engine.SetService<Rumble>(&input->controllers_);
  engine.AddSystem(input.get(), SystemStage::Input);
  return input;
}

// The callback is dropped after its call, so calling this again, as the destructor does, has no
// further effect.
void InputSystem::StopListening() {
  if (stopListening_) stopListening_();
  stopListening_ = nullptr;
}

// ---------------------------------------------------------------------------------------
// Queueing

void InputSystem::HandleSdlEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: queue_.emplace_back(e); break;
    case SDL_WINDOWEVENT:
      // Queued instead of applied at once, so presses that arrived earlier in the frame are
      // applied first and then released by it.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) queue_.emplace_back(QueuedFocusLoss{});
      // The position is only a filler; ApplyPointer reports a Cancel at the pointer's last known
      // place.
      if (e.window.event == SDL_WINDOWEVENT_LEAVE)
        queue_.emplace_back(QueuedPointer{kMousePointerId, PointerPhase::Cancel, Vec2{0.f}});
      break;
    case SDL_APP_WILLENTERBACKGROUND: queue_.emplace_back(QueuedFocusLoss{}); break;
    default: break;
  }
}

// Positions given here are already screen pixels: they skip the mouse scaling and finger lookup
// that SDL events go through, and the id is used as given.
void InputSystem::PointerDown(int id, Vec2 p) {
  queue_.emplace_back(QueuedPointer{id, PointerPhase::Down, p});
}
void InputSystem::PointerMove(int id, Vec2 p) {
  queue_.emplace_back(QueuedPointer{id, PointerPhase::Move, p});
}
void InputSystem::PointerUp(int id, Vec2 p) {
  queue_.emplace_back(QueuedPointer{id, PointerPhase::Up, p});
}

void InputSystem::KeyDown(std::string_view key) {
  const int32_t code = KeyFromName(key);
  if (code == 0) {
    log::Warningf("KeyDown: unknown key name '{}'", key);
    return;
  }
  // Never marked as a repeat here; ApplyKey turns a second KeyDown without a KeyUp into one.
  queue_.emplace_back(QueuedKey{code, true, false});
}

void InputSystem::KeyUp(std::string_view key) {
  const int32_t code = KeyFromName(key);
  if (code == 0) {
    log::Warningf("KeyUp: unknown key name '{}'", key);
    return;
  }
  queue_.emplace_back(QueuedKey{code, false, false});
}

void InputSystem::TextInput(std::string_view utf8) {
  // Copied, because the caller's text may be gone by the time the queue is applied.
  queue_.emplace_back(QueuedText{std::string(utf8)});
}

// ---------------------------------------------------------------------------------------
// The input step

bool InputSystem::PadButton(std::string_view button, bool down) {
  // SDL needs a terminated string, which a string_view does not promise. An unknown name queues
  // nothing and is reported through the result, not the log.
  const std::string name(button);
  const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(name.c_str());
  if (b == SDL_CONTROLLER_BUTTON_INVALID) return false;
  queue_.emplace_back(QueuedPad{b, down});
  return true;
}

void InputSystem::Update() {
  const uint64_t frame = engine_.time().frameCount;
  // A second step in the same frame would clear the edges the first one made before anyone read
  // them. Entries queued after the step wait for the next frame.
  if (frame == appliedFrame_) return;
  appliedFrame_ = frame;
  BeginInputStep();
  // Events queued while applying (none today) wait for the next frame.
  std::vector<Queued> batch;
  batch.swap(queue_);
  for (const Queued& q : batch) Apply(q);
  // Must come after the whole batch, so the controls' edges are drawn from this frame's final key
  // and controller states.
  controls_.Sample(frame);
}

void InputSystem::BeginInputStep() {
  // Released touches and cancelled pointers stay listed for the rest of their frame so readers can
  // see releasedThisFrame, and are removed here one step later. One that is down again is kept.
  for (int id : leaving_)
    std::erase_if(pointers_, [id](const PointerState& p) { return p.id == id && !p.down; });
  leaving_.clear();
  for (PointerState& p : pointers_) p.pressedThisFrame = p.releasedThisFrame = false;
  // Only the edges are cleared; held lasts until a key-up or a focus loss.
  for (auto& [key, state] : keys_) state.pressed = state.released = false;
  pointerEvents_.clear();
  keyboardEvents_.clear();
  controllers_.BeginFrame();
}

void InputSystem::Apply(const Queued& q) {
  if (const auto* p = std::get_if<QueuedPointer>(&q)) {
    ApplyPointer(p->id, p->phase, p->position);
  } else if (const auto* k = std::get_if<QueuedKey>(&q)) {
    ApplyKey(k->key, k->down, k->repeat);
  } else if (const auto* t = std::get_if<QueuedText>(&q)) {
    std::string clean = SanitizeTypedText(t->utf8);
    if (!clean.empty())
      keyboardEvents_.push_back({KeyboardEventKind::Text, 0, false, std::move(clean)});
  } else if (std::holds_alternative<QueuedFocusLoss>(q)) {
    ApplyFocusLoss();
  } else if (const auto* pad = std::get_if<QueuedPad>(&q)) {
    controllers_.ScriptedButton(pad->button, pad->down);
  } else {
    // The last alternative: a new kind of queue entry needs its own branch above, or std::get
    // throws here.
    ApplySdl(std::get<SDL_Event>(q));
  }
}

void InputSystem::ApplySdl(const SDL_Event& e) {
  const Vec2 screen = CurrentScreenSize(engine_);
  switch (e.type) {
    // Mouse positions are in window units, scaled to drawable pixels. SDL's mouse events
    // made up from touches are skipped (the touches count).
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      ApplyPointer(
          kMousePointerId, PointerPhase::Move,
          Vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)) * mouseScale_);
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
      ApplyPointer(
          kMousePointerId, e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
          Vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y)) * mouseScale_);
      return;
    // Finger positions are 0..1 across the window.
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // touches made up from the mouse
      // With a drawable 1920 pixels wide, x = 0.5 becomes 960.
      const Vec2 pos(e.tfinger.x * screen.x, e.tfinger.y * screen.y);
      // Only a landing finger may be given a new id; a motion or lift of an unknown one gets -1.
      const int id =
          PointerForFinger(e.tfinger.touchId, e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      // This test matters because -1 is also kMousePointerId: without it, a stray finger would
      // move the mouse pointer.
      if (id < 0) return;  // a finger we never saw land
      const PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                                 : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                          : PointerPhase::Move;
      ApplyPointer(id, phase, pos);
      // Frees the id only after the Up has used it. A finger landing later in the same batch may
      // then take the same id.
      if (e.type == SDL_FINGERUP) ReleaseFinger(e.tfinger.touchId, e.tfinger.fingerId);
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: ApplyKey(e.key.keysym.sym, e.type == SDL_KEYDOWN, e.key.repeat != 0); return;
    case SDL_TEXTINPUT: {
      std::string clean = SanitizeTypedText(e.text.text);
      if (!clean.empty())
        keyboardEvents_.push_back({KeyboardEventKind::Text, 0, false, std::move(clean)});
      return;
    }
    default: controllers_.Apply(e); return;
  }
}

PointerState* InputSystem::FindPointer(int id) {
  for (PointerState& p : pointers_)
    if (p.id == id) return &p;
  return nullptr;
}

const PointerState* InputSystem::pointer(int id) const {
  for (const PointerState& p : pointers_)
    if (p.id == id) return &p;
  return nullptr;
}

// Updates one pointer's state, then appends one event. The early returns drop changes that make no
// sense for the current state, so no event is reported for them.
void InputSystem::ApplyPointer(int id, PointerPhase phase, Vec2 pos) {
  PointerState* p = FindPointer(id);
  switch (phase) {
    case PointerPhase::Down:
      if (!p) {
        pointers_.push_back(PointerState{id});
        p = &pointers_.back();
      }
      // The id may have been released earlier this frame and be due for removal; a new press must
      // survive the next step.
      std::erase(leaving_, id);
      if (p->down) {  // a second press without a release: take it as a move
        if (p->position != pos) ApplyPointer(id, PointerPhase::Move, pos);
        return;
      }
      p->down = true;
      p->pressedThisFrame = true;
      // pressPosition is set only here, so it still tells where the press began after moves and
      // after the release.
      p->position = p->pressPosition = pos;
      break;
    case PointerPhase::Move:
      if (!p) {
        if (id != kMousePointerId) return;  // a touch exists only while it is down
        pointers_.push_back(PointerState{id});
        p = &pointers_.back();
      }
      // A lifted touch stays in the list until the next step, so being found is not enough to
      // accept a move.
      if (!p->down && id != kMousePointerId) return;
      p->position = pos;
      break;
    case PointerPhase::Up:
      if (!p || !p->down) return;
      p->down = false;
      p->releasedThisFrame = true;
      p->position = pos;
      // The mouse still hovers after its button goes up, so it stays listed; a lifted touch is due
      // for removal.
      if (id != kMousePointerId) leaving_.push_back(id);
      break;
    case PointerPhase::Cancel:
      if (!p) return;
      pos = p->position;
      // Only a pointer that was pressed counts as released; a hovering mouse that leaves the
      // window just gets the Cancel event.
      if (p->down) p->releasedThisFrame = true;
      p->down = false;
      leaving_.push_back(id);
      break;
  }
  pointerEvents_.push_back(PointerEvent{id, phase, pos});
}

// A finger is known by device and finger id together, since two touch devices may use the same
// finger id.
int InputSystem::PointerForFinger(int64_t touchId, int64_t fingerId, bool create) {
  for (const Finger& f : fingers_)
    if (f.touchId == touchId && f.fingerId == fingerId) return f.pointerId;
  if (!create) return -1;
  // Counts up to the first unused id: with 0 and 2 taken, the new finger gets 1.
  int id = 0;
  while (std::any_of(fingers_.begin(), fingers_.end(),
                     [id](const Finger& f) { return f.pointerId == id; }))
    ++id;
  fingers_.push_back(Finger{touchId, fingerId, id});
  return id;
}

void InputSystem::ReleaseFinger(int64_t touchId, int64_t fingerId) {
  std::erase_if(fingers_,
                [&](const Finger& f) { return f.touchId == touchId && f.fingerId == fingerId; });
}

void InputSystem::ApplyKey(int32_t key, bool down, bool repeat) {
  KeyState& k = keys_[key];
  if (down) {
    // A down on a key already held counts as a repeat even when its source did not say so, so
    // pressed is raised once per press. A down flagged as a repeat on a key not held sets held
    // without raising pressed.
    repeat = repeat || k.held;
    if (!repeat) k.pressed = true;
    k.held = true;
  } else {
    // An up for a key not held, such as one a focus loss already released, produces no second
    // KeyUp event.
    if (!k.held) return;
    k.held = false;
    k.released = true;
  }
  keyboardEvents_.push_back(
      {down ? KeyboardEventKind::KeyDown : KeyboardEventKind::KeyUp, key, repeat, {}});
}

// Keys and presses held when the window loses focus would never see their release.
void InputSystem::ApplyFocusLoss() {
  for (auto& [key, state] : keys_)
    if (state.held) {
      state.held = false;
      state.released = true;
      keyboardEvents_.push_back({KeyboardEventKind::KeyUp, key, false, {}});
    }
  // The ids are copied first so that the loop does not walk pointers_ while ApplyPointer works on
  // it. Every listed pointer is cancelled, pressed or not.
  std::vector<int> ids;
  for (const PointerState& p : pointers_) ids.push_back(p.id);
  for (int id : ids) ApplyPointer(id, PointerPhase::Cancel, Vec2{0.f});
  // A finger still on the screen now has no id, so its later moves and lift are ignored until it
  // lands again.
  fingers_.clear();
}

// ---------------------------------------------------------------------------------------
// Reads

const InputSystem::KeyState* InputSystem::FindKey(int32_t key) const {
  // Uses find because operator[] would add an entry and cannot run on a const map. A key never
  // seen gives null, which the reads below turn into false.
  auto it = keys_.find(key);
  return it == keys_.end() ? nullptr : &it->second;
}

bool InputSystem::KeyHeld(int32_t key) const {
  const KeyState* k = FindKey(key);
  return k && k->held;
}
bool InputSystem::KeyPressed(int32_t key) const {
  const KeyState* k = FindKey(key);
  return k && k->pressed;
}
bool InputSystem::KeyReleased(int32_t key) const {
  const KeyState* k = FindKey(key);
  return k && k->released;
}
bool InputSystem::KeyHeld(std::string_view name) const {
  // The name is looked up on every call; frequent reads can keep the key code and use the overload
  // above.
  return KeyHeld(KeyFromName(name));
}
bool InputSystem::KeyPressed(std::string_view name) const {
  return KeyPressed(KeyFromName(name));
}
bool InputSystem::KeyReleased(std::string_view name) const {
  return KeyReleased(KeyFromName(name));
}

void InputSystem::SetTextEntry(bool on) {
  if (on == textEntry_) return;
  textEntry_ = on;
  // The flag is stored even without SDL's video subsystem, so a headless run keeps the text-entry
  // state while SDL itself is left alone.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  if (on)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

}  // namespace pc
