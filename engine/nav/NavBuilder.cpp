/*
 * Turns level geometry into Detour tile data, one layer per agent type. BuildLayers first has
 * PrepareLayer work out each layer's Recast settings, its tile grid and the triangles and
 * obstacles of each tile, then lets several threads run BuildTile on the tiles that have
 * triangles. A job writes only its own result slot, and the calling thread collects the slots and
 * logs their errors after the join, so the output order does not depend on timing. CacheKey hashes
 * the geometry and settings that shape the tiles.
 */
#include "engine/nav/NavBuilder.hpp"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Log.hpp"
#include "engine/nav/NavHash.hpp"

namespace pc::nav {

namespace {

// Detour packs a tile index, a polygon index and a reuse count ("salt") into 32 bits and
// wants at least 10 bits of salt: 22 bits are shared by tiles and polygons.
constexpr unsigned kRefBits = 22;
// Leaves 14 of the 22 bits for the tile index, so kMaxTiles is 16384, each tile then holding up to
// 256 polygons.
constexpr unsigned kMinPolyBits = 8;
constexpr int kMaxTiles = 1 << (kRefBits - kMinPolyBits);
constexpr int kMaxThreads = 16;
constexpr float kBig = 3.0e38f;

// The bits needed to number v things: 1 gives 0, 5 gives 3, 8 gives 3.
unsigned Log2Ceil(unsigned v) {
  unsigned bits = 0;
  while ((1u << bits) < v) ++bits;
  return bits;
}

// Recast's messages for one worker; only errors are kept, and logged on the main thread.
class Context : public rcContext {
 public:
  // The base constructor's true turns on logging and timers; the timers go off again because
  // nothing here reads them.
  Context() : rcContext(true) { enableTimer(false); }
  std::vector<std::string> errors;

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    // Copied, because Recast's message buffer lasts only for the call.
    if (category == RC_LOG_ERROR) errors.emplace_back(msg, static_cast<std::size_t>(len));
  }
};

// Deleters for unique_ptr: Recast's objects must go back through its own free functions, also on
// BuildTile's early returns.
struct HeightfieldFree {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactFree {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContoursFree {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshFree {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailFree {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// What BuildTile needs to know about one agent type. PrepareLayer fills it, then the threads share
// it without locks, so it must not change while they run. The pointers are borrowed from
// BuildLayers' arguments. The per-tile lists are indexed by ty * tilesX + tx.
struct LayerInput {
  const NavGeometry* geometry = nullptr;
  const NavMeshSettings* settings = nullptr;
  const NavAgentType* type = nullptr;
  rcConfig base{};
  float origin[3] = {0, 0, 0};
  float top = 0.f;
  float tileWorld = 0.f;
  int tilesX = 0, tilesY = 0;
  int maxPolys = 0;
  std::vector<std::vector<int>> tileTriangles;  // triangle indices overlapping each tile
  std::vector<std::vector<int>> tileObstacles;
};

// Empty data without errors means that nothing in the tile is walkable, which is not a failure.
struct TileResult {
  std::vector<unsigned char> data;
  int polygons = 0;
  std::vector<std::string> errors;
};

// One tile through the whole Recast pipeline. Reads only shared const input.
void BuildTile(const LayerInput& in, int tx, int ty, TileResult& out) {
  Context ctx;
  const NavGeometry& g = *in.geometry;
  const NavMeshSettings& s = *in.settings;
  const NavAgentType& type = *in.type;
  rcConfig cfg = in.base;
  // The tile is built with a margin of its neighbours' ground, so that erosion and regions come
  // out right at its edge and adjoining tiles meet.
  const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
  cfg.bmin[0] = in.origin[0] + static_cast<float>(tx) * in.tileWorld - border;
  cfg.bmin[1] = in.origin[1];
  cfg.bmin[2] = in.origin[2] + static_cast<float>(ty) * in.tileWorld - border;
  cfg.bmax[0] = in.origin[0] + static_cast<float>(tx + 1) * in.tileWorld + border;
  cfg.bmax[1] = in.top;
  cfg.bmax[2] = in.origin[2] + static_cast<float>(ty + 1) * in.tileWorld + border;
  const int tileIndex = ty * in.tilesX + tx;
  // Puts the failed step before Recast's own messages, which alone would not say which tile they
  // concern.
  auto fail = [&](const char* step) {
    out.errors.push_back(fmt::format("tile ({}, {}) of '{}': {} failed", tx, ty, type.name, step));
    for (auto& e : ctx.errors) out.errors.push_back(std::move(e));
    out.data.clear();
  };

  std::unique_ptr<rcHeightfield, HeightfieldFree> solid(rcAllocHeightfield());
  if (!solid ||
      !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return fail("heightfield");

  const std::vector<int>& triList = in.tileTriangles[tileIndex];
  std::vector<int> tris;
  std::vector<unsigned char> areas;
  tris.reserve(triList.size() * 3);
  areas.reserve(triList.size());
  for (int t : triList) {
    // The indices keep pointing into the whole geometry's vertex array, so no vertices are copied
    // and nv below is the full count.
    tris.insert(tris.end(), g.triangles().begin() + 3 * t, g.triangles().begin() + 3 * t + 3);
    areas.push_back(g.areas()[t]);
  }
  const int nt = static_cast<int>(areas.size());
  const int nv = static_cast<int>(g.vertexCount());
  // Triangles steeper than the limit lose their area: they are still rasterized and block the
  // space, but cannot be walked on.
  rcClearUnwalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.vertices().data(), nv, tris.data(), nt,
                             areas.data());
  if (!rcRasterizeTriangles(&ctx, g.vertices().data(), nv, tris.data(), areas.data(), nt, *solid,
                            cfg.walkableClimb))
    return fail("rasterization");
  // Low obstacles such as kerbs become walkable first; run after the ledge filter, this step could
  // bring back spans that filter had removed.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, CompactFree> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
    return fail("compact heightfield");
  // The compact heightfield carries all that the later steps need, so the larger one is freed
  // early; several threads may hold one at a time.
  solid.reset();

  // Obstacles are cut before erosion, so that agents keep their radius from them too.
  const float climb = static_cast<float>(cfg.walkableClimb) * cfg.ch;
  std::vector<float> poly;
  for (int oi : in.tileObstacles[tileIndex]) {
    const NavObstacleVolume& o = g.obstacles()[oi];
    poly.clear();
    // A footprint's y is the world's z.
    for (const Vec2& p : o.footprint) poly.insert(poly.end(), {p.x, o.minY, p.y});
    // The cut starts one climb below the obstacle's foot, so ground slightly lower than its base
    // is cut as well.
    rcMarkConvexPolyArea(&ctx, poly.data(), static_cast<int>(o.footprint.size()), o.minY - climb,
                         o.maxY, RC_NULL_AREA, *chf);
  }
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("erosion");

  // Stays false for a partition value that no case handles, which then fails like a Recast error.
  bool partitioned = false;
  switch (s.partition) {
    case NavPartition::Watershed:
      // Watershed regions grow from the distance field, so it must be built first; the other two
      // methods do without it.
      partitioned =
          rcBuildDistanceField(&ctx, *chf) &&
          rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
      break;
    case NavPartition::Monotone:
      partitioned = rcBuildRegionsMonotone(&ctx, *chf, cfg.borderSize, cfg.minRegionArea,
                                           cfg.mergeRegionArea);
      break;
    case NavPartition::Layers:
      partitioned = rcBuildLayerRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea);
      break;
  }
  if (!partitioned) return fail("regions");

