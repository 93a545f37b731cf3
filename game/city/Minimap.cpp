/*
 * Decides whether the map and its button are shown and, while the map is drawn, feeds the route
 * tracker with the player's place and the current target. Start, frame and toggle all run Show
 * before Track, since Show sets the `drawn_` that Track depends on. While the map is hidden
 * nothing is tracked, so `remaining` and the route values in Inspect come from the last tracked
 * step.
 */
#include "game/city/Minimap.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/store/PersistentStore.hpp"
#include "game/core/Keys.hpp"

namespace pc {
namespace {

// An object queued for destruction already counts as gone, even while its handle still yields it.
bool Live(const SceneObject* o) {
  return o && !o->destroyQueued() && o->activeInHierarchy();
}

void SetShown(SceneObject* o, bool on) {
  if (o && o->activeSelf() != on) o->SetActive(on);
}

Vec2 Flat(const Vec3& v) {
  return {v.x, v.z};
}

// Packs the slot index above the generation, so index 2 with generation 5 gives 2 * 2^32 + 5. A
// slot taken again under another generation thus gets a different key.
uint64_t KeyOf(const SceneObject& o) {
  const SlotId id = o.slotId();
  return (static_cast<uint64_t>(id.index) << 32U) | id.generation;
}

}  // namespace

Minimap::Minimap() {
  UseSteps(kFrameStep);
  Handler("ToggleMinimap", [this] { ToggleMinimap(); });
}

void Minimap::OnStart() {
  if (const PersistentStore* store = engine().store())
    wanted_ = store->GetInt(keys::kMinimap, 1) != 0;
  // Without a city there is no tracker, so every use of it below tests for null.
  if (city) tracker_ = std::make_unique<RouteTracker>(city->roads, city->laneWidth);
  Show();
  if (drawn_) Track();
}

void Minimap::OnFrame() {
  Show();
  if (drawn_) Track();
}

void Minimap::ToggleMinimap() {
  wanted_ = !wanted_;
  if (PersistentStore* store = engine().store()) store->SetInt(keys::kMinimap, wanted_ ? 1 : 0);
  Show();
  if (drawn_) Track();  // drawn at once from what is there now
}

// A `showWith` that is not alive sets no condition, while one that is alive but inactive hides
// everything. The button follows the context alone, so a player who switched the map off can still
// switch it on.
void Minimap::Show() {
  bool context = !showWith.alive() || Live(showWith.get());
  for (const Ref<SceneObject>& h : hideWhile) context = context && !Live(h.get());
  SetShown(button.get(), context);
  drawn_ = context && wanted_;
  SetShown(map.get(), drawn_);
}

// The order of `follow` is a priority: the first entry with a live `aboard` and an existing body
// wins. If none qualifies, the last entry's body is used whatever its `aboard` says.
void Minimap::Track() {
  SceneObject* body = nullptr;
  for (const MinimapFollow& f : follow)
    if (Live(f.aboard.get()) && f.body.alive()) {
      body = f.body.get();
      break;
    }
  if (!body && !follow.empty()) body = follow.back().body.get();
  followed_ = body;
  if (!body) return;
  player_ = Flat(body->position());
  // For a unit forward vector, 0.1 is reached about 84 degrees from level; the limit also keeps
  // normalize away from a zero length.
  const Vec2 f = Flat(body->forward());
  // A vehicle on its side or nose keeps the heading it had.
  if (glm::length(f) > 0.1f) forward_ = glm::normalize(f);

  // Cleared first, so that with no target the tracker receives an empty one and key 0.
  target_.reset();
  uint64_t key = 0;
  if (const CurrentTarget* g = guidance.get())
    if (const SceneObject* t = g->currentTarget()) {
      target_ = Flat(t->position());
      targetColor_ = g->currentTargetColor();
      key = KeyOf(*t);
    }
  if (tracker_) tracker_->Update(player_, target_, key);
}

// Adds the rest of the current segment to the full length of those after it. On a straight route
// with points at 0, 10 and 30 m and progress at 4 m, that is 6 + 20 = 26.
float Minimap::remaining() const {
  if (!tracker_ || tracker_->status() != RouteStatus::Found || !tracker_->hasTarget()) return 0.f;
  const RoadRoute& r = tracker_->route();
  const RouteProgress& p = tracker_->progress();
  float left = glm::length(r.points[p.segment + 1] - p.point);
  for (std::size_t i = p.segment + 1; i + 1 < r.points.size(); ++i)
    left += glm::length(r.points[i + 1] - r.points[i]);
  return left;
}

void Minimap::Inspect(Inspection& out) const {
  out.Add("wanted", wanted_);
  out.Add("drawn", drawn_);
  const SceneObject* f = followed_.get();
  out.Add("following", f ? f->Path() : std::string());
  out.Add("player", player_);
  // The second component of `forward_` is the world's z, so it goes back there.
  out.Add("heading", static_cast<double>(Heading(Vec3(forward_.x, 0.f, forward_.y))));
  const CurrentTarget* g = guidance.get();
  const SceneObject* t = g ? g->currentTarget() : nullptr;
  out.Add("target", t ? t->Path() : std::string());
  const bool routed = tracker_ && tracker_->hasTarget() && tracker_->status() == RouteStatus::Found;
  out.Add("route",
          std::string(!tracker_ || !tracker_->hasTarget() ? "none"
                                                          : RouteStatusName(tracker_->status())));
  out.Add("routeComputations", int64_t{tracker_ ? tracker_->computations() : 0});
  // The lines below index the route's points, which are read only for a found route with a target.
  if (!routed) return;
  const RoadRoute& r = tracker_->route();
  out.Add("routePoints", static_cast<int64_t>(r.points.size()));
  out.Add("routeLength", static_cast<double>(r.length));
  out.Add("routeRemaining", static_cast<double>(remaining()));
  out.Add("routeNext", r.points[tracker_->progress().segment + 1]);
  out.Add("routeEnd", r.points.back());
  out.Add("offRoute", static_cast<double>(tracker_->progress().offRoad));
}

}  // namespace pc
