/*
 * Answers what a player can see and touch at this moment, as JSON. DescribeScreen collects the
 * visible graphics in draw order, marks those an opaque box hides, then merges the rest into one
 * entry for each object and adds control details and button captions. The passes share the `drawn`
 * list and its parallel `hidden` flags, so indexes into them must stay stable and in draw order.
 */
#include "engine/automation/ScreenCommand.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/input/ScreenSize.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Dropdown.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/HeldButton.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"
#include "engine/ui/UiImage.hpp"

namespace pc {

using nlohmann::json;

namespace {

// A plain box at or above this alpha hides whatever it covers whole.
constexpr float kOpaqueAlpha = 0.98f;

// Pixels to one decimal: enough to aim a finger, short to read.
double Px(float v) {
  // Rounds in double because a float such as 12.3f widened afterwards would print as
  // 12.300000190734863.
  return std::round(static_cast<double>(v) * 10.0) / 10.0;
}

// The graphic is borrowed from the scene and is valid only during the call that collected it.
struct Drawn {
  Graphic* graphic;
  UiBox box;  // screen pixels, origin top-left
};

// Rejects graphics that would leave no mark: fully transparent ones, empty texts and filled images
// with a fill of zero.
bool Seen(const Graphic& g) {
  if (g.drawnColor().a <= 0.f) return false;
  if (const auto* t = dynamic_cast<const Text*>(&g)) return !t->text().empty();
  if (const auto* i = dynamic_cast<const UiImage*>(&g))
    return i->fillMethod == FillMethod::None || i->fillAmount() > 0.f;
  return true;
}

// Only an untextured image qualifies, since a texture may have transparent pixels. A partly filled
// image leaves some of its box uncovered, so it does not count either.
bool Opaque(const Graphic& g) {
  const auto* i = dynamic_cast<const UiImage*>(&g);
  return i && i->texture == 0 && (i->fillMethod == FillMethod::None || i->fillAmount() >= 1.f) &&
         g.drawnColor().a >= kOpaqueAlpha;
}

// Shared edges count as covered, so a box hides another of exactly its own size.
bool Covers(const UiBox& outer, const UiBox& inner) {
  return outer.min.x <= inner.min.x && outer.min.y <= inner.min.y && outer.max.x >= inner.max.x &&
         outer.max.y >= inner.max.y;
}

// A box that only touches the screen's edge is off it, and one without width or height is dropped.
bool OnScreen(const UiBox& b, Vec2 screen) {
  return b.max.x > 0.f && b.max.y > 0.f && b.min.x < screen.x && b.min.y < screen.y &&
         b.max.x > b.min.x && b.max.y > b.min.y;
}

// Walks up to the root, giving "Root/Panel/Play" with no leading slash, which is why Wanted strips
// one from the prefixes it compares.
std::string PathOf(const SceneObject& o) {
  std::string path = o.name();
  for (const SceneObject* a = o.parent(); a; a = a->parent()) path = a->name() + "/" + path;
  return path;
}

bool Wanted(const std::string& path, const std::vector<std::string>& prefixes) {
  if (prefixes.empty()) return true;
  return std::any_of(prefixes.begin(), prefixes.end(), [&](const std::string& p) {
    std::string_view want = p;
    if (!want.empty() && want.front() == '/') want.remove_prefix(1);
    if (path == want) return true;
    // The next character must be a slash, so "Menu" accepts "Menu/Play" but not "Menu2/Play".
    if (path.size() > want.size() && path.compare(0, want.size(), want) == 0 &&
        path[want.size()] == '/')
      return true;
    // A prefix may also start below a root, as object paths do.
    const std::string below = "/" + std::string(want);
    const std::size_t at = path.find(below);
    return at != std::string::npos &&
           (at + below.size() == path.size() || path[at + below.size()] == '/');
  });
}

// What kind of control the object is, if any, and whether it takes input now.
void DescribeControl(const SceneObject& o, json& w) {
  // The first enabled control in this order describes the object; a disabled one is passed over,
  // so a later kind can still be reported.
  const Interactable* control = nullptr;
  if (const Button* b = o.Get<Button>(); b && b->enabled()) {
    w["button"] = true;
    control = b;
  } else if (const HeldButton* h = o.Get<HeldButton>(); h && h->enabled()) {
    // Marked as a button too, so that the caption pass below includes it.
    w["button"] = true;
    w["hold"] = true;
    w["pressed"] = h->pressed();
    control = h;
  } else if (const Toggle* t = o.Get<Toggle>(); t && t->enabled()) {
    w["control"] = "toggle";
    control = t;
  } else if (const Slider* s = o.Get<Slider>(); s && s->enabled()) {
    w["control"] = "slider";
    control = s;
  } else if (const Dropdown* d = o.Get<Dropdown>(); d && d->enabled()) {
    w["control"] = "dropdown";
    control = d;
  } else if (const InputField* f = o.Get<InputField>(); f && f->enabled()) {
    w["control"] = "field";
    control = f;
  }
  // Left out altogether when there is no control, so a missing key differs from false.
  if (control) w["interactable"] = control->IsInteractable();
}

}  // namespace

json DescribeScreen(Engine& engine, const std::vector<std::string>& prefixes) {
  EventSystem* events = engine.service<EventSystem>();
  if (!events) return json{{"ok", false}, {"error", "this run has no user interface"}};
  const Vec2 screen = CurrentScreenSize(engine);

  std::vector<Drawn> drawn;
  events->ForEachGraphic([&](Graphic& g, const Canvas&, const UiBox& box) {
    if (Seen(g) && OnScreen(box, screen)) drawn.push_back(Drawn{&g, box});
  });
  // Hidden whole by an opaque box drawn after it (on a later canvas or later in the tree).
  std::vector<bool> hidden(drawn.size(), false);
  for (std::size_t j = 0; j < drawn.size(); ++j) {
    if (!Opaque(*drawn[j].graphic)) continue;
    // Only earlier graphics can be hidden by this one. Graphics of the same object are exempt, so
    // a panel's background cannot hide that object's other graphics. Each box is tested alone: two
    // that cover a graphic only between them do not hide it.
    for (std::size_t i = 0; i < j; ++i)
      if (&drawn[i].graphic->object() != &drawn[j].graphic->object() &&
          Covers(drawn[j].box, drawn[i].box))
        hidden[i] = true;
  }

  // One entry an object, at the place of its first visible graphic.
  json widgets = json::array();
  std::vector<const SceneObject*> listed;
  std::vector<std::size_t> entryOf;  // index into widgets, parallel to `listed`
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    if (hidden[i]) continue;
    const SceneObject& o = drawn[i].graphic->object();
    const auto seen = std::find(listed.begin(), listed.end(), &o);
    // A further graphic of a listed object adds no entry; it can only supply the text if none was
    // found yet. The rectangle stays that of the first visible graphic.
    if (seen != listed.end()) {
      json& w = widgets[entryOf[static_cast<std::size_t>(seen - listed.begin())]];
      if (const auto* t = dynamic_cast<const Text*>(drawn[i].graphic); t && !w.contains("text"))
        w["text"] = t->text();
      continue;
    }
    const std::string path = PathOf(o);
    if (!Wanted(path, prefixes)) continue;
    const UiBox& b = drawn[i].box;
    json w{{"path", path},
           {"name", o.name()},
           {"rect", json::array({Px(b.min.x), Px(b.min.y), Px(b.size().x), Px(b.size().y)})},
           {"center", json::array({Px(b.center().x), Px(b.center().y)})}};
    if (const auto* t = dynamic_cast<const Text*>(drawn[i].graphic)) w["text"] = t->text();
    DescribeControl(o, w);
    listed.push_back(&o);
    // Taken before the push, so it is the index the new entry is about to get.
    entryOf.push_back(widgets.size());
    widgets.push_back(std::move(w));
  }

  // A button's caption: the visible labels inside it, in draw order.
  for (std::size_t k = 0; k < listed.size(); ++k) {
    json& w = widgets[entryOf[k]];
    if (!w.contains("button")) continue;
    std::string caption;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      if (hidden[i]) continue;
      const auto* t = dynamic_cast<const Text*>(drawn[i].graphic);
      if (!t) continue;
      // Starts at the label's own object, so text on the button itself counts as well as text
      // further down. Labels "Play" and "Now" give "Play Now".
      for (const SceneObject* a = &t->object(); a; a = a->parent())
        if (a == listed[k]) {
          if (!caption.empty()) caption += ' ';
          caption += t->text();
          break;
        }
    }
    if (!caption.empty()) w["caption"] = caption;
  }

  json j{{"ok", true}};
  j["size"] = json::array({Px(screen.x), Px(screen.y)});
  j["widgets"] = std::move(widgets);
  return j;
}

}  // namespace pc
