#pragma once
// The corner minimap: the roads around the player, turned so that the way he faces points
// up, his vehicle at a fixed point of the map with its heading, the traffic lights at the
// crossings, and while the guidance has a target (a call's suspect, a fire, a gate, a
// finish) the target and the shortest way to it along the roads.
//
// Minimap (this component) does the work: each frame it finds what the player is in (the
// first of `follow` whose `aboard` object is active: the patrol car, the motorbike, else
// the officer on foot), reads the guidance's target through its contract, and keeps the
// route with a RouteTracker, which works it out again only when the player leaves it, the
// target moves on or another one is chosen. MinimapView, a graphic on the `map` object,
// paints what this component holds.
//
// Shown or hidden by the player (ToggleMinimap: the MAP button, key N), remembered under
// "Minimap" in the store (1 shown, the default; 0 hidden). The map also hides while
// `showWith` (the driving and walking interface) is hidden and while any of `hideWhile`
// shows; the button hides with the interface. Nothing is routed while the map is hidden.
// Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Types.hpp"
#include "engine/ui/Graphic.hpp"
#include "game/city/CityMap.hpp"
#include "game/city/MinimapLook.hpp"
#include "game/city/RouteTracker.hpp"
#include "game/gameplay/contracts/ContractRef.hpp"
#include "game/gameplay/contracts/CurrentTarget.hpp"

namespace pc {

// The map follows `body` while `aboard` is active in the hierarchy (a seat, a rider).
struct MinimapFollow {
  Ref<SceneObject> body;
  Ref<SceneObject> aboard;
};

// A light's dot: at a crossing, in the colour of the lamp that is lit (the first active of
// red, yellow, green), plain when none is or none is wired.
struct MinimapLight {
  Vec3 at{0.f};
  Ref<SceneObject> red, yellow, green;
};

class Minimap final : public Component {
 public:
  PC_COMPONENT(Minimap)
  Minimap();

  // --- Set by the scene -----------------------------------------------------------------
  std::shared_ptr<const CityMap> city;
  std::vector<MinimapFollow> follow;  // in order; with none aboard, the last is followed
  ContractRef<CurrentTarget> guidance;
  std::vector<MinimapLight> lights;
  Ref<SceneObject> map;     // carries the MinimapView
  Ref<SceneObject> button;  // the MAP button
  Ref<SceneObject> showWith;
  std::vector<Ref<SceneObject>> hideWhile;
  MinimapLook look;

  // The player's choice: shows a hidden map, hides a shown one, and stores it.
  void ToggleMinimap();
  bool wanted() const { return wanted_; }
  // Drawn now: wanted and allowed by the interface.
  bool drawn() const { return drawn_; }

  // --- What the view paints (valid while drawn) ------------------------------------------
  SceneObject* followed() const { return followed_.get(); }
  Vec2 playerPosition() const { return player_; }
  Vec2 playerForward() const { return forward_; }  // unit, (x, z)
  std::optional<Vec2> targetPosition() const { return target_; }
  Color targetColor() const { return targetColor_; }
  const RouteTracker* tracker() const { return tracker_.get(); }
  // Metres along the route from the player to its end; 0 without a route.
  float remaining() const;

  void Inspect(Inspection& out) const override;

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  void Show();
  void Track();

  bool wanted_ = true;
  bool drawn_ = false;
  Ref<SceneObject> followed_;
  Vec2 player_{0.f}, forward_{0.f, 1.f};
  std::optional<Vec2> target_;
  Color targetColor_{1.f, 1.f, 1.f, 1.f};
  std::unique_ptr<RouteTracker> tracker_;
};

// Paints the Minimap `source` into its rectangle: a square cut of the city, roads, water,
// the route, the light dots, the target (held at the map's edge while it lies beyond it),
// the player's arrow and a north mark. It catches no touches.
class MinimapView final : public Graphic {
 public:
  PC_COMPONENT(MinimapView)
  MinimapView() { raycastTarget = false; }

  Ref<Minimap> source;

  void Paint(UiPainter& painter, const PaintContext& ctx) const override;
};

}  // namespace pc
