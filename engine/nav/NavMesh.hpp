#pragma once
// The navigation mesh of the active scene and the crowd of agents walking it.
//
// Built from the scene's NavSurface and NavObstacle components, tiled, once per agent
// type (see NavSettings.hpp). The build happens on first need (an agent being enabled, a
// query) or on an explicit Build() once the scene's content is in place; a scene switch
// drops the mesh and the next need builds the new scene's. A build first looks for a file
// made from the same geometry and settings: in the prebuilt directories (the meshes made
// when the game was built), then in the cache directory. A file that does not match or is
// damaged is logged and passed over; a mesh built here is written to the cache directory.
//
// An EngineSystem: its Frame hook steps every crowd by the frame time and writes each
// agent's position (and, when asked, its heading) to its object. Install() registers it
// as the engine's NavMesh service. Main thread only. Destroy it before the engine it is
// installed in (declare it after the Engine), or call Uninstall() first.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Types.hpp"
#include "engine/nav/NavGeometry.hpp"
#include "engine/nav/NavSettings.hpp"

namespace pc {

class NavAgent;
class SceneObject;

struct NavBuildInfo {
  bool built = false;      // a mesh exists (it may be empty: no walkable surfaces)
  bool fromCache = false;  // tiles came from a file (prebuilt or cache), nothing was built
  bool prebuilt = false;   // that file was one of the prebuilt directories'
  uint64_t key = 0;        // hash of the geometry and build settings
  int tiles = 0;           // non-empty tiles, all agent types
  int polygons = 0;
  double seconds = 0.0;              // wall time of Build, cache included
  std::filesystem::path cacheFile;   // empty without a cache directory
  std::filesystem::path loadedFrom;  // the file the tiles came from; empty when built
};

enum class NavPathStatus : uint8_t {
  Complete,  // reaches the end point
  Partial,   // ends at the reachable point nearest the end
  Invalid,   // start or end not on the mesh
};

struct NavRayHit {
  Vec3 position{0.f};    // where the walk stopped (the end point when nothing was hit)
  Vec3 normal{0.f};      // of the boundary edge that was hit, on the ground plane
  float distance = 0.f;  // m from the start along the ground
};

class NavMesh final : public EngineSystem {
 public:
  explicit NavMesh(NavMeshSettings settings = {});
  ~NavMesh() override;
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Becomes `engine`'s NavMesh service and one of its systems.
  void Install(Engine& engine);
  void Uninstall();

  const NavMeshSettings& settings() const { return settings_; }
  // Index of the agent type of that name, -1 when there is none.
  int AgentTypeIndex(std::string_view name) const;

  // Builds (or loads from the cache) from the active scene's surfaces, replacing any mesh.
  // Enabled agents are placed again on the new mesh and keep their destinations.
  const NavBuildInfo& Build();
  // The same from geometry made elsewhere (a generator, a test); never touches the scene.
  const NavBuildInfo& Build(const NavGeometry& geometry);
  // Drops the mesh; the next need builds again from the active scene.
  void Invalidate();
  bool built() const { return info_.built; }
  const NavBuildInfo& lastBuild() const { return info_; }
  // The cache file for a key under the cache directory.
  std::filesystem::path CacheFileFor(uint64_t key) const;
  // The name of the file of a key, in the cache and in the prebuilt directories.
  static std::string FileNameFor(uint64_t key);

  // --- Queries (they build on first need) ---
  // The nearest point of the mesh (any area) within `maxDistance` of `p`, measured in 3D.
  bool SamplePosition(const Vec3& p, float maxDistance, Vec3& out, int agentType = 0);
  // The corners of the shortest path, `from` and the end point included. Both ends are
  // first put on the mesh within settings().placementDistance.
  NavPathStatus FindPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners,
                         int agentType = 0);
  // Walks straight along the mesh from `from` towards `to`. True when a boundary stops the
  // walk before `to` (hit says where); false when the way is clear. A start off the mesh
  // counts as blocked at once.
  bool Raycast(const Vec3& from, const Vec3& to, NavRayHit& hit, int agentType = 0);

  std::size_t agentCount() const { return agents_.size(); }

  // The points the crowd keeps its full detail round (the player's car, the officer, the
  // motorbike): see NavMeshSettings::fullRateDistance. Objects that are inactive or gone
  // do not count; while none counts, every agent steps every frame. Kept across builds.
  void SetFocus(std::vector<Ref<SceneObject>> points);
  // Agents moved by the last Frame (all of them without focus points).
  int agentsSteppedLastFrame() const { return steppedLastFrame_; }

  // The Detour objects of one agent type; defined inside engine/nav only.
  struct Layer;

  // EngineSystem
  void Frame(Engine& engine, float dt) override;
  void SceneUnloading(Engine& engine, Scene& scene) override;

 private:
  friend class NavAgent;

  bool EnsureBuilt();
  // Reads `file` into the layers; false (with a log line unless it is missing) otherwise.
  bool LoadFile(const std::filesystem::path& file, const char* what);
  Layer* LayerFor(int agentType) const;
  void DropLayers();
  void PlaceAgent(NavAgent& a);
  void RemoveFromCrowd(NavAgent& a);

  // Agent hooks (NavAgent forwards here).
  void Register(NavAgent& a);
  void Unregister(NavAgent& a);
  bool RequestDestination(NavAgent& a, const Vec3& target);
  bool WarpAgent(NavAgent& a, const Vec3& p);
  void ResetAgentPath(NavAgent& a);
  bool AgentPathPending(const NavAgent& a) const;
  bool AgentHasPath(const NavAgent& a) const;
  NavPathStatus AgentPathStatus(const NavAgent& a) const;
  float AgentRemainingDistance(const NavAgent& a) const;
  Vec3 AgentVelocity(const NavAgent& a) const;
  Vec3 AgentDesiredVelocity(const NavAgent& a) const;

  NavMeshSettings settings_;
  Engine* engine_ = nullptr;
  NavBuildInfo info_;
  std::vector<std::unique_ptr<Layer>> layers_;
  std::vector<NavAgent*> agents_;  // every enabled agent; each removes itself when disabled
  // Level of detail (NavCrowd.cpp).
  std::vector<Ref<SceneObject>> focus_;
  std::vector<Vec3> focusPoints_;  // this frame's, kept for its capacity
  std::vector<float> phaseTime_;   // s of frames since each far phase last stepped
  uint64_t frames_ = 0;
  int steppedLastFrame_ = 0;
};

}  // namespace pc
