/*
 * Moves a suspect along a route of waypoints until a hit hands the body over to physics. OnStart
 * collects the bodies and the route, sets the first destination and starts two short sequences,
 * one for the bones and one for the agent; OnFrame then steers from waypoint to waypoint.
 * EnableRagdoll ends this through a sequence that sets isRagdoll_ a frame later. OnFrame and both
 * start-up sequences test that flag, so none of them takes the body back after a hit.
 */
#include "game/dispatch/onfoot/KarakterHareket.hpp"

#include <string>
#include <utility>

#include "engine/anim/Animator.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/nav/NavAgent.hpp"
#include "engine/nav/NavMesh.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace pc {
namespace {

// Every active node below `o` in hierarchy order (depth first), `o` itself left out.
void CollectActiveDescendants(const SceneObject& o, std::vector<Ref<SceneObject>>& out) {
  for (const auto& child : o.children()) {
    // Skips the whole subtree, so active nodes below an inactive one are left out too.
    if (!child->activeSelf()) continue;
    out.emplace_back(child.get());
    CollectActiveDescendants(*child, out);
  }
}

// Erases the first match and keeps the order of the rest, on which the tie-break in
// FindClosestWaypoint depends.
void Remove(std::vector<Ref<SceneObject>>& list, const Ref<SceneObject>& item) {
  for (auto it = list.begin(); it != list.end(); ++it)
    if (*it == item) {
      list.erase(it);
      return;
    }
}

}  // namespace

KarakterHareket::KarakterHareket() {
  UseSteps(kFrameStep);
}

void KarakterHareket::OnCreate() {
  // Has to be a direct child of the suspect: Soygun::Kabulet destroys the parent of each object
  // carrying this tag.
  SceneObject& mark = engine().CreateObject("OnTheRun", &object());
  mark.SetTag(kOnTheRunTag);
  onTheRun_ = &mark;
}

void KarakterHareket::OnStart() {
  SceneObject& self = object();
  animator_ = self.Get<Animator>();
  agent_ = self.Get<NavAgent>();
  if (NavAgent* agent = agent_.get()) {
    agent->speed = engine().random().Range(kMinSpeed, kMaxSpeed);
    agent->angularSpeed = kAngularSpeed;
    agent->acceleration = kAcceleration;
    agent->stoppingDistance = kStoppingDistance;
  }

  for (Rigidbody* rb : self.GetAllInChildren<Rigidbody>()) ragdollRigidbodies_.emplace_back(rb);
  SetRagdollState(false);

  FindWaypoints();
  if (!waypoints_.empty()) {
    // From here on each waypoint is in exactly one of the two lists, and the current one counts as
    // visited. With A, B, C and a start at A, visited is {A} and available is {B, C}.
    availableWaypoints_ = waypoints_;
    currentWaypoint_ = engine().random().Choice(waypoints_);
    PlaceAtStartWaypoint();
    visitedWaypoints_.push_back(currentWaypoint_);
    Remove(availableWaypoints_, currentWaypoint_);
    if (!availableWaypoints_.empty()) MoveToNextWaypoint();
  }

  // Both sequences rely on the steps above: the warm-up on the filled body list, the agent restart
  // on the chosen waypoint.
  StartSequence(WarmupRagdoll());
  StartSequence(AgentFixUp());
}

void KarakterHareket::FindWaypoints() {
  SceneObject* container = waypointsContainer.get();
  if (!container) return;
  waypoints_.clear();
  // An inactive container gives an empty route, and the suspect then stays where the scene put it.
  if (container->activeInHierarchy()) CollectActiveDescendants(*container, waypoints_);
}

void KarakterHareket::PlaceAtStartWaypoint() {
  const Vec3 wanted = currentWaypoint_->position();
  NavMesh* nav = engine().service<NavMesh>();
  Vec3 onMesh;
  // On failure the suspect keeps its position, but the route still starts from there.
  if (!nav || !nav->SamplePosition(wanted, kWaypointSearch, onMesh)) {
    log::Warning("Waypoint NavMesh üzerinde değil!");
    return;
  }
  // While the agent is in the crowd it owns the position: move it with the agent.
  NavAgent* agent = LiveAgent();
  if (!agent || !agent->Warp(onMesh)) object().SetPosition(onMesh);
}

