/*
 * Builds screen widgets as scene objects: a builder creates the object, under its parent unless it
 * is a canvas, and adds the components that lay it out, draw it or take input. The two button
 * builders start from Panel for their box and call Label for the caption, so a caption is a child
 * object named "Text". What comes back is a reference into the scene, for the caller to wire up.
 * DrawnWidgets works the other way and gathers boxes from a finished tree.
 */
#include "scenes/kit/Ui.hpp"

#include "engine/ui/Canvas.hpp"
#include "engine/ui/UiRect.hpp"

namespace pc::kit {

SceneObject& ScreenCanvas(Scene& s, std::string name, int sortOrder) {
  SceneObject& o = s.CreateObject(std::move(name));
  o.Add<Canvas>().sortOrder = sortOrder;
  return o;
}

SceneObject& Panel(Scene& s, SceneObject& parent, std::string name, Vec2 anchor, Vec2 position,
                   Vec2 size, Color color) {
  SceneObject& o = s.CreateObject(std::move(name), &parent);
  o.Add<UiRect>().Place(anchor, position, size);
  o.Add<UiImage>(color);
  return o;
}

SceneObject& Backdrop(Scene& s, SceneObject& parent, std::string name, Color color) {
  SceneObject& o = s.CreateObject(std::move(name), &parent);
  o.Add<UiRect>().Stretch();
  o.Add<UiImage>(color);
  return o;
}

Text& Label(Scene& s, SceneObject& parent, std::string name, std::string_view text, Vec2 anchor,
            Vec2 position, Vec2 size, float fontSize, TextAlign align, Color color) {
  SceneObject& o = s.CreateObject(std::move(name), &parent);
  o.Add<UiRect>().Place(anchor, position, size);
  Text& t = o.Add<Text>(text, fontSize);
  t.alignment = align;
  t.SetColor(color);
  // A caption lies over its button, so it must not take the press meant for the button.
  t.raycastTarget = false;
  t.shadow.enabled = true;
  return t;
}

Button& PushButton(Scene& s, SceneObject& parent, std::string name, std::string_view caption,
                   Vec2 anchor, Vec2 position, Vec2 size, SceneObject* target, std::string handler,
                   Color color, std::string control) {
  SceneObject& o = Panel(s, parent, std::move(name), anchor, position, size, color);
  Button& b = o.Add<Button>();
  b.colors.disabled = colors::kDisabledTint;
  // A caller that needs a handler with an argument passes no target and adds the handler to the
  // returned button.
  if (target && !handler.empty()) b.AddHandler(*target, std::move(handler));
  if (!control.empty()) b.SetControl(std::move(control));
  // The text is 45% of the button's height, at most 44: a button 80 high gets 36, one 130 high
  // gets 44.
  if (!caption.empty())
    Label(s, o, "Text", caption, Vec2(0.5f), Vec2(0.f), size - Vec2(12.f, 6.f),
          std::min(44.f, size.y * 0.45f));
  return b;
}

HeldButton& HoldButton(Scene& s, SceneObject& parent, std::string name, std::string_view caption,
                       Vec2 anchor, Vec2 position, Vec2 size, std::string control, float value,
                       Color color) {
  SceneObject& o = Panel(s, parent, std::move(name), anchor, position, size, color);
  HeldButton& h = o.Add<HeldButton>();
  h.SetControl(std::move(control), value);
  if (!caption.empty())
    Label(s, o, "Text", caption, Vec2(0.5f), Vec2(0.f), size - Vec2(8.f),
          std::min(48.f, size.y * 0.45f));
  return h;
}

namespace {

// Goes down only through objects that draw nothing themselves, such as a stretched group; a
// button's caption is left out because its panel is already listed.
void CollectDrawn(SceneObject& o, std::vector<UiRect*>& out) {
  for (const auto& ch : o.children()) {
    SceneObject& c = *ch;
    UiRect* rect = c.Get<UiRect>();
    if (rect && (c.Get<UiImage>() || c.Get<Text>()))
      out.push_back(rect);
    else
      CollectDrawn(c, out);
  }
}

}  // namespace

std::vector<UiRect*> DrawnWidgets(SceneObject& root) {
  std::vector<UiRect*> out;
  CollectDrawn(root, out);
  return out;
}

}  // namespace pc::kit
