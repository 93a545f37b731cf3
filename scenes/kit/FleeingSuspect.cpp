#include "scenes/kit/FleeingSuspect.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/nav/NavAgent.hpp"
#include "engine/nav/NavMesh.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/ui/Text.hpp"
#include "game/dispatch/vehicles/AICarController.hpp"
#include "game/dispatch/vehicles/CriminalCarAI.hpp"
#include "scenes/kit/Suspects.hpp"

namespace pc::kit {
namespace {

constexpr float kAcceleration = 10.f;    // m/s²: off the mark from standing in under 1.5 s
constexpr float kMarkerOverRoof = 1.6f;  // m, as over the route drivers' roofs

// The agent type for cars when the mesh is built for one; else the first (a person's
// clearance: the car may graze walls), said in the log so that a missing setting shows.
int CarAgentType(Engine& engine) {
  NavMesh* nav = engine.service<NavMesh>();
  if (!nav) return 0;
  const int car = nav->AgentTypeIndex(kCarAgentType);
  if (car >= 0) return car;
  log::Warningf(
      "the navigation mesh has no '{}' agent type: the fleeing suspect vehicle uses "
      "'{}'",
      kCarAgentType, nav->settings().agentTypes.front().name);
  return 0;
}

}  // namespace

Quat FleeingVehicleRotation(float yawDeg) {
  return Euler(CriminalCarAI::kPitch, yawDeg, 0.f);
}

ObjectTemplate FleeingSuspectVehicle(std::string name, const SuspectVehicleLook& look,
                                     Text* rewardLabel) {
  return ObjectTemplate{
      std::move(name), [look, label = Ref<Text>(rewardLabel)](SceneObject& root) {
        Scene& s = *root.scene();
        // The agent owns the position; the body follows it and shoves the patrol car
        // aside when it is rammed, without being pushed itself.
        NavAgent& agent = root.Add<NavAgent>(CarAgentType(root.engine()));
        agent.acceleration = kAcceleration;
        agent.speed = look.cruiseSpeed;
        Rigidbody& rb = root.Add<Rigidbody>(look.size.z > 6.f ? 4000.f : 1300.f);
        rb.SetKinematic(true);
        CriminalCarAI& driver = root.Add<CriminalCarAI>();
        driver.detectionRange = look.detectionRange;
        driver.escapeSpeed = look.speed;
        driver.normalSpeed = look.cruiseSpeed;
        AICarController& ai = root.Add<AICarController>();  // no route: health and arrest
        ai.anaObje = &root;

        // The root's own up is the heading's backward and its forward the sky (pitch -90);
        // the children turn that back.
        const Quat upright = AngleAxis(-CriminalCarAI::kPitch, Right());
        SceneObject& frame = s.CreateObject("Upright", &root);
        frame.SetLocalRotation(upright);
        SceneObject& chassis = s.CreateObject("Chassis", &frame);
        chassis.SetLocalPosition({0.f, RideHeight(look), 0.f});
        DressSuspectVehicle(chassis, look, ai, label.get());

        SceneObject& marker = s.CreateObject("Marker", &root);
        marker.SetLocalRotation(upright);
        marker.SetLocalPosition(upright *
                                Vec3(0.f, RideHeight(look) + look.size.y + kMarkerOverRoof, 0.f));
        SuspectMarker(s, marker, 0.f);
        ai.Target = &marker;
      }};
}

}  // namespace pc::kit
