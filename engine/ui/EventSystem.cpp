/*
 * Once a frame, turns the queued pointer and keyboard events into calls on widget components, then
 * lets the on-screen controls add their values before the controls are sampled. A pointer event
 * passes from Process to TopAt for the hit, to TakerFrom for the nearest ancestor that handles
 * that kind of event, and to Deliver for the call itself. What a press found is kept in the
 * pointer's Track, so later moves and the release go to the same objects. Hit tests and
 * ForEachGraphic share one walk, so what is drawn last is hit first. Handlers may change the
 * hierarchy at any step, which is why objects are held as Ref and state is stored before the
 * calls.
 */
#include "engine/ui/EventSystem.hpp"

#include <algorithm>
#include <limits>

#include "engine/core/Assert.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/ControlWidget.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/ModalPanel.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/UiRect.hpp"

namespace pc {

namespace {

// --- Event delivery -------------------------------------------------------------------

template <class I>
bool Takes(const SceneObject& o) {
  for (const auto& c : o.components())
    if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) return true;
  return false;
}

// Calls `f` on every enabled component of `o` that takes I. Components are gathered
// first: a handler may add components or change the hierarchy.
template <class I, class F>
void Deliver(SceneObject* o, F&& f) {
  if (!o) return;
  std::vector<Ref<Component>> takers;
  for (const auto& c : o->components())
    if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) takers.emplace_back(c.get());
  // Each taker is looked up again just before its call, since an earlier handler may have
  // destroyed or disabled it.
  for (const Ref<Component>& r : takers)
    if (Component* c = r.get(); c && c->isActiveAndEnabled()) f(*dynamic_cast<I*>(c));
}

bool DragsAtOnce(const SceneObject& o) {
  for (const auto& c : o.components())
    if (auto* d = dynamic_cast<DragTarget*>(c.get());
        d && c->isActiveAndEnabled() && d->DragsAtOnce())
      return true;
  return false;
}

// --- Draw order -------------------------------------------------------------------------

bool HasCanvasAbove(const SceneObject& o) {
  // Starts at the parent, so a canvas does not count as being above itself.
  for (const SceneObject* a = o.parent(); a; a = a->parent())
    if (a->Get<Canvas>()) return true;
  return false;
}

bool IsWithin(const SceneObject& o, const SceneObject& root) {
  for (const SceneObject* a = &o; a; a = a->parent())
    if (a == &root) return true;
  return false;
}

// The outermost canvas above or on `o` (an inner canvas is part of the outer one).
const Canvas* RootCanvasOf(const SceneObject& o) {
  const Canvas* found = nullptr;
  // The climb goes on to the root and a later find replaces an earlier one, which leaves the
  // outermost canvas.
  for (const SceneObject* a = &o; a; a = a->parent())
    if (const Canvas* c = a->Get<Canvas>()) found = c;
  return found;
}

// Where an object sits in the live scenes: scene, then sibling index at each level.
std::vector<std::size_t> HierarchyKey(Engine& engine, const SceneObject& o) {
  // Indices are gathered from the object up to its root, the scene number is added last, and the
  // whole is reversed. The first child of the second root in the active scene gives {0, 1, 0}.
  // Vectors compare element by element and a prefix is smaller, so the parent {0, 1} sorts before
  // its child, just as Walk visits them.
  std::vector<std::size_t> key;
  for (const SceneObject* a = &o; a; a = a->parent()) {
    const auto& siblings = a->parent() ? a->parent()->children() : a->scene()->roots();
    for (std::size_t i = 0; i < siblings.size(); ++i)
      if (siblings[i].get() == a) key.push_back(i);
  }
  // Objects outside the active scene get 1 and so sort after everything in it.
  key.push_back(o.scene() == &engine.activeScene() ? 0 : 1);
  std::reverse(key.begin(), key.end());
  return key;
}

