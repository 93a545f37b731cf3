#pragma once
// Chooses what the guidance points at: the screen marker (MissionWaypoint) and the arrow
// over the car (TargetArrow). Each frame it picks the target by a fixed order of kinds, the
// first kind with a live candidate winning:
//
//   1. Suspect: the nearest suspect still to be caught (a call's copy in free drive, the
//      level's suspects in the level set);
//   2. Fire: the nearest burning spot of a fire mission (the fire banner shows meanwhile);
//   3. Gate: the next gate of a checkpoint run, the first of `gates` in run order that shows;
//   4. Finish: the first of `finishes` that shows (a mission's finish volume once it is
//      open, the free parking bay, a patrol point).
//
// A candidate is live while its object exists and is active in the hierarchy: a suspect's
// marker hides or goes when its arrest starts, a spot's root goes when it is out, a passed
// gate's marker hides. Once any of `endScreens` shows (finish, time over, failure, the run's
// end) there is nothing left to find. With no target the marker and the arrow are hidden.
//
// Candidates are wired by the scene builder as handles, or found by tag when the component
// starts (`fireTags`: the fire is copied by the scene manager at creation). Nearest is
// measured from where the marker measures its distance (the patrol car, or the motorbike
// while it is ridden). Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Types.hpp"
#include "game/gameplay/contracts/CurrentTarget.hpp"

namespace pc {

class MissionWaypoint;
class TargetArrow;

enum class GuidanceKind : uint8_t { None, Suspect, Fire, Gate, Finish };
inline constexpr std::size_t kGuidanceKinds = 5;
const char* GuidanceKindName(GuidanceKind kind);

// How the marker shows one kind of target.
struct GuidanceLook {
  Vec3 offset{0.f, 3.f, 0.f};  // metres over the target's origin the marker points at
  Color color{1.f, 0.84f, 0.25f, 1.f};
};

class GuidanceTarget final : public Component, public CurrentTarget {
 public:
  PC_COMPONENT(GuidanceTarget)
  GuidanceTarget();

  // --- Set by the scene -----------------------------------------------------------------
  Ref<MissionWaypoint> marker;  // its image's object shows while there is a target
  Ref<TargetArrow> arrow;       // its object shows while there is a target
  // Arrows over the other vehicles the officer may ride (the motorbike): while `aboard` is
  // active (someone rides it), its arrow shows in place of `arrow`.
  struct RiddenArrow {
    Ref<SceneObject> aboard;
    Ref<TargetArrow> arrow;
  };
  std::vector<RiddenArrow> riddenArrows;
  Ref<SceneObject> fireBanner;  // shown while a fire is the target

  std::vector<Ref<SceneObject>> suspects;  // suspects' markers; AddSuspect appends
  // Asked once per frame for suspects whose owner keeps its own list (the level set's
  // levels): appends the markers of the suspects it has now.
  std::function<void(std::vector<SceneObject*>& out)> moreSuspects;
  std::vector<std::string> fireTags;    // the spots' roots, found when the component starts
  std::vector<Ref<SceneObject>> fire;   // burning spots (filled from fireTags too)
  std::vector<Ref<SceneObject>> gates;  // a checkpoint run's gate markers, in run order
  std::vector<Ref<SceneObject>> finishes;
  std::vector<Ref<SceneObject>> endScreens;
  std::array<GuidanceLook, kGuidanceKinds> looks = DefaultLooks();

  // A suspect to find from now on, by the marker over it (the object the marker points
  // at); forgotten once it dies or hides.
  void AddSuspect(SceneObject& suspectMarker);

  GuidanceKind kind() const { return kind_; }
  SceneObject* current() const { return current_.get(); }
  SceneObject* currentTarget() const override { return current_.get(); }
  Color currentTargetColor() const override { return looks[static_cast<std::size_t>(kind_)].color; }

  static std::array<GuidanceLook, kGuidanceKinds> DefaultLooks();
  void Inspect(Inspection& out) const override;

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  void Choose();
  void Apply(GuidanceKind kind, SceneObject* target);
  Vec3 From() const;

  GuidanceKind kind_ = GuidanceKind::None;
  Ref<SceneObject> current_;
  bool applied_ = false;  // the shown state was set at least once
  std::vector<SceneObject*> scratch_;
};

}  // namespace pc