// Null while the agent is missing or switched off, as during the frame AgentFixUp waits; callers
// then skip steering.
NavAgent* KarakterHareket::LiveAgent() const {
  NavAgent* agent = agent_.get();
  return agent && agent->isActiveAndEnabled() ? agent : nullptr;
}

void KarakterHareket::MoveToNextWaypoint() {
  // Starts a new pass by moving the visited waypoints back in the order they were reached.
  if (availableWaypoints_.empty()) {
    availableWaypoints_ = visitedWaypoints_;
    visitedWaypoints_.clear();
  }
  SceneObject* next = FindClosestWaypoint();
  if (!next) return;
  currentWaypoint_ = next;
  Remove(availableWaypoints_, currentWaypoint_);
  visitedWaypoints_.push_back(currentWaypoint_);
  if (NavAgent* agent = LiveAgent()) agent->SetDestination(next->position());
}

SceneObject* KarakterHareket::FindClosestWaypoint() const {
  const Vec3 here = object().position();
  SceneObject* best = nullptr;
  float bestDistance = kInfinity;
  for (const Ref<SceneObject>& w : availableWaypoints_) {
    SceneObject* o = w.get();
    if (!o) continue;  // destroyed since the route was read
    const float d = glm::length(o->position() - here);
    if (d < bestDistance) {  // strict: the earlier one wins a tie
      bestDistance = d;
      best = o;
    }
  }
  return best;
}

void KarakterHareket::OnFrame() {
  if (isRagdoll_) return;
  NavAgent* agent = LiveAgent();
  if (!agent || !agent->isOnNavMesh()) return;

  // Arrival counts only when no path is pending, so a distance read before the new path is ready
  // cannot tick off a waypoint.
  if (!agent->pathPending() && agent->remainingDistance() < kArrivedDistance) MoveToNextWaypoint();

  const Vec3 v = agent->velocity();
  const bool running = glm::length(v) > kRunningSpeed;
  if (Animator* a = animator_.get()) a->SetBool("IsRunning", running);
  // The speed threshold also keeps a zero velocity away from normalize.
  if (running) {
    SceneObject& self = object();
    const Quat look = LookRotation(glm::normalize(v));
    // At 60 frames per second the factor is about 5 / 60 = 0.083, so each frame closes roughly 8%
    // of the remaining angle.
    self.SetRotation(Slerp(self.rotation(), look, engine().time().deltaTime * kTurnRate));
  }
}

void KarakterHareket::SetRagdollState(bool state) {
  for (const Ref<Rigidbody>& r : ragdollRigidbodies_)
    if (Rigidbody* rb = r.get()) rb->SetKinematic(!state);
}

// Measures to the origin of each bone's object, not to its collider surface.
Rigidbody* KarakterHareket::FindClosestRagdollBone(const Vec3& hitPoint) const {
  Rigidbody* best = nullptr;
  float bestDistance = kInfinity;
  for (const Ref<Rigidbody>& r : ragdollRigidbodies_) {
    Rigidbody* rb = r.get();
    if (!rb) continue;
    const float d = glm::length(rb->object().position() - hitPoint);
    if (d < bestDistance) {
      bestDistance = d;
      best = rb;
    }
  }
  return best;
}

Sequence KarakterHareket::AgentFixUp() {
  Ref<NavAgent> agent = agent_;
  if (!agent) co_return;
  agent->SetEnabled(false);
  co_await NextFrame();
  // A hit in the meantime has switched the agent off for good.
  if (!agent || isRagdoll_) co_return;
  agent->SetEnabled(true);
  // Sends the agent to its waypoint again after the restart, and covers a one-waypoint route, for
  // which OnStart sets no destination.
  if (agent->isOnNavMesh() && currentWaypoint_) agent->SetDestination(currentWaypoint_->position());
}

