#pragma once
// The input step of the frame. Events from SDL (through the window's event listener) and
// from the InputFeed (automation, tests) are queued as they arrive and applied together
// at the start of the next frame, in arrival order; the rest of the frame then reads one
// consistent state: pointers, keys, game controllers and the named controls built on
// them. Main thread only.
//
// Install() registers it as the InputSystem, InputFeed and ControlMap services and as an
// engine system; destroy it before the engine.
#include <SDL2/SDL_events.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Platform.hpp"
#include "engine/input/ControlMap.hpp"
#include "engine/input/GameControllers.hpp"
#include "engine/input/InputEvents.hpp"

namespace pc {

class InputSystem final : public EngineSystem, public InputFeed {
 public:
  explicit InputSystem(Engine& engine);
  ~InputSystem() override;
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  static std::unique_ptr<InputSystem> Install(Engine& engine);

  // Every SDL event the window receives; the ones input cares about are queued.
  void HandleSdlEvent(const SDL_Event& e);
  // Listens to a window: anything with `int AddEventListener(std::function<void(const
  // SDL_Event&)>)`, `void RemoveEventListener(int)` and `Vec2 pixelScale()` (drawable
  // pixels per window unit, for mouse positions), such as pc::Window. The listener is
  // removed on destruction or StopListening(), so the window must outlive that.
  template <class EventSource>
  void Listen(EventSource& window) {
    StopListening();
    const int id = window.AddEventListener([this, &window](const SDL_Event& e) {
      mouseScale_ = Vec2(window.pixelScale());
      HandleSdlEvent(e);
    });
    stopListening_ = [&window, id] { window.RemoveEventListener(id); };
  }
  void StopListening();

  // InputFeed: synthetic events, queued like SDL's.
  void PointerDown(int pointerId, Vec2 position) override;
  void PointerMove(int pointerId, Vec2 position) override;
  void PointerUp(int pointerId, Vec2 position) override;
  void KeyDown(std::string_view key) override;  // an unknown key name is logged and dropped
  void KeyUp(std::string_view key) override;
  void TextInput(std::string_view utf8) override;
  bool PadButton(std::string_view button, bool down) override;

  void BeginFrame(Engine&) override { Update(); }
  // Applies the queued events. Runs once per engine frame: later calls in the same frame
  // do nothing, so systems that read input may call it first whatever their order.
  void Update();

  // --- Pointers (mouse id kMousePointerId, touches 0, 1, ...) ---
  const std::vector<PointerEvent>& pointerEvents() const { return pointerEvents_; }  // this frame
  const std::vector<PointerState>& pointers() const { return pointers_; }
  const PointerState* pointer(int id) const;

  // --- Keys, by SDL key name or keycode ---
  bool KeyHeld(std::string_view name) const;
  bool KeyPressed(std::string_view name) const;   // went down this frame
  bool KeyReleased(std::string_view name) const;  // went up this frame
  bool KeyHeld(int32_t key) const;
  bool KeyPressed(int32_t key) const;
  bool KeyReleased(int32_t key) const;
  // This frame's key and text events in order (text for the focused text field).
  const std::vector<KeyboardEvent>& keyboardEvents() const { return keyboardEvents_; }

  // --- Game controllers and named controls ---
  const GameControllers& controllers() const { return controllers_; }
  // Real controllers for a run with a visible window (GameControllers::StartDevices).
  bool StartControllerDevices() { return controllers_.StartDevices(); }
  ControlMap& controls() { return controls_; }
  const ControlMap& controls() const { return controls_; }

  // Asks the platform for text entry while a text field has focus (on a phone this
  // raises the on-screen keyboard). Reaches SDL only when SDL's video runs.
  void SetTextEntry(bool on);
  bool textEntry() const { return textEntry_; }

 private:
  struct QueuedPointer {
    int id;
    PointerPhase phase;
    Vec2 position;
  };
  struct QueuedKey {
    int32_t key;
    bool down;
    bool repeat;
  };
  struct QueuedText {
    std::string utf8;
  };
  struct QueuedFocusLoss {};
  struct QueuedPad {
    SDL_GameControllerButton button;
    bool down;
  };
  using Queued =
      std::variant<QueuedPointer, QueuedKey, QueuedText, QueuedFocusLoss, QueuedPad, SDL_Event>;

  struct KeyState {
    bool held = false;
    bool pressed = false;
    bool released = false;
  };
  struct Finger {
    int64_t touchId;
    int64_t fingerId;
    int pointerId;
  };

  void BeginInputStep();
  void Apply(const Queued& q);
  void ApplySdl(const SDL_Event& e);
  void ApplyPointer(int id, PointerPhase phase, Vec2 position);
  void ApplyKey(int32_t key, bool down, bool repeat);
  void ApplyFocusLoss();
  PointerState* FindPointer(int id);
  int PointerForFinger(int64_t touchId, int64_t fingerId, bool create);
  void ReleaseFinger(int64_t touchId, int64_t fingerId);
  const KeyState* FindKey(int32_t key) const;

  Engine& engine_;
  std::vector<Queued> queue_;
  uint64_t appliedFrame_ = ~uint64_t{0};

  std::vector<PointerState> pointers_;
  std::vector<int> leaving_;  // pointers to drop at the next step (touches lifted, mouse gone)
  std::vector<PointerEvent> pointerEvents_;
  std::vector<Finger> fingers_;

  std::unordered_map<int32_t, KeyState> keys_;
  std::vector<KeyboardEvent> keyboardEvents_;

  GameControllers controllers_;
  ControlMap controls_;
  bool textEntry_ = false;
  Vec2 mouseScale_{1.f};  // drawable pixels per window unit
  std::function<void()> stopListening_;
};

}  // namespace pc
