#pragma once
// The look of the suspects: a visible body on a ragdoll's bones, the bobbing red marker over
// a suspect, the arrest notice (clips "tutuklandi" and "tutuklandiTers"), the arrest sound,
// and the whole fleeing-suspect template on foot built from them.
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Types.hpp"
#include "game/core/SuspectLooks.hpp"

namespace pc {

class Animation;
class AudioSource;
class SceneObject;
class Slider;
class Text;

// Bobs and spins a marker above what it marks.
class MarkerBob final : public Component {
 public:
  PC_COMPONENT(MarkerBob)
  MarkerBob() { UseSteps(kFrameStep); }
  float height = 0.4f;  // metres up and down
  float speed = 2.f;    // radians of the bob per second

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  Vec3 base_{0.f};
  float t_ = 0.f;
};

// Scales a bar's fill along its local x by a slider's share of its range (a suspect
// vehicle's health bar over its roof).
class HealthBarView final : public Component {
 public:
  PC_COMPONENT(HealthBarView)
  HealthBarView() { UseSteps(kLateFrameStep); }
  Ref<Slider> slider;
  Ref<SceneObject> fill;  // a unit-wide bar anchored at its left end by its parent
  float width = 2.f;      // metres at full health

 protected:
  void OnLateFrame() override;
};

namespace kit {

// A suspect vehicle's look (data/suspects/suspects.json).
using VehicleLook = SuspectVehicleLook;

// How high a suspect vehicle's origin stands over the road: its wheels' underside, and its
// collider's, are this far below it. A route for the vehicle runs at this height over the
// lanes; it drives at the height of its waypoints.
float RideHeight(const VehicleLook& look);

// A suspect car or truck driving the loop `route` (waypoints at its RideHeight):
// a body with its collider, a painted body and cabin, four wheels, the marker over the roof,
// the health bar, the arrest notice and sound, and its reward counted up on `rewardLabel`.
ObjectTemplate SuspectVehicle(std::string name, const VehicleLook& look, std::vector<Ref<SceneObject>> route,
                              Text* rewardLabel);

// A capsule of each capsule bone's size on that bone, so that the body falls as it looks.
void DressRagdoll(SceneObject& root, const SuspectLook& look);
// The red marker `height` metres over `parent`'s origin.
SceneObject& SuspectMarker(Scene& s, SceneObject& parent, float height);
// The sign over an arrested suspect: pops up ("tutuklandi") and folds away ("tutuklandiTers").
Animation& ArrestNotice(Scene& s, SceneObject& parent, float height);
// The arrest sound, played by the arrest, not on its own.
AudioSource& ArrestSound(SceneObject& o);
// A fleeing suspect on foot that runs the waypoints under `route` (none: it stands) and counts
// its reward up on `rewardLabel`.
ObjectTemplate SuspectOnFoot(std::string name, const SuspectLook& look, SceneObject* route, Text* rewardLabel);

}  // namespace kit
}  // namespace pc
