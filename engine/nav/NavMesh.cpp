/*
 * Owns the Detour mesh, query and crowd of each agent type and answers position, path and ray
 * queries on them. Build computes a key from geometry and settings, tries the prebuilt files, then
 * the cache file, and otherwise builds the tiles; MakeLayers turns tile blobs into Detour objects
 * in each case. Queries call EnsureBuilt first, then pick a layer with LayerFor. Agents hold
 * indices into the crowds, so DropLayers resets those before the layers go, and Build places the
 * agents again at its end.
 */
#include "engine/nav/NavMesh.hpp"

#include <DetourCommon.h>

#include <chrono>
#include <cmath>
#include <cstring>

#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/nav/NavAgent.hpp"
#include "engine/nav/NavBuilder.hpp"
#include "engine/nav/NavCache.hpp"
#include "engine/nav/NavLayer.hpp"

namespace pc {

namespace {

constexpr int kQueryNodes = 8192;  // A* nodes for FindPath: enough to cross a 1 km city
// Caps both the polygons and the corners of a FindPath result.
constexpr int kMaxPathPolys = 2048;

// A steady clock, so setting the system time during a build cannot distort the measured seconds.
double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Receives the polygons whose bounds touch the search box, possibly in several batches, and keeps
// the one with the closest surface point. `bestD2` starts as the squared search limit, so it must
// be set before the query: at its default of 0 nothing is accepted.
struct NearestQuery final : dtPolyQuery {
  const dtNavMeshQuery* q = nullptr;
  float center[3] = {0, 0, 0};
  float bestD2 = 0.f;
  dtPolyRef best = 0;
  float bestPt[3] = {0, 0, 0};
  void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
    for (int i = 0; i < count; ++i) {
      float c[3];
      bool over = false;
      if (dtStatusFailed(q->closestPointOnPoly(refs[i], center, c, &over))) continue;
      const float d2 = dtVdistSqr(c, center);
      if (d2 < bestD2) {
        bestD2 = d2;
        best = refs[i];
        dtVcopy(bestPt, c);
      }
    }
  }
};

// Avoidance presets of increasing cost, one per NavAvoidance above None.
void SetAvoidancePresets(dtCrowd& crowd) {
  dtObstacleAvoidanceParams p;
  // Starts from the parameters Detour put in slot 0, so the fields not set below keep their
  // defaults.
  std::memcpy(&p, crowd.getObstacleAvoidanceParams(0), sizeof p);
  // Each row holds divisions, rings and depth of the velocity sampling.
  const unsigned char presets[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
  for (int i = 0; i < 4; ++i) {
    p.velBias = 0.5f;
    p.adaptiveDivs = presets[i][0];
    p.adaptiveRings = presets[i][1];
    p.adaptiveDepth = presets[i][2];
    crowd.setObstacleAvoidanceParams(i, &p);
  }
}

}  // namespace

dtPolyRef nav::Nearest(const dtNavMeshQuery& q, const dtQueryFilter& filter, const Vec3& p,
                       float maxDistance, Vec3& out) {
  // Written as a negation so that a NaN distance is refused too.
  if (!(maxDistance >= 0.f) || !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
    return 0;
  NearestQuery nq;
  nq.q = &q;
  dtVcopy(nq.center, Ptr(p));
  // Just past the sphere, so a point exactly at maxDistance counts.
  nq.bestD2 = maxDistance * maxDistance * (1.f + 1e-5f) + 1e-8f;
  // The box only gathers candidates; its corners lie beyond the sphere, and the limit in bestD2
  // turns those away. For a distance of 2 that limit is just above 4.
  const float ext[3] = {maxDistance, maxDistance, maxDistance};
  q.queryPolygons(nq.center, ext, &filter, &nq);
  // `out` keeps its old value when nothing was found.
  if (nq.best) out = ToVec3(nq.bestPt);
  return nq.best;
}

// At least one type is needed, because queries default to agent type 0.
NavMesh::NavMesh(NavMeshSettings settings) : settings_(std::move(settings)) {
  if (settings_.agentTypes.empty()) settings_.agentTypes.push_back(NavAgentType::Human());
}

// Agents may outlive the mesh, so each loses its pointer back and its crowd index before the
// crowds are destroyed.
NavMesh::~NavMesh() {
  for (NavAgent* a : agents_) {
    a->nav_ = nullptr;
    a->crowdIndex_ = -1;
  }
  agents_.clear();
  Uninstall();
}

// Leaves the previous engine first, so the mesh is never registered with two.
void NavMesh::Install(Engine& engine) {
  Uninstall();
  engine_ = &engine;
  engine.SetService<NavMesh>(this);
  engine.AddSystem(this, SystemStage::Navigation);
}

void NavMesh::Uninstall() {
  if (!engine_) return;
  engine_->RemoveSystem(this);
  // Another mesh may have taken over the service since; only our own entry is cleared.
  if (engine_->service<NavMesh>() == this) engine_->SetService<NavMesh>(nullptr);
  engine_ = nullptr;
}

// With duplicate names the first type wins.
int NavMesh::AgentTypeIndex(std::string_view name) const {
  for (std::size_t i = 0; i < settings_.agentTypes.size(); ++i)
    if (settings_.agentTypes[i].name == name) return static_cast<int>(i);
  return -1;
}

// The key is padded to 16 hex digits: 0x2a gives navmesh-000000000000002a.bin.
std::string NavMesh::FileNameFor(uint64_t key) {
  return fmt::format("navmesh-{:016x}.bin", key);
}

// An empty path means no cache; Build then neither reads nor writes one.
std::filesystem::path NavMesh::CacheFileFor(uint64_t key) const {
  if (settings_.cacheDirectory.empty()) return {};
  return settings_.cacheDirectory / FileNameFor(key);
}

// ---------------------------------------------------------------------------------------
// Building

const NavBuildInfo& NavMesh::Build() {
  if (!engine_) {
    log::Error("NavMesh::Build needs an engine: call Install first");
    // The result of the last build is returned unchanged.
    return info_;
  }
  return Build(NavGeometry::FromScene(engine_->activeScene()));
}

namespace {

// Turns tile blobs into Detour objects. False when Detour refuses any of it.
bool MakeLayer(const nav::LayerBlob& blob, const NavAgentType& type, const NavMeshSettings& s,
               NavMesh::Layer& out, int& polygons) {
  out.type = type;
  // Detour passes a polygon when its flags share a bit with the include flags and none with the
  // exclude flags.
  out.all.setIncludeFlags(0xffff);
  out.all.setExcludeFlags(0);
  out.walk.setIncludeFlags(type.areaMask);
  out.walk.setExcludeFlags(0);
  for (int a = 0; a < kNavAreaCount; ++a) out.walk.setAreaCost(a, s.areaCost[a]);
  // The layer stays without a mesh, query or crowd. This counts as success, and LayerFor reports
  // such a layer as null.
  if (blob.tiles.empty()) return true;  // nothing walkable for this type

  out.mesh.reset(dtAllocNavMesh());
  dtNavMeshParams params;
  std::memset(&params, 0, sizeof params);
  dtVcopy(params.orig, blob.origin);
  params.tileWidth = blob.tileWidth;
  params.tileHeight = blob.tileHeight;
  params.maxTiles = blob.maxTiles;
  params.maxPolys = blob.maxPolys;
  if (!out.mesh || dtStatusFailed(out.mesh->init(&params))) return false;
  for (const nav::TileBlob& t : blob.tiles) {
    if (t.data.empty()) continue;
    // DT_TILE_FREE_DATA hands the buffer to the mesh, which releases it with dtFree, so the tile
    // needs its own copy from dtAlloc and cannot lend the vector's memory.
    auto* data =
        static_cast<unsigned char*>(dtAlloc(static_cast<int>(t.data.size()), DT_ALLOC_PERM));
    if (!data) return false;
    std::memcpy(data, t.data.data(), t.data.size());
    const auto* header = reinterpret_cast<const dtMeshHeader*>(data);
    if (header->polyCount > blob.maxPolys ||
        dtStatusFailed(out.mesh->addTile(data, static_cast<int>(t.data.size()), DT_TILE_FREE_DATA,
                                         0, nullptr))) {
      // A refused tile has not changed owner, so the copy is freed here.
      dtFree(data);
      return false;
    }
    polygons += header->polyCount;
  }
  // The query and the crowd keep pointers to the mesh, so it must be filled first. Layer declares
  // it before them, so it is also destroyed after them.
  out.query.reset(dtAllocNavMeshQuery());
  if (!out.query || dtStatusFailed(out.query->init(out.mesh.get(), kQueryNodes))) return false;
  out.crowd.reset(dtAllocCrowd());
  if (!out.crowd || !out.crowd->init(std::max(1, s.maxAgents), type.radius, out.mesh.get()))
    return false;
  // Needs the initialised crowd, as it copies slot 0. Crowd filter 0 then gets the same areas and
  // costs that FindPath uses.
  SetAvoidancePresets(*out.crowd);
  *out.crowd->getEditableFilter(0) = out.walk;
  return true;
}

// Blob i belongs to agent type i, so there must be no more blobs than types. One refused layer
// discards them all.
bool MakeLayers(const std::vector<nav::LayerBlob>& blobs, const NavMeshSettings& s,
                std::vector<std::unique_ptr<NavMesh::Layer>>& layers, int& tiles, int& polygons) {
  layers.clear();
  // One Build may come here several times, after files that were rejected, so the counts start
  // again.
  tiles = polygons = 0;
  for (std::size_t i = 0; i < blobs.size(); ++i) {
    auto layer = std::make_unique<NavMesh::Layer>();
    if (!MakeLayer(blobs[i], s.agentTypes[i], s, *layer, polygons)) {
      layers.clear();
      return false;
    }
    tiles += static_cast<int>(blobs[i].tiles.size());
    layers.push_back(std::move(layer));
  }
  return true;
}

}  // namespace

// `what` only names the kind of file in the log. info_.key must be set before the call, as the
// file is checked against it.
bool NavMesh::LoadFile(const std::filesystem::path& file, const char* what) {
  std::vector<nav::LayerBlob> blobs;
  std::string reason;
  switch (nav::ReadCache(file, info_.key, settings_.agentTypes.size(), blobs, reason)) {
    case nav::CacheRead::Loaded:
      // A file can read correctly and still be refused by Detour; fromCache is set only once the
      // layers stand, and Build takes it as the sign that no more sources are needed.
      if (MakeLayers(blobs, settings_, layers_, info_.tiles, info_.polygons)) {
        info_.fromCache = true;
        info_.loadedFrom = file;
        return true;
      }
      log::Warningf("Navigation {} {} was rejected: Detour could not take its tiles; rebuilding",
                    what, file.string());
      return false;
    case nav::CacheRead::Damaged:
      log::Warningf("Navigation {} {} was rejected: {}; rebuilding", what, file.string(), reason);
      return false;
    case nav::CacheRead::Stale:
      log::Infof("Navigation {} {} is out of date ({}); rebuilding", what, file.string(), reason);
      return false;
    // Silent, since a missing file is normal on a first run.
    case nav::CacheRead::Missing: return false;
  }
  return false;
}

const NavBuildInfo& NavMesh::Build(const NavGeometry& geometry) {
  const double start = Now();
  // Agents lose their crowd indices here, before any new layer exists.
  DropLayers();
  // Clears the flags of the last build; a leftover fromCache would skip the build below.
  info_ = {};
  info_.key = nav::CacheKey(geometry, settings_);
  info_.cacheFile = CacheFileFor(info_.key);

  // The first directory with a usable file wins.
  for (const std::filesystem::path& dir : settings_.prebuiltDirectories) {
    if (LoadFile(dir / FileNameFor(info_.key), "mesh")) {
      info_.prebuilt = true;
      break;
    }
  }
  if (!info_.fromCache && !settings_.prebuiltDirectories.empty()) {
    // The game ships the city's mesh: missing it means the geometry or the build settings
    // changed since the game was built (or the install lacks the file).
    std::string dirs;
    for (const std::filesystem::path& dir : settings_.prebuiltDirectories)
      dirs += (dirs.empty() ? "" : ", ") + dir.string();
    log::Infof("No prebuilt navigation mesh matches this geometry (key {:016x}) in {}", info_.key,
               dirs);
  }
  if (!info_.fromCache && !info_.cacheFile.empty()) LoadFile(info_.cacheFile, "cache");
  std::vector<nav::LayerBlob> blobs;
  if (!info_.fromCache) {
    nav::BuildStats stats;
    // An incomplete mesh is still used, but not cached, so a later build tries the missing tiles
    // again.
    const bool complete = nav::BuildLayers(geometry, settings_, blobs, stats);
    if (!MakeLayers(blobs, settings_, layers_, info_.tiles, info_.polygons)) {
      log::Error("Navigation build: Detour refused the built tiles; there is no navigation mesh");
      layers_.clear();
    } else if (!complete) {
      log::Warning(
          "Navigation build left tiles out (see the errors above); the cache is not written");
    } else if (!info_.cacheFile.empty() && !nav::WriteCache(info_.cacheFile, info_.key, blobs)) {
      log::Warningf("Navigation cache {} could not be written", info_.cacheFile.string());
    }
  }
  // Set even when Detour refused the tiles; otherwise every query would start the whole build
  // again. LayerFor then finds no layer and the queries fail quickly.
  info_.built = true;
  info_.seconds = Now() - start;
  if (info_.fromCache)
    log::Infof("Navigation mesh loaded from {}: {} tiles, {} polygons, {:.3f} s",
               info_.loadedFrom.string(), info_.tiles, info_.polygons, info_.seconds);
  else
    log::Infof("Navigation mesh built: {} tiles, {} polygons, {:.3f} s", info_.tiles,
               info_.polygons, info_.seconds);

  // Agents already enabled go onto the new mesh, destinations and all.
  for (NavAgent* a : agents_) PlaceAgent(*a);
  return info_;
}

// The agents stay registered, so the next Build places them again.
void NavMesh::Invalidate() {
  DropLayers();
  info_.built = false;
}

// The indices refer to crowds owned by the layers, so they are reset along with them.
void NavMesh::DropLayers() {
  for (NavAgent* a : agents_) a->crowdIndex_ = -1;
  layers_.clear();
}

// Without an engine there is no scene to build from; only a mesh made by Build(geometry) counts
// then.
bool NavMesh::EnsureBuilt() {
  if (!info_.built && engine_) Build();
  return info_.built;
}

// Null for an index out of range, for no layers at all and for a type with nothing walkable, so
// callers need just one test.
NavMesh::Layer* NavMesh::LayerFor(int agentType) const {
  if (agentType < 0 || agentType >= static_cast<int>(layers_.size())) return nullptr;
  Layer* l = layers_[agentType].get();
  return l->mesh ? l : nullptr;
}

// Unloading a scene that is not the active one leaves the mesh alone.
void NavMesh::SceneUnloading(Engine& engine, Scene& scene) {
  if (&scene == &engine.activeScene()) Invalidate();
}

// ---------------------------------------------------------------------------------------
// Queries

bool NavMesh::SamplePosition(const Vec3& p, float maxDistance, Vec3& out, int agentType) {
  EnsureBuilt();
  const Layer* l = LayerFor(agentType);
  // Uses the filter for every area, so the point may lie where this agent type may not walk.
  return l && nav::Nearest(*l->query, l->all, p, maxDistance, out) != 0;
}

NavPathStatus NavMesh::FindPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners,
                                int agentType) {
  // Cleared first, so an Invalid result leaves no old corners behind.
  corners.clear();
  EnsureBuilt();
  const Layer* l = LayerFor(agentType);
  if (!l) return NavPathStatus::Invalid;
  Vec3 a, b;
  // Both ends use the walk filter, so they land on polygons this type may enter.
  const dtPolyRef ra = nav::Nearest(*l->query, l->walk, from, settings_.placementDistance, a);
  const dtPolyRef rb = nav::Nearest(*l->query, l->walk, to, settings_.placementDistance, b);
  if (!ra || !rb) return NavPathStatus::Invalid;
  std::vector<dtPolyRef> path(kMaxPathPolys);
  int n = 0;
  const dtStatus st = l->query->findPath(ra, rb, nav::Ptr(a), nav::Ptr(b), &l->walk, path.data(),
                                         &n, kMaxPathPolys);
  if (dtStatusFailed(st) || n == 0) return NavPathStatus::Invalid;
  // When the end cannot be reached, Detour returns the path to the polygon it found nearest to it,
  // so the last entry differs from `rb`.
  const bool partial = path[n - 1] != rb;
  Vec3 end = b;
  // Moves the end onto that last polygon; the corners must not aim at a point outside the path.
  if (partial) l->query->closestPointOnPoly(path[n - 1], nav::Ptr(b), &end.x, nullptr);
  std::vector<float> pts(3 * kMaxPathPolys);
  int np = 0;
  // Pulls the polygon path tight into corner points, three floats each.
  l->query->findStraightPath(nav::Ptr(a), nav::Ptr(end), path.data(), n, pts.data(), nullptr,
                             nullptr, &np, kMaxPathPolys);
  for (int i = 0; i < np; ++i) corners.push_back(nav::ToVec3(&pts[3 * i]));
  return partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

bool NavMesh::Raycast(const Vec3& from, const Vec3& to, NavRayHit& hit, int agentType) {
  hit = {};
  // The early returns below thus report a walk blocked at `from`, with distance 0.
  hit.position = from;
  EnsureBuilt();
  const Layer* l = LayerFor(agentType);
  if (!l) return true;
  Vec3 start;
  const dtPolyRef ref = nav::Nearest(*l->query, l->walk, from, settings_.placementDistance, start);
  if (!ref) return true;
  float t = 0.f;
  float normal[3] = {0, 0, 0};
  dtPolyRef visited[256];
  int nvisited = 0;
  if (dtStatusFailed(l->query->raycast(ref, nav::Ptr(start), nav::Ptr(to), &l->walk, &t, normal,
                                       visited, &nvisited, 256)) ||
      nvisited == 0)
    return true;
  const bool blocked = t <= 1.f;  // FLT_MAX when the segment reaches `to`
  // The hit is a fraction of the segment: from x = 0 to x = 10 with t = 0.4, the walk stops at x =
  // 4.
  const float tt = blocked ? t : 1.f;
  Vec3 p = start + (to - start) * tt;
  // Put the point on the last polygon crossed, at its surface height.
  float h = p.y;
  // The ray runs on the ground plane, so the interpolated height can be off the surface. It is
  // kept only when the polygon gives none.
  if (dtStatusSucceed(l->query->getPolyHeight(visited[nvisited - 1], nav::Ptr(p), &h))) p.y = h;
  hit.position = p;
  hit.normal = nav::ToVec3(normal);
  // Height is left out: 3 m along x and 4 m along z give 5, whatever the climb.
  hit.distance = glm::length(Vec2(p.x - start.x, p.z - start.z));
  return blocked;
}

}  // namespace pc