void Walk(const SceneObject& o, const UiBox& parentBox, const Canvas& canvas,
          const EventSystem::GraphicVisitor& visit, bool isCanvasRoot) {
  // An inactive object ends the walk for its whole subtree, so testing activeSelf at each level is
  // enough.
  if (!o.activeSelf()) return;
  // An object without a UiRect passes its parent's box on to its children unchanged. The canvas
  // root keeps the box it was given, the canvas size, even if it has a UiRect.
  UiBox box = parentBox;
  if (!isCanvasRoot)
    if (const UiRect* r = o.Get<UiRect>()) box = r->BoxIn(parentBox);
  for (Graphic* g : o.GetAll<Graphic>())
    if (g->enabled() && g->rect()) visit(*g, canvas, canvas.CanvasToScreen(box));
  for (const auto& child : o.children()) Walk(*child, box, canvas, visit, false);
}

}  // namespace

// ---------------------------------------------------------------------------------------

EventSystem::EventSystem(Engine& engine, InputSystem& input) : engine_(engine), input_(input) {}

EventSystem::~EventSystem() {
  engine_.RemoveSystem(this);
  // The service is cleared only if it still points here, so another event system registered since
  // then stays in place.
  if (engine_.service<EventSystem>() == this) engine_.SetService<EventSystem>(nullptr);
  input_.SetTextEntry(false);
  input_.controls().keyboardBlocked = false;
}

// The caller owns the result; the engine is handed a plain pointer, which the destructor takes
// back.
std::unique_ptr<EventSystem> EventSystem::Install(Engine& engine) {
  InputSystem* input = engine.service<InputSystem>();
  PC_ASSERT(input, "install the InputSystem before the EventSystem");
  auto events = std::make_unique<EventSystem>(engine, *input);
  engine.SetService<EventSystem>(events.get());
  engine.AddSystem(events.get(), SystemStage::Events);
  // Widgets enabled before the event system existed.
  for (Canvas* c : engine.FindAll<Canvas>())
    if (c->isActiveAndEnabled()) events->AddCanvas(*c);
  for (ControlWidget* w : engine.FindAll<ControlWidget>())
    if (auto* c = dynamic_cast<Component*>(w); c && c->isActiveAndEnabled())
      events->AddControlWidget(*c);
  for (ModalPanel* m : engine.FindAll<ModalPanel>())
    if (m->isActiveAndEnabled()) events->AddModal(*m);
  return events;
}

// Adding a canvas twice has no effect, so Install and the canvas itself may both register it.
void EventSystem::AddCanvas(Canvas& c) {
  const Ref<Canvas> r(&c);
  if (std::find(canvases_.begin(), canvases_.end(), r) == canvases_.end()) canvases_.push_back(r);
}

void EventSystem::RemoveCanvas(Canvas& c) {
  std::erase(canvases_, Ref<Canvas>(&c));
}

void EventSystem::AddControlWidget(Component& w) {
  const Ref<Component> r(&w);
  if (std::find(controlWidgets_.begin(), controlWidgets_.end(), r) == controlWidgets_.end())
    controlWidgets_.push_back(r);
}

void EventSystem::RemoveControlWidget(Component& w) {
  std::erase(controlWidgets_, Ref<Component>(&w));
}

void EventSystem::AddModal(ModalPanel& m) {
  const Ref<ModalPanel> r(&m);
  // A panel already listed moves to the end, so showing it again puts it on top of the others.
  std::erase(modals_, r);
  modals_.push_back(r);  // shown last: it has the input
}

void EventSystem::RemoveModal(ModalPanel& m) {
  std::erase(modals_, Ref<ModalPanel>(&m));
}

SceneObject* EventSystem::modal() const {
  // Searched from the newest back, skipping panels that are gone or disabled, so when the top one
  // closes the input returns to the one shown before it.
  for (auto it = modals_.rbegin(); it != modals_.rend(); ++it)
    if (ModalPanel* m = it->get(); m && m->isActiveAndEnabled()) return &m->object();
  return nullptr;
}

bool EventSystem::TakesInput(const SceneObject& o) const {
  if (!o.live()) return false;
  const SceneObject* m = modal();
  return !m || IsWithin(o, *m);
}

