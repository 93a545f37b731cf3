/*
 * Picks one target per frame and shows it through the marker, the arrows and the fire banner.
 * OnStart and OnFrame both run Choose, which tries the candidate lists in order and leaves through
 * a single Apply call on every path, so what is shown follows one decision. The suspect and fire
 * lists are copied in turn into the shared scratch_ and searched by distance, while gates and
 * finishes go by list order. Apply compares the decision with kind_ and current_ to write targets
 * and looks only on a change, but sets visibility on every call.
 */
#include "game/gameplay/missions/GuidanceTarget.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/UiImage.hpp"
#include "game/gameplay/missions/MissionWaypoint.hpp"
#include "game/gameplay/missions/TargetArrow.hpp"

namespace pc {
namespace {

// An object queued for destruction already counts as gone, so guidance leaves it without waiting
// for its removal. Null is accepted, which lets callers pass the result of a handle directly.
bool Live(const SceneObject* o) {
  return o && !o->destroyQueued() && o->activeInHierarchy();
}

// Runs every frame, so it calls SetActive only on a real change. It compares the object's own
// flag: under a hidden parent activeInHierarchy would stay false and the call would repeat each
// frame.
void Show(SceneObject* o, bool on) {
  if (o && o->activeSelf() != on) o->SetActive(on);
}

}  // namespace

const char* GuidanceKindName(GuidanceKind kind) {
  switch (kind) {
    case GuidanceKind::Suspect: return "suspect";
    case GuidanceKind::Fire: return "fire";
    case GuidanceKind::Gate: return "gate";
    case GuidanceKind::Finish: return "finish";
    case GuidanceKind::None: break;
  }
  return "none";
}

std::array<GuidanceLook, kGuidanceKinds> GuidanceTarget::DefaultLooks() {
  // None is not assigned below and keeps GuidanceLook's defaults; currentTargetColor returns that
  // colour while there is no target.
  std::array<GuidanceLook, kGuidanceKinds> looks{};
  // The suspect's own red marker floats 2.5 m (on foot) or a roof and more (vehicles) over
  // its origin: point just above it. A fire's spot is on the ground and burns to about
  // 3 m; a gate is 6 m tall; a finish volume's origin is 1.5 m up; a parking bay lies flat.
  looks[static_cast<std::size_t>(GuidanceKind::Suspect)] = {{0.f, 0.9f, 0.f},
                                                            {1.f, 0.22f, 0.16f, 1.f}};
  looks[static_cast<std::size_t>(GuidanceKind::Fire)] = {{0.f, 4.f, 0.f}, {1.f, 0.52f, 0.1f, 1.f}};
  looks[static_cast<std::size_t>(GuidanceKind::Gate)] = {{0.f, 6.5f, 0.f}, {0.3f, 0.72f, 1.f, 1.f}};
  // With the origin 1.5 m up, the marker points 4.5 m above the ground.
  looks[static_cast<std::size_t>(GuidanceKind::Finish)] = {{0.f, 3.f, 0.f},
                                                           {1.f, 0.84f, 0.25f, 1.f}};
  return looks;
}

GuidanceTarget::GuidanceTarget() {
  UseSteps(kFrameStep);
}

void GuidanceTarget::AddSuspect(SceneObject& suspectMarker) {
  suspects.emplace_back(&suspectMarker);
}

void GuidanceTarget::OnStart() {
  // Tags are searched only here, so a spot created later must be added to `fire` by hand. Found
  // spots join those already wired.
  for (const std::string& tag : fireTags)
    for (SceneObject* spot : engine().FindAllWithTag(tag)) fire.emplace_back(spot);
  Choose();
}

void GuidanceTarget::OnFrame() {
  Choose();
}

// Shares the marker's measuring point, so the nearest candidate is also the one with the smallest
// distance on the label.
Vec3 GuidanceTarget::From() const {
  if (const MissionWaypoint* m = marker.get()) return m->MeasuredFrom();
  return object().position();
}

void GuidanceTarget::Choose() {
  for (const Ref<SceneObject>& s : endScreens)
    if (Live(s.get())) return Apply(GuidanceKind::None, nullptr);

  const Vec3 from = From();
  auto nearest = [&](const std::vector<SceneObject*>& list) {
    SceneObject* best = nullptr;
    float bestD = 0.f;
    for (SceneObject* o : list) {
      if (!Live(o)) continue;
      const Vec3 d = o->position() - from;
      // Squared distance gives the same order without a root: a spot 3 m across and 4 m along
      // scores 25 and beats one 6 m away at 36. On a tie the earlier entry stays.
      const float dd = glm::dot(d, d);
      if (!best || dd < bestD) best = o, bestD = dd;
    }
    return best;
  };

  // Only dead handles are dropped. A hidden marker stays listed and counts again if it is
  // reactivated.
  std::erase_if(suspects, [](const Ref<SceneObject>& s) { return !s.alive(); });
  scratch_.clear();
  for (const Ref<SceneObject>& s : suspects) scratch_.push_back(s.get());
  // The callback appends to what is already in scratch_, so it must run after the clear and the
  // copy. The raw pointers are used only within this call.
  if (moreSuspects) moreSuspects(scratch_);
  if (SceneObject* s = nearest(scratch_)) return Apply(GuidanceKind::Suspect, s);

  scratch_.clear();
  for (const Ref<SceneObject>& f : fire) scratch_.push_back(f.get());
  if (SceneObject* f = nearest(scratch_)) return Apply(GuidanceKind::Fire, f);

  for (const Ref<SceneObject>& g : gates)
    if (Live(g.get())) return Apply(GuidanceKind::Gate, g.get());
  for (const Ref<SceneObject>& f : finishes)
    if (Live(f.get())) return Apply(GuidanceKind::Finish, f.get());
  Apply(GuidanceKind::None, nullptr);
}

void GuidanceTarget::Apply(GuidanceKind kind, SceneObject* target) {
  // applied_ makes the first call count as a change even for None with no target, which equals the
  // initial values; without it the marker would not get its first look.
  const bool changed = !applied_ || kind != kind_ || target != current_.get();
  kind_ = kind;
  current_ = target;
  applied_ = true;
  MissionWaypoint* m = marker.get();
  UiImage* img = m ? m->img.get() : nullptr;
  TargetArrow* a = arrow.get();
  if (changed) {
    const GuidanceLook& look = looks[static_cast<std::size_t>(kind)];
    if (m) {
      m->target = target;
      m->offset = look.offset;
    }
    if (img) img->SetColor(look.color);
    if (a) a->target = target;
  }
  // Shown or hidden every frame: another component (the fire mission's way back) may show
  // the arrow by itself.
  const bool any = target != nullptr;
  if (img) Show(&img->object(), any);
  bool ridden = false;
  for (const RiddenArrow& r : riddenArrows) {
    TargetArrow* other = r.arrow.get();
    if (!other) continue;
    // Checked for each arrow instead of relying on `changed`, so an entry added while the target
    // stays the same still receives it.
    if (other->target.get() != target) other->target = target;
    const SceneObject* aboard = r.aboard.get();
    // The first ridden entry wins and later ones are hidden. An entry whose arrow is gone was
    // skipped above, so it does not hide the main arrow either.
    const bool on = !ridden && aboard && aboard->activeInHierarchy();
    ridden = ridden || on;
    Show(&other->object(), any && on);
  }
  if (a) Show(&a->object(), any && !ridden);
  Show(fireBanner.get(), kind == GuidanceKind::Fire);
}

void GuidanceTarget::Inspect(Inspection& out) const {
  out.Add("kind", std::string(GuidanceKindName(kind_)));
  const SceneObject* t = current_.get();
  out.Add("target", t ? t->Path() : std::string());
  int64_t burning = 0;
  for (const Ref<SceneObject>& f : fire) burning += Live(f.get()) ? 1 : 0;
  out.Add("fireSpots", burning);
  int64_t wanted = 0;
  // Counts only the component's own list. Suspects supplied by moreSuspects are left out, so this
  // can be 0 while the kind is "suspect".
  for (const Ref<SceneObject>& s : suspects) wanted += Live(s.get()) ? 1 : 0;
  out.Add("suspects", wanted);
}

}  // namespace pc
