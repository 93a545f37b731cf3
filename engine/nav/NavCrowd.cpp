// NavMesh: the crowd side (agents in and out of the dtCrowd of their type, path state,
// the per-frame update).
#include <DetourCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/nav/NavAgent.hpp"
#include "engine/nav/NavLayer.hpp"
#include "engine/nav/NavMesh.hpp"

namespace pc {

namespace {

constexpr int kMaxStraightPath = 256;
constexpr float kTurnMinSpeed = 0.05f;  // m/s; slower than this the heading is kept
// Frames between two visibility shortcuts of an agent that steps every frame (Detour's
// ray cast along the corridor, a tenth of a crowd step): a shortcut found 67 ms later
// at a walk is 10 cm of path. A far agent takes one at each of its steps.
constexpr uint64_t kShortcutInterval = 4;

dtCrowdAgentParams ParamsFor(const NavAgent& a, const NavAgentType& type) {
  dtCrowdAgentParams p;
  std::memset(&p, 0, sizeof p);
  p.radius = type.radius;
  p.height = type.height;
  p.maxAcceleration = std::max(0.f, a.acceleration);
  p.maxSpeed = a.isStopped ? 0.f : std::max(0.f, a.speed);
  // Neighbours and walls within 8 radii (3.2 m for a person: what a walker covers in the
  // avoidance's 2.5 s look-ahead at a stroll); Detour's examples use 12, which costs a
  // third more per agent in a crowd. Path shortcuts within 30 radii, as they do.
  p.collisionQueryRange = type.radius * 8.f;
  p.pathOptimizationRange = type.radius * 30.f;
  p.separationWeight = 2.f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  if (a.avoidance != NavAvoidance::None) {
    p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = static_cast<unsigned char>(static_cast<int>(a.avoidance) - 1);
  }
  p.queryFilterType = 0;
  return p;
}

bool Waiting(unsigned char state) {
  return state == DT_CROWDAGENT_TARGET_REQUESTING ||
         state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Metres from the agent through its next corners; `reachesEnd` when they end the path.
float CornerDistance(const dtCrowdAgent& ag, bool& reachesEnd) {
  float d = 0.f;
  const float* prev = ag.npos;
  for (int i = 0; i < ag.ncorners; ++i) {
    d += dtVdist(prev, &ag.cornerVerts[3 * i]);
    prev = &ag.cornerVerts[3 * i];
  }
  reachesEnd = ag.ncorners > 0 && (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END);
  return d;
}

}  // namespace

void NavMesh::Register(NavAgent& a) {
  if (std::find(agents_.begin(), agents_.end(), &a) == agents_.end()) agents_.push_back(&a);
  a.nav_ = this;
  a.crowdIndex_ = -1;
  a.hasDestination_ = false;
  a.layer_ = a.agentType;
  if (a.layer_ < 0 || a.layer_ >= static_cast<int>(settings_.agentTypes.size())) {
    log::Errorf("NavAgent on '{}' asks for agent type {}, but there are {}; it uses type 0",
                a.object().Path(), a.agentType, settings_.agentTypes.size());
    a.layer_ = 0;
  }
  if (info_.built) {
    PlaceAgent(a);
  } else if (!EnsureBuilt()) {  // a build places every registered agent, this one included
    log::Warningf("NavAgent on '{}': there is no navigation mesh to walk on", a.object().Path());
  }
}

void NavMesh::Unregister(NavAgent& a) {
  RemoveFromCrowd(a);
  std::erase(agents_, &a);
  a.nav_ = nullptr;
  a.hasDestination_ = false;
}

void NavMesh::RemoveFromCrowd(NavAgent& a) {
  if (a.crowdIndex_ < 0) return;
  if (Layer* l = LayerFor(a.layer_)) l->crowd->removeAgent(a.crowdIndex_);
  a.crowdIndex_ = -1;
}

void NavMesh::PlaceAgent(NavAgent& a) {
  RemoveFromCrowd(a);
  Layer* l = LayerFor(a.layer_);
  const Vec3 at = a.object().position();
  Vec3 onMesh;
  if (!l || !nav::Nearest(*l->query, l->walk, at, settings_.placementDistance, onMesh)) {
    log::Warningf(
        "NavAgent on '{}' at ({:.2f}, {:.2f}, {:.2f}) is not on the navigation mesh "
        "(none within {} m)",
        a.object().Path(), at.x, at.y, at.z, settings_.placementDistance);
    return;
  }
  const dtCrowdAgentParams p = ParamsFor(a, l->type);
  const int idx = l->crowd->addAgent(nav::Ptr(onMesh), &p);
  if (idx < 0) {
    log::Warningf("NavAgent on '{}': the crowd of '{}' is full ({} agents)", a.object().Path(),
                  l->type.name, settings_.maxAgents);
    return;
  }
  a.crowdIndex_ = idx;
  a.object().SetPosition(onMesh);
  if (a.hasDestination_) {
    a.hasDestination_ = false;
    RequestDestination(a, a.destination_);
  }
}

bool NavMesh::RequestDestination(NavAgent& a, const Vec3& target) {
  Layer* l = LayerFor(a.layer_);
  if (!l || a.crowdIndex_ < 0) {
    log::Warningf("SetDestination on '{}': the agent is not on the navigation mesh",
                  a.object().Path());
    return false;
  }
  Vec3 onMesh;
  const dtPolyRef ref =
      nav::Nearest(*l->query, l->walk, target, settings_.placementDistance, onMesh);
  if (!ref) return false;
  if (!l->crowd->requestMoveTarget(a.crowdIndex_, ref, nav::Ptr(onMesh))) return false;
  a.destination_ = onMesh;
  a.hasDestination_ = true;
  return true;
}

bool NavMesh::WarpAgent(NavAgent& a, const Vec3& p) {
  if (!EnsureBuilt()) return false;
  Layer* l = LayerFor(a.layer_);
  Vec3 onMesh;
  if (!l || !nav::Nearest(*l->query, l->walk, p, settings_.placementDistance, onMesh)) return false;
  a.hasDestination_ = false;
  a.object().SetPosition(onMesh);
  PlaceAgent(a);
  return a.crowdIndex_ >= 0;
}

void NavMesh::ResetAgentPath(NavAgent& a) {
  a.hasDestination_ = false;
  if (Layer* l = LayerFor(a.layer_); l && a.crowdIndex_ >= 0)
    l->crowd->resetMoveTarget(a.crowdIndex_);
}

bool NavMesh::AgentPathPending(const NavAgent& a) const {
  const Layer* l = LayerFor(a.layer_);
  if (!l || a.crowdIndex_ < 0 || !a.hasDestination_) return false;
  return Waiting(l->crowd->getAgent(a.crowdIndex_)->targetState);
}

bool NavMesh::AgentHasPath(const NavAgent& a) const {
  const Layer* l = LayerFor(a.layer_);
  if (!l || a.crowdIndex_ < 0 || !a.hasDestination_) return false;
  const dtCrowdAgent* ag = l->crowd->getAgent(a.crowdIndex_);
  // While a path is re-planned the agent keeps following the old one.
  return ag->targetState == DT_CROWDAGENT_TARGET_VALID ||
         (ag->targetReplan && Waiting(ag->targetState));
}

NavPathStatus NavMesh::AgentPathStatus(const NavAgent& a) const {
  if (!AgentHasPath(a)) return NavPathStatus::Invalid;
  const dtCrowdAgent* ag = LayerFor(a.layer_)->crowd->getAgent(a.crowdIndex_);
  return ag->corridor.getLastPoly() == ag->targetRef ? NavPathStatus::Complete
                                                     : NavPathStatus::Partial;
}

float NavMesh::AgentRemainingDistance(const NavAgent& a) const {
  if (!a.hasDestination_) return 0.f;
  if (!AgentHasPath(a)) return kInfinity;
  const Layer* l = LayerFor(a.layer_);
  const dtCrowdAgent* ag = l->crowd->getAgent(a.crowdIndex_);
  const dtPathCorridor& c = ag->corridor;
  float pts[3 * kMaxStraightPath];
  int n = 0;
  l->query->findStraightPath(ag->npos, c.getTarget(), c.getPath(), c.getPathCount(), pts, nullptr,
                             nullptr, &n, kMaxStraightPath);
  float d = 0.f;
  const float* prev = ag->npos;
  for (int i = 0; i < n; ++i) {
    d += dtVdist(prev, &pts[3 * i]);
    prev = &pts[3 * i];
  }
  if (n == kMaxStraightPath) d += dtVdist(prev, c.getTarget());  // the rest, as the crow flies
  if (c.getLastPoly() != ag->targetRef) d += dtVdist(c.getTarget(), nav::Ptr(a.destination_));
  return d;
}

Vec3 NavMesh::AgentVelocity(const NavAgent& a) const {
  const Layer* l = LayerFor(a.layer_);
  if (!l || a.crowdIndex_ < 0) return Vec3(0.f);
  return nav::ToVec3(l->crowd->getAgent(a.crowdIndex_)->vel);
}

Vec3 NavMesh::AgentDesiredVelocity(const NavAgent& a) const {
  const Layer* l = LayerFor(a.layer_);
  if (!l || a.crowdIndex_ < 0) return Vec3(0.f);
  return nav::ToVec3(l->crowd->getAgent(a.crowdIndex_)->nvel);
}

// ---------------------------------------------------------------------------------------
// The frame

void NavMesh::SetFocus(std::vector<Ref<SceneObject>> points) {
  focus_ = std::move(points);
}

void NavMesh::Frame(Engine&, float dt) {
  steppedLastFrame_ = 0;
  if (agents_.empty() || !EnsureBuilt() || !(dt > 0.f)) return;

  // Which agents step this frame, and by how long.
  focusPoints_.clear();
  for (const Ref<SceneObject>& f : focus_)
    if (const SceneObject* o = f.get(); o && o->activeInHierarchy())
      focusPoints_.push_back(o->position());
  const int phases = focusPoints_.empty() ? 1 : std::max(1, settings_.farStepInterval);
  if (static_cast<int>(phaseTime_.size()) != phases) phaseTime_.assign(phases, 0.f);
  for (float& t : phaseTime_) t += dt;
  const int due = static_cast<int>(frames_++ % static_cast<uint64_t>(phases));
  const float farDt = phaseTime_[due];
  phaseTime_[due] = 0.f;
  const float nearSq = settings_.fullRateDistance * settings_.fullRateDistance;

  // Tuning in, with braking: near the end of a complete path the top speed is what lets
  // the agent stop `stoppingDistance` short of the destination at its acceleration.
  bool anyFar = false;
  for (NavAgent* a : agents_) {
    a->pass_ = 0;
    Layer* l = LayerFor(a->layer_);
    if (!l || a->crowdIndex_ < 0) continue;
    const dtCrowdAgent* ag = l->crowd->getAgent(a->crowdIndex_);
    // Path requests are served and fetched only while the agent steps (Detour forgets an
    // answer nobody fetches), so an agent waiting for a path steps every frame.
    bool full = phases == 1 || Waiting(ag->targetState) || ag->state != DT_CROWDAGENT_STATE_WALKING;
    if (!full) {
      const Vec3 at = nav::ToVec3(ag->npos);
      for (const Vec3& f : focusPoints_) {
        const Vec3 d = at - f;
        if (glm::dot(d, d) <= nearSq) {
          full = true;
          break;
        }
      }
    }
    if (full) {
      a->pass_ = 1;
      a->stepDt_ = dt;
    } else if (a->crowdIndex_ % phases == due) {
      a->pass_ = 2;
      a->stepDt_ = farDt;
      anyFar = true;
    } else {
      continue;
    }
    ++steppedLastFrame_;
    dtCrowdAgentParams p = ParamsFor(*a, l->type);
    if (a->pass_ == 1 && (frames_ + static_cast<uint64_t>(a->crowdIndex_)) % kShortcutInterval != 0)
      p.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OPTIMIZE_VIS);
    if (a->hasDestination_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
        ag->corridor.getLastPoly() == ag->targetRef) {
      bool reachesEnd = false;
      const float ahead = CornerDistance(*ag, reachesEnd) - std::max(0.f, a->stoppingDistance);
      if (reachesEnd)
        p.maxSpeed =
            std::min(p.maxSpeed, std::sqrt(2.f * p.maxAcceleration * std::max(0.f, ahead)));
    }
    l->crowd->updateAgentParameters(a->crowdIndex_, &p);
  }

