#pragma once
// Settings of the navigation mesh: what kinds of agent it is built for, how finely the
// walkable world is sampled, and how the crowd moves. Plain data; NavMesh copies it.
//
// Distances are metres, angles degrees, times seconds.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace pc {

// Walkable area ids carried by NavSurface. 0 means "not walkable" and is never given to a
// surface; ids 1..15 are free for the game to name (ground, road, sidewalk, crossing ...).
// Where two surfaces overlap within one step height the higher id wins, so a crossing
// laid over a road keeps its own id.
inline constexpr uint8_t kNavAreaDefault = 1;
inline constexpr int kNavAreaCount = 16;
inline constexpr uint16_t kNavAllAreas = 0xfffe;  // bit i: area i may be walked
inline constexpr uint16_t NavAreaBit(uint8_t area) {
  return static_cast<uint16_t>(1u << area);
}

// How Recast splits the walkable cells into regions before making polygons. Watershed
// gives the best polygons; Monotone is the fastest and fine for flat strips; Layers is in
// between and handles overlapping floors without thin slivers.
enum class NavPartition : uint8_t { Watershed, Monotone, Layers };

// One kind of agent. A mesh is built per kind, because the walls are pushed in by the
// agent's radius: a car keeps further from a kerb than a pedestrian does.
struct NavAgentType {
  std::string name = "Human";
  float radius = 0.4f;    // m
  float height = 1.8f;    // m of clearance needed above the ground
  float maxClimb = 0.4f;  // m, highest step (a kerb is 0.15)
  float maxSlope = 45.f;  // degrees
  // Voxel size. Half the radius keeps the distance to walls exact; a coarser cell builds
  // faster and rounds the radius up to whole cells.
  float cellSize = 0.2f;             // m
  float cellHeight = 0.1f;           // m
  uint16_t areaMask = kNavAllAreas;  // areas agents of this kind path through

  static NavAgentType Human() { return {}; }
  static NavAgentType Car() {
    NavAgentType t;
    t.name = "Car";
    t.radius = 1.2f;
    t.height = 2.0f;
    t.maxClimb = 0.2f;  // drives up a ramp, not a kerb
    t.maxSlope = 30.f;
    t.cellSize = 0.4f;
    t.cellHeight = 0.1f;
    return t;
  }
};

// Quality of the crowd's local steering around other agents; higher costs more per agent.
enum class NavAvoidance : uint8_t { None, Low, Medium, Good, High };

struct NavMeshSettings {
  // Index 0 is the default kind of every agent and query.
  std::vector<NavAgentType> agentTypes{NavAgentType::Human()};

  // --- Build (part of the cache key) ---
  int tileSizeCells = 128;  // tile edge in cells (25.6 m at 0.2 m cells)
  NavPartition partition = NavPartition::Watershed;
  float maxEdgeLength = 12.f;           // m; longer polygon edges are split
  float maxSimplificationError = 1.3f;  // cells; how far contours may stray from the cells
  int minRegionCells = 8;               // side, in cells, of the smallest island kept
  int mergeRegionCells = 20;            // regions smaller than this square are merged
  float detailSampleDistance = 6.f;     // cells between height samples; 0 = polygon corners only
  float detailSampleMaxError = 1.f;     // cell heights

  // --- Build (not in the key: the result does not depend on them) ---
  int threads = 0;                       // 0: one per hardware thread, at most 16
  std::filesystem::path cacheDirectory;  // empty: no cache file is read or written
  // Read-only directories of meshes made when the game was built (a file per key, named
  // as in the cache directory), searched in order before the cache directory. A file
  // found there is checked like a cache file; nothing is ever written into them.
  std::vector<std::filesystem::path> prebuiltDirectories;

  // --- Runtime ---
  int maxAgents = 512;  // per agent type
  // Level of detail, once focus points are set (NavMesh::SetFocus: the player). An agent
  // within fullRateDistance of one of them steps every frame; one further away steps every
  // farStepInterval-th frame, by the time of those frames together, in one of
  // farStepInterval phases (by its place in the crowd), so that each frame steps a share
  // of the far crowd. A far agent steers round the agents of its own phase and the walls,
  // and never leaves the mesh. Beyond 40 m a walker is a few pixels tall on a phone's
  // screen, and a step of four 60 Hz frames (67 ms) moves him about 10 cm.
  float fullRateDistance = 40.f;  // m, measured in 3D
  int farStepInterval = 4;        // frames; 1 steps every agent every frame
  // How far (m) a point may be from the mesh and still count as on it: where an agent is
  // placed when enabled or warped, and where SetDestination looks for the mesh.
  float placementDistance = 2.f;
  std::array<float, kNavAreaCount> areaCost = [] {
    std::array<float, kNavAreaCount> a{};
    a.fill(1.f);
    return a;
  }();
};

}  // namespace pc