template <class I>
SceneObject* EventSystem::TakerFrom(SceneObject* from) const {
  const SceneObject* m = modal();
  for (SceneObject* o = from; o; o = o->parent()) {
    // Tested before the modal check, so the panel's root can itself take the event while its
    // ancestors cannot.
    if (Takes<I>(*o)) return o;
    if (o == m) break;
  }
  return nullptr;
}

std::vector<Canvas*> EventSystem::canvases() const {
  struct Entry {
    Canvas* canvas;
    std::vector<std::size_t> key;
  };
  std::vector<Entry> list;
  for (const Ref<Canvas>& r : canvases_) {
    Canvas* c = r.get();
    // An inner canvas is left out because Walk reaches its graphics through the outer one; listing
    // it would visit them twice.
    if (!c || !c->isActiveAndEnabled() || HasCanvasAbove(c->object())) continue;
    list.push_back(Entry{c, HierarchyKey(engine_, c->object())});
  }
  // Sort order decides first and the hierarchy breaks ties: orders 0, 5, 0 come out as the two
  // zeros in hierarchy order, then the 5.
  std::stable_sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) {
    if (a.canvas->sortOrder != b.canvas->sortOrder)
      return a.canvas->sortOrder < b.canvas->sortOrder;
    return a.key < b.key;
  });
  std::vector<Canvas*> out;
  for (const Entry& e : list) out.push_back(e.canvas);
  return out;
}

void EventSystem::ForEachGraphic(const GraphicVisitor& visit) const {
  for (Canvas* c : canvases()) Walk(c->object(), UiBox{Vec2(0.f), c->size()}, *c, visit, true);
}

std::vector<UiHit> EventSystem::RaycastAll(Vec2 p) const {
  std::vector<SceneObject*> hitObjects;
  ForEachGraphic([&](Graphic& g, const Canvas&, const UiBox& box) {
    if (g.raycastTarget && box.Contains(p)) hitObjects.push_back(&g.object());
  });
  std::vector<UiHit> hits;
  // The graphics were collected bottom first, so reading them backwards puts the topmost first,
  // and an object with several graphics keeps its highest place. A modal panel does not filter
  // this list, unlike TopAt.
  for (auto it = hitObjects.rbegin(); it != hitObjects.rend(); ++it) {
    SceneObject* o = *it;
    if (std::any_of(hits.begin(), hits.end(), [o](const UiHit& h) { return h.object.get() == o; }))
      continue;  // two graphics on one object: one hit
    hits.push_back(
        UiHit{Ref<SceneObject>(o), o->Get<Button>() != nullptr, o->Get<Slider>() != nullptr});
  }
  return hits;
}

SceneObject* EventSystem::TopAt(Vec2 p) const {
  SceneObject* const m = modal();
  SceneObject* top = nullptr;
  ForEachGraphic([&](Graphic& g, const Canvas&, const UiBox& box) {
    if (!g.raycastTarget || !box.Contains(p)) return;
    if (m && !IsWithin(g.object(), *m)) return;  // behind the modal panel
    top = &g.object();                           // the last drawn wins
  });
  // With a modal panel shown, a point that misses its graphics yields the panel's root, so a press
  // there still counts as on the UI and can be taken by the root's own components.
  return top ? top : m;
}

// ---------------------------------------------------------------------------------------
// Focus

InputField* EventSystem::focus() const {
  return focus_.get();
}

void EventSystem::SetFocus(InputField* field) {
  InputField* old = focus_.get();
  if (old == field) return;
  // Stored before LoseFocus runs, so code called from there already sees the new focus and may
  // move it again. The test before GainFocus then keeps a field that has lost its turn from
  // starting an edit, and text entry follows whichever focus is left at the end.
  focus_ = Ref<InputField>(field);
  if (old) old->LoseFocus();
  if (field && focus_.get() == field) field->GainFocus();
  input_.SetTextEntry(focus_.get() != nullptr);
}

// ---------------------------------------------------------------------------------------
// Pointers