  for (std::size_t type = 0; type < layers_.size(); ++type) {
    dtCrowd* crowd = layers_[type]->crowd.get();
    if (!crowd || crowd->getAgentCount() == 0) continue;
    if (phases == 1) {
      crowd->update(dt, nullptr);
      continue;
    }
    // Detour steps the agents marked active: each pass marks its own, and afterwards every
    // agent of the crowd is active again (removed ones stay out).
    auto pass = [&](uint8_t which, float passDt) {
      int n = 0;
      for (NavAgent* a : agents_) {
        if (a->layer_ != static_cast<int>(type) || a->crowdIndex_ < 0) continue;
        const bool on = a->pass_ == which;
        crowd->getEditableAgent(a->crowdIndex_)->active = on;
        n += on ? 1 : 0;
      }
      if (n > 0) crowd->update(passDt, nullptr);
    };
    pass(1, dt);
    if (anyFar) pass(2, farDt);
    for (NavAgent* a : agents_)
      if (a->layer_ == static_cast<int>(type) && a->crowdIndex_ >= 0)
        crowd->getEditableAgent(a->crowdIndex_)->active = true;
  }

  // Positions (and headings) out to the objects of the agents that moved.
  for (NavAgent* a : agents_) {
    if (a->pass_ == 0) continue;
    Layer* l = LayerFor(a->layer_);
    const dtCrowdAgent* ag = l->crowd->getAgent(a->crowdIndex_);
    SceneObject& o = a->object();
    o.SetPosition(nav::ToVec3(ag->npos));
    if (a->updateRotation &&
        ag->vel[0] * ag->vel[0] + ag->vel[2] * ag->vel[2] > kTurnMinSpeed * kTurnMinSpeed) {
      const float current = Yaw(o.forward());
      const float target = Yaw(nav::ToVec3(ag->vel));
      o.SetRotation(AngleAxis(
          MoveTowardsAngle(current, target, std::max(0.f, a->angularSpeed) * a->stepDt_), Up()));
    }
  }
}

}  // namespace pc