  std::unique_ptr<rcContourSet, ContoursFree> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
    return fail("contours");
  if (cset->nconts == 0) return;  // nothing walkable left in this tile

  std::unique_ptr<rcPolyMesh, PolyMeshFree> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return fail("polygons");
  std::unique_ptr<rcPolyMeshDetail, DetailFree> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                       cfg.detailSampleMaxError, *dmesh))
    return fail("detail mesh");
  chf.reset();
  cset.reset();
  if (pmesh->npolys == 0) return;
  // Vertex indices have 16 bits and 0xffff marks an empty slot, so the count must stay below it.
  // Polygons are held to the bits that the tile index leaves in a reference.
  if (pmesh->nverts >= 0xffff || pmesh->npolys > in.maxPolys) {
    out.errors.push_back(fmt::format(
        "tile ({}, {}) of '{}' has {} polygons and {} vertices, more than a tile holds ({}); "
        "use smaller tiles",
        tx, ty, type.name, pmesh->npolys, pmesh->nverts, in.maxPolys));
    return;
  }
  // A polygon's flags are its area's bit, so that a filter's include mask is an area mask.
  for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = NavAreaBit(pmesh->areas[i]);

  dtNavMeshCreateParams p;
  // Zero means "none" for the optional inputs that are not set below, such as off-mesh
  // connections.
  std::memset(&p, 0, sizeof p);
  p.verts = pmesh->verts;
  p.vertCount = pmesh->nverts;
  p.polys = pmesh->polys;
  p.polyAreas = pmesh->areas;
  p.polyFlags = pmesh->flags;
  p.polyCount = pmesh->npolys;
  p.nvp = pmesh->nvp;
  p.detailMeshes = dmesh->meshes;
  p.detailVerts = dmesh->verts;
  p.detailVertsCount = dmesh->nverts;
  p.detailTris = dmesh->tris;
  p.detailTriCount = dmesh->ntris;
  // World units, unlike the cell counts of the same names in cfg.
  p.walkableHeight = type.height;
  p.walkableRadius = type.radius;
  p.walkableClimb = type.maxClimb;
  p.tileX = tx;
  p.tileY = ty;
  p.tileLayer = 0;
  // Recast has already taken the border off these bounds; those in cfg would overlap the
  // neighbouring tiles.
  rcVcopy(p.bmin, pmesh->bmin);
  rcVcopy(p.bmax, pmesh->bmax);
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&p, &data, &size)) return fail("Detour tile data");
  // Detour allocates the buffer itself, so it is copied and then given back with dtFree.
  out.data.assign(data, data + size);
  out.polygons = pmesh->npolys;
  dtFree(data);
}

// On false, `in` is only partly filled and must not be built from.
bool PrepareLayer(const NavGeometry& g, const NavMeshSettings& s, const NavAgentType& type,
                  LayerInput& in) {
  in.geometry = &g;
  in.settings = &s;
  in.type = &type;
  // Written as negated comparisons so that a NaN is rejected too.
  if (!(type.cellSize > 0.f) || !(type.cellHeight > 0.f) || !(type.radius >= 0.f) ||
      !(type.height > 0.f) || s.tileSizeCells < 16) {
    log::Errorf(
        "Navigation agent type '{}' has a bad cell size, radius, height or tile size; "
        "its mesh is not built",
        type.name);
    return false;
  }
  Vec3 bmin, bmax;
  g.Bounds(bmin, bmax);
  rcConfig& c = in.base;
  std::memset(&c, 0, sizeof c);
  c.cs = type.cellSize;
  c.ch = type.cellHeight;
  c.walkableSlopeAngle = type.maxSlope;
  // Sizes are rounded against the agent: height and radius up, climb down. With cells 0.2 high, a
  // height of 1.9 takes 10 cells, and a climb of 0.5 takes 2, which is 0.4 in the world.
  c.walkableHeight = static_cast<int>(std::ceil(type.height / c.ch));
  c.walkableClimb = static_cast<int>(std::floor(type.maxClimb / c.ch));
  // The small offset keeps rounding noise from costing a whole cell: a quotient of 3.00001 still
  // gives 3, not 4.
  c.walkableRadius = static_cast<int>(std::ceil(type.radius / c.cs - 1e-4f));
  c.maxEdgeLen = static_cast<int>(s.maxEdgeLength / c.cs);
  c.maxSimplificationError = s.maxSimplificationError;
  // The setting is the side of a square in cells: 8 means an area of 64.
  c.minRegionArea = s.minRegionCells * s.minRegionCells;
  c.mergeRegionArea = s.mergeRegionCells * s.mergeRegionCells;
  c.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  c.tileSize = s.tileSizeCells;
  c.borderSize = c.walkableRadius + 3;  // the cells a tile needs beyond its edge
  // A radius of 0.5 with cells of 0.2 gives 3 cells and a border of 6, so a 64-cell tile is built
  // 76 cells wide.
  c.width = c.tileSize + 2 * c.borderSize;
  c.height = c.tileSize + 2 * c.borderSize;
  // Given in cells, wanted in world units. Below 0.9 the sampling is switched off.
  c.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.f : c.cs * s.detailSampleDistance;
  c.detailSampleMaxError = c.ch * s.detailSampleMaxError;

  in.tileWorld = static_cast<float>(c.tileSize) * c.cs;
  // Counted in double and checked before the casts to int below, since a vertex very far out could
  // give more tiles than an int holds.
  const double tilesX = std::ceil((static_cast<double>(bmax.x) - bmin.x) / in.tileWorld);
  const double tilesY = std::ceil((static_cast<double>(bmax.z) - bmin.z) / in.tileWorld);
  if (std::max(tilesX, 1.0) * std::max(tilesY, 1.0) > kMaxTiles) {
    log::Errorf(
        "Navigation geometry spans {:.0f} x {:.0f} m: {:.0f} tiles of '{}', more than {}; "
        "not built (use larger tiles or check for a stray vertex)",
        bmax.x - bmin.x, bmax.z - bmin.z, tilesX * tilesY, type.name, kMaxTiles);
    return false;
  }
  // Geometry without any extent along an axis still gets one tile there.
  in.tilesX = std::max(1, static_cast<int>(tilesX));
  in.tilesY = std::max(1, static_cast<int>(tilesY));
  in.origin[0] = bmin.x;
  // Recast puts a surface's top at least one cell above its floor cell, rounding heights up
  // to whole cells from the origin. Just under one cell below the lowest surface, that
  // surface comes out at its true height (others up to one cell high).
  in.origin[1] = bmin.y - 0.999f * c.ch;
  in.origin[2] = bmin.z;
  in.top = bmax.y + type.height;
  // 100 tiles need 7 bits, which leaves 15 for polygons, or 32768 per tile. The cap of 16 bits
  // applies from 64 tiles down.
  const unsigned tileBits = Log2Ceil(static_cast<unsigned>(in.tilesX * in.tilesY));
  in.maxPolys = 1 << std::min(kRefBits - tileBits, 16u);

  // Which triangles and obstacles reach into each tile, border included.
  const int tileCount = in.tilesX * in.tilesY;
  in.tileTriangles.assign(tileCount, {});
  in.tileObstacles.assign(tileCount, {});
  const float border = static_cast<float>(c.borderSize) * c.cs;
  // Calls fn with the index of each tile whose area, grown by the border, meets the box. With
  // tiles of 10 and a border of 1, a box from x = 8 to 9.5 reaches tiles 0 and 1. The clamps keep
  // the border from leading outside the grid.
  auto forTiles = [&](float x0, float z0, float x1, float z1, auto&& fn) {
    const int ax =
        std::max(0, static_cast<int>(std::floor((x0 - border - in.origin[0]) / in.tileWorld)));
    const int az =
        std::max(0, static_cast<int>(std::floor((z0 - border - in.origin[2]) / in.tileWorld)));
    const int bx = std::min(
        in.tilesX - 1, static_cast<int>(std::floor((x1 + border - in.origin[0]) / in.tileWorld)));
    const int bz = std::min(
        in.tilesY - 1, static_cast<int>(std::floor((z1 + border - in.origin[2]) / in.tileWorld)));
    for (int z = az; z <= bz; ++z)
      for (int x = ax; x <= bx; ++x) fn(z * in.tilesX + x);
  };
  const float* v = g.vertices().data();
  const int* t = g.triangles().data();
  for (int i = 0; i < static_cast<int>(g.triangleCount()); ++i) {
    // Starts inside out, so that the first vertex sets both ends.
    float x0 = kBig, z0 = kBig, x1 = -kBig, z1 = -kBig;
    for (int k = 0; k < 3; ++k) {
      const float* p = v + 3 * t[3 * i + k];
      x0 = std::min(x0, p[0]);
      x1 = std::max(x1, p[0]);
      z0 = std::min(z0, p[2]);
      z1 = std::max(z1, p[2]);
    }
    // Only the bounding box is compared, so a tile may list a triangle that misses it;
    // rasterization clips it away.
    forTiles(x0, z0, x1, z1, [&](int ti) { in.tileTriangles[ti].push_back(i); });
  }
  for (int i = 0; i < static_cast<int>(g.obstacles().size()); ++i) {
    float x0 = kBig, z0 = kBig, x1 = -kBig, z1 = -kBig;
    for (const Vec2& p : g.obstacles()[i].footprint) {
      x0 = std::min(x0, p.x);
      x1 = std::max(x1, p.x);
      z0 = std::min(z0, p.y);
      z1 = std::max(z1, p.y);
    }
    forTiles(x0, z0, x1, z1, [&](int ti) { in.tileObstacles[ti].push_back(i); });
  }
  return true;
}

}  // namespace