Sequence KarakterHareket::WarmupRagdoll() {
  // The bones fall for a moment; afterwards they go back to the pose the root holds them
  // in, as they would under an animation that owns the pose.
  std::vector<std::pair<Vec3, Quat>> rest;
  rest.reserve(ragdollRigidbodies_.size());
  for (const Ref<Rigidbody>& r : ragdollRigidbodies_) {
    const SceneObject* o = r ? &r->object() : nullptr;
    // A destroyed body gets a placeholder, so rest[i] keeps matching ragdollRigidbodies_[i] in the
    // loop below.
    rest.emplace_back(o ? o->localPosition() : Vec3(0.f), o ? o->localRotation() : QuatIdentity());
  }
  SetRagdollState(true);
  co_await WaitSeconds(kWarmupSeconds);
  if (isRagdoll_) co_return;  // hit during the warm-up: stays a ragdoll
  // Kinematic first, so that physics no longer moves the bones when their saved local pose is
  // written back.
  SetRagdollState(false);
  for (std::size_t i = 0; i < ragdollRigidbodies_.size(); ++i)
    if (Rigidbody* rb = ragdollRigidbodies_[i].get()) {
      rb->object().SetLocalPosition(rest[i].first);
      rb->object().SetLocalRotation(rest[i].second);
    }
}

void KarakterHareket::EnableRagdoll(Vec3 hitPoint, Vec3 impactForce) {
  if (isRagdoll_) return;
  // Caught: from now on the arrest runs to its end, and no new call may remove it.
  if (SceneObject* mark = onTheRun_.get()) mark->SetActive(false);
  StartSequence(EnableRagdollSmooth(hitPoint, impactForce));
}

Sequence KarakterHareket::EnableRagdollSmooth(Vec3 hitPoint, Vec3 impactForce) {
  co_await NextFrame();
  // Set before the agent is switched off; a second hit within the waiting frame still passes the
  // test in EnableRagdoll and starts another of these sequences.
  isRagdoll_ = true;
  if (Animator* a = animator_.get()) a->SetEnabled(false);
  if (NavAgent* agent = agent_.get()) agent->SetEnabled(false);

  for (const Ref<Rigidbody>& r : ragdollRigidbodies_)
    if (Rigidbody* rb = r.get()) {
      rb->SetKinematic(false);
      rb->SetUseGravity(true);
      rb->SetCollisionDetection(CollisionDetection::Continuous);
    }

  if (Rigidbody* bone = FindClosestRagdollBone(hitPoint)) {
    Vec3 f = impactForce;
    // Comparing squares avoids a root, and a zero impulse never reaches normalize. An impulse of
    // 20 is cut to 5 and applied as 0.75; one of 2 is applied as 0.3.
    if (glm::dot(f, f) > kMaxImpulse * kMaxImpulse) f = glm::normalize(f) * kMaxImpulse;
    bone->AddForce(f * kImpulseScale, ForceMode::Impulse);
  }

  // Several contacts in one frame can each get here, so begun() keeps the arrest to a single
  // start.
  if (!arrest_.begun()) AracVurdu();
}

void KarakterHareket::AracVurdu() {
  if (SceneObject* marker = target.get()) marker->SetActive(false);
  arrest_.Begin(*this, kArrest, {tutuklandi, tutuklanmaSes, kazanilanParaText, &object()});
}

void KarakterHareket::Inspect(Inspection& out) const {
  out.Add("isRagdoll", isRagdoll_);
  out.Add("birKere", arrest_.begun());
  const SceneObject* w = currentWaypoint_.get();
  out.Add("currentWaypoint", w ? w->name() : std::string());
  // The available and visited counts below add up to this one, before and after every move.
  out.Add("waypoints", static_cast<int64_t>(waypoints_.size()));
  out.Add("availableWaypoints", static_cast<int64_t>(availableWaypoints_.size()));
  out.Add("visitedWaypoints", static_cast<int64_t>(visitedWaypoints_.size()));
  out.Add("ragdollRigidbodies", static_cast<int64_t>(ragdollRigidbodies_.size()));
  out.Add("reward", static_cast<int64_t>(arrest_.reward()));
}

}  // namespace pc
