#pragma once
// Hands pointer input to the UI, once per frame at the input step: hit tests, hover,
// press, release, click and drag events for widget components (PointerTargets.hpp), the
// keyboard for the focused text field, and the on-screen controls' share of the named
// controls. Every finger is its own pointer, so two thumbs hold two buttons; with
// multi-touch off only the first finger down counts until it lifts.
//
// Who gets input: only widgets of the live scenes (the active one and the objects kept
// across loads; a scene still loading in the background gets none), and while a modal
// panel is shown (ModalPanel.hpp) only the widgets inside it. Control widgets are visited
// topmost first (the draw order turned round), so a key that two widgets answer acts on
// the one the player sees on top, and only on that one.
//
// Works without a window: positions come from the InputSystem, whatever fed it.
// Install() registers it as the EventSystem service and as an engine system (the
// InputSystem service must exist); destroy it before the engine and the InputSystem.
// Main thread only.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Handle.hpp"
#include "engine/input/InputEvents.hpp"
#include "engine/ui/PointerTargets.hpp"
#include "engine/ui/UiBox.hpp"

namespace pc {

class Canvas;
class Graphic;
class InputField;
class InputSystem;
class ModalPanel;

// One widget under a screen position.
struct UiHit {
  Ref<SceneObject> object;  // the object of the graphic that was hit
  bool hasButton = false;   // it carries a Button
  bool hasSlider = false;   // it carries a Slider
};

class EventSystem final : public EngineSystem {
 public:
  EventSystem(Engine& engine, InputSystem& input);
  ~EventSystem() override;
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  static std::unique_ptr<EventSystem> Install(Engine& engine);
  Engine& engine() const { return engine_; }

  // Every raycast-target graphic under `screenPosition` (pixels, origin top-left),
  // topmost first: higher canvas sort order first, then later in the hierarchy first
  // (children over parents, later siblings over earlier ones). Inactive objects and
  // disabled graphics are not hit.
  std::vector<UiHit> RaycastAll(Vec2 screenPosition) const;

  // The root canvases that are active and enabled, in draw order (bottom first).
  std::vector<Canvas*> canvases() const;
  using GraphicVisitor = std::function<void(Graphic&, const Canvas&, const UiBox& screenBox)>;
  // Every active, enabled graphic in draw order, with its rectangle on screen.
  void ForEachGraphic(const GraphicVisitor& visit) const;

  bool multiTouch() const { return multiTouch_; }
  // Turning it off while fingers are down keeps the first one and cancels the others.
  void SetMultiTouch(bool on);
  float dragThreshold = 10.f;  // pixels a press must move before a drag begins

  // Whether the pointer is over a widget, or its press began on one (a touch camera
  // ignores such pointers).
  bool PointerOverUi(int pointerId) const;

  // The text field with the keyboard focus (null for none). Moving the focus ends the
  // edit of the field that had it.
  InputField* focus() const;
  void SetFocus(InputField* field);

  // Registration, called by canvases and control widgets when enabled and disabled.
  void AddCanvas(Canvas& c);
  void RemoveCanvas(Canvas& c);
  void AddControlWidget(Component& w);
  void RemoveControlWidget(Component& w);
  void AddModal(ModalPanel& m);
  void RemoveModal(ModalPanel& m);

  // The root object of the modal panel that has the input (null while none is shown).
  SceneObject* modal() const;
  // Whether the widget on `o` gets input now: it is in a live scene and, while a modal
  // panel is shown, inside that panel.
  bool TakesInput(const SceneObject& o) const;

  void BeginFrame(Engine& engine) override;

 private:
  struct Track {
    int id = 0;
    Vec2 position{0.f};
    Vec2 pressPosition{0.f};
    bool down = false;
    bool dragging = false;
    bool pressOnUi = false;
    std::vector<Ref<SceneObject>> hovered;  // the object under the pointer and its ancestors
    Ref<SceneObject> pressed;               // takes the release
    Ref<SceneObject> clickable;             // takes the click when the release is on it too
    Ref<SceneObject> dragged;
  };

  void Process(const PointerEvent& e);
  bool Counts(const PointerEvent& e);
  Track& TrackFor(int id);
  // The topmost raycast target under the point that takes input; while a modal panel is
  // shown, its root where nothing of it is hit.
  SceneObject* TopAt(Vec2 screenPosition) const;
  // The nearest object from `from` upwards with a component that takes I, not above the
  // modal panel's root.
  template <class I>
  SceneObject* TakerFrom(SceneObject* from) const;
  void Hover(Track& t, SceneObject* top, const PointerData& d);
  void EndPress(Track& t, const PointerData& d, bool mayClick);
  void SyncControls();
  std::vector<Ref<Component>> ControlWidgetsTopFirst() const;

  Engine& engine_;
  InputSystem& input_;
  std::vector<Ref<Canvas>> canvases_;
  std::vector<Ref<Component>> controlWidgets_;
  std::vector<Ref<ModalPanel>> modals_;  // in the order shown
  std::vector<Track> tracks_;
  Ref<InputField> focus_;
  bool multiTouch_ = true;
  int primaryTouch_ = kNoTouch;
  static constexpr int kNoTouch = -1000;
};

}  // namespace pc