// A setting that changes the tile data must be hashed here, or an old build would pass for a
// current one. The thread count and the agent types' names are left out, as neither reaches the
// tiles.
uint64_t CacheKey(const NavGeometry& geometry, const NavMeshSettings& s) {
  Fnv1a h;
  h.Str("pc-navmesh");
  h.U32(kBuildFormatVersion);
  h.U32(static_cast<uint32_t>(DT_NAVMESH_VERSION));
  // Tile data contains links made of dtPolyRef, so its layout differs between 32-bit and 64-bit
  // references.
  h.U32(static_cast<uint32_t>(sizeof(dtPolyRef)));
  h.U64(geometry.Hash());
  h.U32(static_cast<uint32_t>(s.tileSizeCells));
  h.U32(static_cast<uint32_t>(s.partition));
  h.F32(s.maxEdgeLength);
  h.F32(s.maxSimplificationError);
  h.U32(static_cast<uint32_t>(s.minRegionCells));
  h.U32(static_cast<uint32_t>(s.mergeRegionCells));
  h.F32(s.detailSampleDistance);
  h.F32(s.detailSampleMaxError);
  h.U64(s.agentTypes.size());
  for (const NavAgentType& t : s.agentTypes) {
    h.F32(t.radius);
    h.F32(t.height);
    h.F32(t.maxClimb);
    h.F32(t.maxSlope);
    h.F32(t.cellSize);
    h.F32(t.cellHeight);
  }
  return h.value();
}

