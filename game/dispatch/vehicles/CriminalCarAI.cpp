#include "game/dispatch/vehicles/CriminalCarAI.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/nav/NavAgent.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "game/core/Tags.hpp"
#include "game/dispatch/vehicles/VehicleRay.hpp"

namespace pc {

namespace {
constexpr float kTiny = 0.00001f;      // below this a direction has no meaning
constexpr float kMinTurnSpeed = 0.1f;  // m/s of desired velocity that gives a heading

Vec3 NormalizedOrZero(const Vec3& v) {
  const float len = glm::length(v);
  return len > kTiny ? v / len : Vec3(0.f);
}
}  // namespace

CriminalCarAI::CriminalCarAI() {
  UseSteps(kFrameStep | kFixedStep);
}

void CriminalCarAI::OnStart() {
  physics_ = engine().service<PhysicsWorld>();
  agent = object().Get<NavAgent>();
  if (NavAgent* a = agent.get()) {
    a->updateRotation = false;
    a->speed = normalSpeed;
  }
  // Looked up here, once per copy, by tag: a scene may have no car of a given name (or the
  // officer may ride the motorbike), and a missing one is no police car, not a crash.
  tagged_.clear();
  if (!policeCar)
    for (SceneObject* o : engine().FindAllWithTag(tags::kPlayer)) tagged_.emplace_back(o);
}

SceneObject* CriminalCarAI::Watched() const {
  if (SceneObject* p = policeCar.get()) return p;
  SceneObject* best = nullptr;
  float bestD = 0.f;
  const Vec3 at = object().position();
  for (const Ref<SceneObject>& r : tagged_) {
    SceneObject* o = r.get();
    if (!o || !o->activeInHierarchy()) continue;
    const float d = glm::distance(o->position(), at);
    if (!best || d < bestD) best = o, bestD = d;
  }
  return best;
}

void CriminalCarAI::OnFrame() {
  SceneObject* police = Watched();
  watched_ = police;
  NavAgent* a = agent.get();
  if (!police) {
    // None to watch, or the one watched is gone: as far off as can be, so the vehicle
    // cruises on its path (none at the start: it stands).
    fleeing_ = false;
    if (a) a->speed = normalSpeed;
    return;
  }
  const Vec3 position = object().position();
  const Vec3 away = position - police->position();
  if (!(glm::length(away) < detectionRange)) {
    fleeing_ = false;
    if (a) a->speed = normalSpeed;
    return;
  }
  fleeing_ = true;
  Vec3 target = position + NormalizedOrZero(away) * kFleeDistance;
  AvoidObstacles(target);
  // No agent, or one off the mesh or switched off (an arrested vehicle): nothing to drive.
  if (!a || !a->isOnNavMesh()) return;
  a->speed = escapeSpeed;
  a->SetDestination(target);
}

void CriminalCarAI::AvoidObstacles(Vec3& target) {
  const SceneObject& self = object();
  RaycastHit hit;
  if (!RaycastIgnoringSelf(physics_, self, self.position(), HeadingOf(self.rotation()),
                           obstacleAvoidanceRange, hit))
    return;
  // up x n = (n.z, 0, -n.x): along the obstacle's surface, to the same side every time.
  target += NormalizedOrZero(glm::cross(Up(), hit.normal)) * kSidestep;
}

void CriminalCarAI::OnFixedStep() {
  NavAgent* a = agent.get();
  if (!a || !a->hasPath()) return;
  const Vec3 v = a->desiredVelocity();
  // Below a creep the direction is noise: standing (a zero velocity, which would turn the
  // vehicle to face +Z) or the crowd's centimetre corrections around the destination
  // (which point backwards and would spin it round). The last heading is kept then.
  const float yaw = v.x * v.x + v.z * v.z > kMinTurnSpeed * kMinTurnSpeed
                        ? Yaw(Vec3(v.x, 0.f, v.z))
                        : EulerAngles(object().rotation()).y;
  object().SetRotation(Euler(kPitch, yaw, 0.f));
}

void CriminalCarAI::Inspect(Inspection& out) const {
  out.Add("fleeing", fleeing_);
  out.Add("detectionRange", static_cast<double>(detectionRange));
  out.Add("escapeSpeed", static_cast<double>(escapeSpeed));
  out.Add("normalSpeed", static_cast<double>(normalSpeed));
  if (const NavAgent* a = agent.get()) out.Add("speed", static_cast<double>(a->speed));
  out.Add("policeCar", watched_ ? watched_->Path() : std::string());
}

}  // namespace pc