void EventSystem::SetMultiTouch(bool on) {
  if (on == multiTouch_) return;
  multiTouch_ = on;
  if (on) {
    // With multi-touch on no finger is singled out, so the old choice is dropped.
    primaryTouch_ = kNoTouch;
    return;
  }
  // Keep the earliest-numbered finger that is down; the others end without a click.
  std::vector<int> touches;
  for (const Track& t : tracks_)
    if (t.id != kMousePointerId && t.down) touches.push_back(t.id);
  // With fingers 5, 2 and 3 down, finger 2 becomes the primary, while 3 and 5 get their drag end,
  // release and hover exit without a click. Their tracks are then removed, and Counts refuses
  // their later events.
  std::sort(touches.begin(), touches.end());
  primaryTouch_ = touches.empty() ? kNoTouch : touches.front();
  for (std::size_t i = 1; i < touches.size(); ++i) {
    Track& t = TrackFor(touches[i]);
    const PointerData d{t.id, t.position, Vec2(0.f), t.pressPosition};
    EndPress(t, d, false);
    Hover(t, nullptr, d);
    std::erase_if(tracks_, [id = touches[i]](const Track& x) { return x.id == id; });
  }
}

bool EventSystem::PointerOverUi(int pointerId) const {
  // While a pointer is down, the place where its press began decides, so a drag that starts on a
  // widget stays a UI pointer after leaving it. Otherwise the current hover decides, and an
  // unknown pointer is not over the UI.
  for (const Track& t : tracks_)
    if (t.id == pointerId) return t.down ? t.pressOnUi : !t.hovered.empty();
  return false;
}

// The reference points into tracks_, so adding or removing a track can invalidate it; look the
// track up again after such a change.
EventSystem::Track& EventSystem::TrackFor(int id) {
  for (Track& t : tracks_)
    if (t.id == id) return t;
  tracks_.push_back(Track{id});
  return tracks_.back();
}

// Changes state as well as testing it, so call it once per event. In single-touch mode the first
// finger down claims the primary slot and its Up or Cancel frees it, while still counting so that
// the press can end. A second finger that was already down stays ignored until it presses anew.
bool EventSystem::Counts(const PointerEvent& e) {
  if (multiTouch_ || e.pointerId == kMousePointerId) return true;
  if (e.phase == PointerPhase::Down && primaryTouch_ == kNoTouch) primaryTouch_ = e.pointerId;
  if (e.pointerId != primaryTouch_) return false;
  if (e.phase == PointerPhase::Up || e.phase == PointerPhase::Cancel) primaryTouch_ = kNoTouch;
  return true;
}

void EventSystem::Hover(Track& t, SceneObject* top, const PointerData& d) {
  std::vector<Ref<SceneObject>> chain;
  // The chain holds the hit object and its ancestors, and only the differences from the old chain
  // are reported. Moving from one button to its sibling exits the first and enters the second,
  // while their shared parent hears nothing.
  for (SceneObject* o = top; o; o = o->parent()) chain.emplace_back(o);
  auto contains = [](const std::vector<Ref<SceneObject>>& list, const Ref<SceneObject>& r) {
    return std::find(list.begin(), list.end(), r) != list.end();
  };
  const std::vector<Ref<SceneObject>> old = std::move(t.hovered);
  // Stored before any handler runs; the loops below use the local lists, so a handler that changes
  // the track does not disturb them.
  t.hovered = chain;
  for (const Ref<SceneObject>& r : old)
    if (!contains(chain, r))
      Deliver<PointerExitTarget>(r.get(), [&](PointerExitTarget& h) { h.OnPointerExit(d); });
  for (const Ref<SceneObject>& r : chain)
    if (!contains(old, r))
      Deliver<PointerEnterTarget>(r.get(), [&](PointerEnterTarget& h) { h.OnPointerEnter(d); });
}

