#pragma once
// Internal to engine/nav: the Detour objects of one agent type. Not for other modules.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>

#include "engine/core/Types.hpp"
#include "engine/nav/NavMesh.hpp"

namespace pc {

namespace nav {
struct MeshFree {
  void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};
struct QueryFree {
  void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};
struct CrowdFree {
  void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
};

inline const float* Ptr(const Vec3& v) {
  return &v.x;
}
inline Vec3 ToVec3(const float* p) {
  return Vec3(p[0], p[1], p[2]);
}

// The mesh point nearest `p` within `maxDistance` (3D), over the polygons `filter` passes.
// Returns 0 when there is none.
dtPolyRef Nearest(const dtNavMeshQuery& q, const dtQueryFilter& filter, const Vec3& p,
                  float maxDistance, Vec3& out);
}  // namespace nav

struct NavMesh::Layer {
  NavAgentType type;
  std::unique_ptr<dtNavMesh, nav::MeshFree> mesh;
  std::unique_ptr<dtNavMeshQuery, nav::QueryFree> query;
  std::unique_ptr<dtCrowd, nav::CrowdFree> crowd;
  dtQueryFilter all;   // every area: SamplePosition
  dtQueryFilter walk;  // the type's areas and the area costs: paths and agents
};

}  // namespace pc