// Returns false if an agent type is rejected or a tile fails. A rejected type stops the build with
// all layers still empty; after a failed tile the good ones are kept in `out`. Empty geometry
// succeeds, with one empty layer per agent type.
bool BuildLayers(const NavGeometry& geometry, const NavMeshSettings& settings,
                 std::vector<LayerBlob>& out, BuildStats& stats) {
  out.clear();
  out.resize(settings.agentTypes.size());
  stats = {};
  if (geometry.empty()) return true;

  std::vector<LayerInput> inputs(settings.agentTypes.size());
  for (std::size_t l = 0; l < inputs.size(); ++l)
    if (!PrepareLayer(geometry, settings, settings.agentTypes[l], inputs[l])) return false;

  // Every (layer, tile) with something in it is one job.
  struct Job {
    int layer, x, y;
  };
  std::vector<Job> jobs;
  // Tiles with obstacles but no triangles are skipped: there is no ground to cut.
  for (int l = 0; l < static_cast<int>(inputs.size()); ++l)
    for (int y = 0; y < inputs[l].tilesY; ++y)
      for (int x = 0; x < inputs[l].tilesX; ++x)
        if (!inputs[l].tileTriangles[y * inputs[l].tilesX + x].empty()) jobs.push_back({l, x, y});
  // Sized before the threads start, so the elements stay put and need no lock.
  std::vector<TileResult> results(jobs.size());

  int threads = settings.threads > 0 ? settings.threads
                                     : static_cast<int>(std::thread::hardware_concurrency());
  // hardware_concurrency() may return 0 when the number is unknown; the clamp makes that 1.
  threads = std::clamp(threads, 1, kMaxThreads);
  // Without jobs this gives 0: the pool stays empty and work() returns at once.
  threads = std::min<int>(threads, static_cast<int>(jobs.size()));
  std::atomic<std::size_t> next{0};
  // Each thread draws the next job until none is left, which evens out cheap and costly tiles.
  // Relaxed order is enough, because the counter only hands out indices and join() makes the
  // results visible.
  auto work = [&] {
    for (std::size_t j; (j = next.fetch_add(1, std::memory_order_relaxed)) < jobs.size();)
      BuildTile(inputs[jobs[j].layer], jobs[j].x, jobs[j].y, results[j]);
  };
  std::vector<std::thread> pool;
  // Counts from 1 because the calling thread takes a share of the work itself.
  for (int i = 1; i < threads; ++i) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();

  bool ok = true;
  // A layer gets its grid and limits even if it ends up without a tile.
  for (std::size_t l = 0; l < inputs.size(); ++l) {
    LayerBlob& layer = out[l];
    const LayerInput& in = inputs[l];
    std::copy(in.origin, in.origin + 3, layer.origin);
    layer.tileWidth = in.tileWorld;
    layer.tileHeight = in.tileWorld;
    layer.maxTiles = in.tilesX * in.tilesY;
    layer.maxPolys = in.maxPolys;
  }
  for (std::size_t j = 0; j < jobs.size(); ++j) {
    TileResult& r = results[j];
    for (const std::string& e : r.errors) log::Errorf("Navigation build: {}", e);
    // The build is reported as failed, but the loop goes on so that all errors are logged.
    if (!r.errors.empty()) ok = false;
    if (r.data.empty()) continue;
    out[jobs[j].layer].tiles.push_back({jobs[j].x, jobs[j].y, std::move(r.data)});
    ++stats.tiles;
    stats.polygons += r.polygons;
  }
  return ok;
}

}  // namespace pc::nav
