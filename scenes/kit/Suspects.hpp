#pragma once
// The look of the suspects: a visible body on a ragdoll's bones, the bobbing red marker over
// a suspect, the arrest notice (clips "tutuklandi" and "tutuklandiTers"), the arrest sound,
// and the whole fleeing-suspect template on foot built from them. The marker bobs with a
// MarkerBob, a vehicle's health bar follows its slider with a HealthBarView.
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Types.hpp"
#include "game/core/SuspectLooks.hpp"
#include "game/dispatch/calls/MarkerBob.hpp"
#include "game/dispatch/vehicles/HealthBarView.hpp"

namespace pc {

class AICarController;
class Animation;
class AudioSource;
class SceneObject;
class Slider;
class Text;

namespace kit {

// A suspect vehicle's look (data/suspects/suspects.json).
using VehicleLook = SuspectVehicleLook;

// How high a suspect vehicle's origin stands over the road: its wheels' underside, and its
// collider's, are this far below it. A route for the vehicle runs at this height over the
// lanes; it drives at the height of its waypoints.
float RideHeight(const VehicleLook& look);

// The parts of a suspect vehicle on `frame`, an upright frame whose origin is the vehicle's
// centre (RideHeight over the road): its collider (the body it belongs to is the caller's),
// the painted body and cabin, four wheels, the health bar, the arrest notice and sound, and
// the reward counted up on `rewardLabel`; each wired into `ai`. The marker is the caller's.
void DressSuspectVehicle(SceneObject& frame, const VehicleLook& look, AICarController& ai,
                         Text* rewardLabel);

// A suspect car or truck driving the loop `route` (waypoints at its RideHeight):
// a body with its collider, a painted body and cabin, four wheels, the marker over the roof,
// the health bar, the arrest notice and sound, and its reward counted up on `rewardLabel`.
ObjectTemplate SuspectVehicle(std::string name, const VehicleLook& look,
                              std::vector<Ref<SceneObject>> route, Text* rewardLabel);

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
ObjectTemplate SuspectOnFoot(std::string name, const SuspectLook& look, SceneObject* route,
                             Text* rewardLabel);

}  // namespace kit
}  // namespace pc