void EventSystem::EndPress(Track& t, const PointerData& d, bool mayClick) {
  if (!t.down) return;
  // The press is cleared before the handlers run, so ending it again from inside one returns at
  // the top and nothing is delivered twice.
  t.down = false;
  const bool wasDragging = t.dragging;
  t.dragging = false;
  SceneObject* dragged = t.dragged.get();
  SceneObject* pressed = t.pressed.get();
  SceneObject* clickable = t.clickable.get();
  t.dragged.reset();
  t.pressed.reset();
  t.clickable.reset();
  if (wasDragging) Deliver<DragTarget>(dragged, [&](DragTarget& h) { h.OnDragEnd(d); });
  Deliver<PointerReleaseTarget>(pressed, [&](PointerReleaseTarget& h) { h.OnPointerRelease(d); });
  // The hit test is made after the drag end and release handlers, so it sees what they changed.
  // Takers are compared rather than graphics: pressing a button's label and releasing on its
  // background is a click. A drag does not rule out a click if the release finds the same taker.
  if (mayClick && clickable && TakerFrom<ClickTarget>(TopAt(d.position)) == clickable)
    Deliver<ClickTarget>(clickable, [&](ClickTarget& h) { h.OnPointerClick(d); });
}

void EventSystem::Process(const PointerEvent& e) {
  if (!Counts(e)) return;
  const bool mouse = e.pointerId == kMousePointerId;
  Track& t = TrackFor(e.pointerId);
  // The delta is measured from the track's previous position, so this must come before the
  // position is updated.
  PointerData d{e.pointerId, e.position, e.position - t.position, t.pressPosition};
  switch (e.phase) {
    case PointerPhase::Down: {
      if (t.down) break;  // InputSystem sends no second press; be safe anyway
      t.position = t.pressPosition = d.pressPosition = e.position;
      // The stored position belongs to an earlier event, or is zero on a new track, so a press
      // carries no movement.
      d.delta = Vec2(0.f);
      SceneObject* top = TopAt(e.position);
      Hover(t, top, d);
      SceneObject* press = TakerFrom<PointerPressTarget>(top);
      SceneObject* click = TakerFrom<ClickTarget>(top);
      if (InputField* f = focus(); f && &f->object() != click)
        SetFocus(nullptr);  // a press elsewhere ends the edit
      // The track is filled in before OnPointerPress is delivered, so PointerOverUi already
      // answers for this press inside the handler.
      t.down = true;
      t.dragging = false;
      t.pressOnUi = top != nullptr;
      // Without a press taker the release goes to the click taker.
      t.pressed = Ref<SceneObject>(press ? press : click);
      t.clickable = Ref<SceneObject>(click);
      t.dragged = Ref<SceneObject>(TakerFrom<DragTarget>(top));
      Deliver<PointerPressTarget>(press, [&](PointerPressTarget& h) { h.OnPointerPress(d); });
      break;
    }
    case PointerPhase::Move: {
      // The mouse hovers with no button held; a finger that is not down has nothing to update.
      if (!t.down && !mouse) break;
      t.position = e.position;
      Hover(t, TopAt(e.position), d);
      SceneObject* dragged = t.dragged.get();
      if (!t.down || !dragged) break;
      if (!t.dragging) {
        const Vec2 moved = e.position - t.pressPosition;
        // Squares are compared to avoid a root. With the default threshold of 10, a move of (6, 8)
        // gives 36 + 64 = 100 and begins the drag. A target that drags at once needs only some
        // movement.
        const bool far = moved.x * moved.x + moved.y * moved.y >= dragThreshold * dragThreshold;
        if (!far && !(DragsAtOnce(*dragged) && moved != Vec2(0.f))) break;
        t.dragging = true;
        // Sending the full distance means the pixels spent reaching the threshold are not lost;
        // OnDrag starts with the next move.
        d.delta = moved;  // the whole way since the press
        Deliver<DragTarget>(dragged, [&](DragTarget& h) { h.OnDragBegin(d); });
      } else {
        Deliver<DragTarget>(dragged, [&](DragTarget& h) { h.OnDrag(d); });
      }
      break;
    }
    case PointerPhase::Up:
    case PointerPhase::Cancel: {
      t.position = e.position;
      EndPress(t, d, e.phase == PointerPhase::Up);
      // The mouse stays on screen after its release, so its hover is worked out afresh. A lifted
      // finger or a cancelled pointer leaves everything it was over and its track is dropped. The
      // track is looked up again because handlers run by EndPress may have changed tracks_.
      if (mouse && e.phase == PointerPhase::Up) {
        Hover(TrackFor(e.pointerId), TopAt(e.position), d);
      } else {
        Hover(TrackFor(e.pointerId), nullptr, d);
        std::erase_if(tracks_, [id = e.pointerId](const Track& x) { return x.id == id; });
      }
      break;
    }
  }
}

