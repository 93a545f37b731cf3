#pragma once
// The tiled Recast build: from NavGeometry to Detour tile data, one set of tiles per agent
// type. Tiles are built on worker threads; each tile depends only on the input, and tiles
// are stored in grid order, so the result is the same byte for byte whatever the thread
// count. Called from the main thread; blocks until done.
#include <cstdint>
#include <vector>

#include "engine/nav/NavGeometry.hpp"
#include "engine/nav/NavSettings.hpp"

namespace pc::nav {

// Bumped whenever the build or the cache layout changes what a key stands for.
inline constexpr uint32_t kBuildFormatVersion = 1;

struct TileBlob {
  int x = 0;
  int y = 0;
  std::vector<unsigned char> data;  // a Detour tile (dtCreateNavMeshData output)
};

// What a dtNavMesh needs to take the tiles of one agent type.
struct LayerBlob {
  float origin[3] = {0.f, 0.f, 0.f};
  float tileWidth = 0.f;   // m
  float tileHeight = 0.f;  // m
  int maxTiles = 0;
  int maxPolys = 0;             // per tile
  std::vector<TileBlob> tiles;  // row by row (y, then x); empty tiles left out
};

struct BuildStats {
  int tiles = 0;  // non-empty tiles over all layers
  int polygons = 0;
};

// The key of a cache file: the geometry and every setting that changes the result.
uint64_t CacheKey(const NavGeometry& geometry, const NavMeshSettings& settings);

// Builds every layer. False (with error lines logged) when a layer could not be built;
// empty geometry gives true and layers without tiles.
bool BuildLayers(const NavGeometry& geometry, const NavMeshSettings& settings,
                 std::vector<LayerBlob>& out, BuildStats& stats);

}  // namespace pc::nav
