/*
 * Forwards an agent's requests and queries to the NavMesh, which does the path finding and the
 * moving. Everything hangs on nav_, which these methods only read: while it is null, requests are
 * refused and queries give a fixed answer such as false, zero or Invalid.
 */
#include "engine/nav/NavAgent.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"

namespace pc {

NavAgent::~NavAgent() {
  // For an agent destroyed while still registered, so that the mesh is not left with a dead one.
  if (nav_) nav_->Unregister(*this);
}

void NavAgent::OnEnable() {
  NavMesh* nav = engine().service<NavMesh>();
  if (!nav) {
    log::Warningf("NavAgent on '{}' has no navigation mesh service; it will not move",
                  object().Path());
    return;
  }
  nav->Register(*this);
}

void NavAgent::OnDisable() {
  if (nav_) nav_->Unregister(*this);
}

bool NavAgent::SetDestination(const Vec3& target) {
  if (!nav_) {
    log::Warningf("SetDestination on '{}': the agent is not enabled on a navigation mesh",
                  object().Path());
    return false;
  }
  return nav_->RequestDestination(*this, target);
}

void NavAgent::ResetPath() {
  if (nav_) nav_->ResetAgentPath(*this);
  // Cleared here too, so the destination is forgotten even without a mesh.
  hasDestination_ = false;
}

bool NavAgent::Warp(const Vec3& p) {
  return nav_ && nav_->WarpAgent(*this, p);
}

bool NavAgent::pathPending() const {
  return nav_ && nav_->AgentPathPending(*this);
}
bool NavAgent::hasPath() const {
  return nav_ && nav_->AgentHasPath(*this);
}
NavPathStatus NavAgent::pathStatus() const {
  return nav_ ? nav_->AgentPathStatus(*this) : NavPathStatus::Invalid;
}
float NavAgent::remainingDistance() const {
  // Tested first: without a destination the answer is 0 even off the mesh, while infinity stands
  // for a destination that cannot be measured.
  if (!hasDestination_) return 0.f;
  return nav_ ? nav_->AgentRemainingDistance(*this) : kInfinity;
}
Vec3 NavAgent::velocity() const {
  return nav_ ? nav_->AgentVelocity(*this) : Vec3(0.f);
}
Vec3 NavAgent::desiredVelocity() const {
  return nav_ ? nav_->AgentDesiredVelocity(*this) : Vec3(0.f);
}

void NavAgent::Inspect(Inspection& out) const {
  out.Add("destination", destination_);
  out.Add("hasDestination", hasDestination_);
  out.Add("remainingDistance", static_cast<double>(remainingDistance()));
  out.Add("hasPath", hasPath());
  out.Add("pathPending", pathPending());
  out.Add("isOnNavMesh", isOnNavMesh());
  out.Add("velocity", velocity());
  out.Add("isStopped", isStopped);
}

}  // namespace pc