// ---------------------------------------------------------------------------------------
// The frame

std::vector<Ref<Component>> EventSystem::ControlWidgetsTopFirst() const {
  struct Entry {
    Ref<Component> widget;
    int sortOrder;
    std::vector<std::size_t> key;
  };
  std::vector<Entry> list;
  for (const Ref<Component>& r : controlWidgets_) {
    Component* c = r.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    const Canvas* canvas = RootCanvasOf(c->object());
    // A widget under no canvas gets the lowest order and so comes after those on canvases with a
    // higher one. The outermost canvas supplies the order because inner canvases are drawn as part
    // of it.
    list.push_back(Entry{r, canvas ? canvas->sortOrder : std::numeric_limits<int>::min(),
                         HierarchyKey(engine_, c->object())});
  }
  std::stable_sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) {
    if (a.sortOrder != b.sortOrder) return a.sortOrder > b.sortOrder;
    return a.key > b.key;  // later in the hierarchy is drawn over earlier
  });
  std::vector<Ref<Component>> out;
  out.reserve(list.size());
  for (Entry& e : list) out.push_back(std::move(e.widget));
  return out;
}

void EventSystem::SyncControls() {
  ControlMap& controls = input_.controls();
  // Screen values are rebuilt from nothing each frame, so a widget that has stopped pressing needs
  // no call to withdraw its share.
  controls.ClearScreenValues();
  std::erase_if(controlWidgets_, [](const Ref<Component>& r) { return !r.alive(); });
  // Who takes input is asked at each widget: a click before it may have shown or hidden
  // a modal panel.
  for (const Ref<Component>& r : ControlWidgetsTopFirst()) {
    Component* c = r.get();
    // The list was made before the loop, and a widget handled earlier in it may have destroyed or
    // disabled this one.
    if (!c || !c->isActiveAndEnabled()) continue;
    auto* w = dynamic_cast<ControlWidget*>(c);
    if (!w) continue;
    if (TakesInput(c->object()))
      w->SyncControls(controls);
    else
      w->BlockControls(controls);
  }
}

void EventSystem::BeginFrame(Engine& engine) {
  input_.Update();
  const uint64_t frame = engine.time().frameCount;
  input_.controls().ForgetReleasedKeys(frame);
  for (const PointerEvent& e : input_.pointerEvents()) Process(e);
  // Checked between pointers and keys: a click may just have disabled the field or shown a modal
  // panel over it, and it must not receive this frame's typing.
  if (InputField* f = focus(); f && (!f->isActiveAndEnabled() || !TakesInput(f->object())))
    SetFocus(nullptr);
  for (const KeyboardEvent& k : input_.keyboardEvents()) {
    // Read again for each event, since the previous key may have ended the edit or moved the
    // focus.
    InputField* f = focus();
    if (!f) continue;
    f->HandleKeyboard(k);
    // The key that ended the edit (Return, Escape) was the field's, not a control's.
    if (k.kind == KeyboardEventKind::KeyDown && focus() != f)
      input_.controls().SwallowKey(k.key, frame);
  }
  // Set once the keys are handled, so it reflects the focus they left behind. Sampling comes last
  // so that it includes the values the widgets have just added.
  input_.controls().keyboardBlocked = focus() != nullptr;
  SyncControls();
  input_.controls().Sample(frame);
}

}  // namespace pc
