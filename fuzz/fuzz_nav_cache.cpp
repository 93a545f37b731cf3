// The navigation mesh file, as the game reads a prebuilt mesh or its own cache: any bytes as
// the file are checked, and whatever passes the check is handed to Detour as the game hands
// it and queried. Nothing crashes and nothing reads out of bounds; a file that does not pass
// is rejected with a reason. The key is taken from the input's own header, so that inputs
// get past the key check to the layers and tiles behind it.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/nav/NavCache.hpp"
#include "fuzz/FuzzSupport.hpp"

namespace fs = std::filesystem;

namespace {
const fs::path& File() {
  static const fs::path file = [] {
    std::error_code ec;
    const fs::path base =
        fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    const fs::path f = base / ("pc-fuzz-navcache-" + std::to_string(::getpid()) + ".bin");
    std::atexit([] {
      std::error_code e;
      fs::remove(File(), e);
    });
    return f;
  }();
  return file;
}

// What NavMesh does with a loaded layer: one dtNavMesh, every tile added, one query.
void Exercise(const pc::nav::LayerBlob& layer) {
  dtNavMesh* mesh = dtAllocNavMesh();
  dtNavMeshParams params;
  std::memset(&params, 0, sizeof params);
  std::memcpy(params.orig, layer.origin, sizeof params.orig);
  params.tileWidth = layer.tileWidth;
  params.tileHeight = layer.tileHeight;
  params.maxTiles = layer.maxTiles;
  params.maxPolys = layer.maxPolys;
  if (mesh && dtStatusSucceed(mesh->init(&params))) {
    for (const pc::nav::TileBlob& t : layer.tiles) {
      const int n = static_cast<int>(t.data.size());
      auto* data = static_cast<unsigned char*>(dtAlloc(n, DT_ALLOC_PERM));
      std::memcpy(data, t.data.data(), t.data.size());
      const auto* header = reinterpret_cast<const dtMeshHeader*>(data);
      if (header->polyCount > layer.maxPolys ||
          dtStatusFailed(mesh->addTile(data, n, DT_TILE_FREE_DATA, 0, nullptr)))
        dtFree(data);
    }
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    if (query && dtStatusSucceed(query->init(mesh, 256))) {
      dtQueryFilter filter;
      const float centre[3] = {layer.origin[0] + layer.tileWidth * 0.5f, layer.origin[1],
                               layer.origin[2] + layer.tileHeight * 0.5f};
      const float extent[3] = {layer.tileWidth, 50.f, layer.tileHeight};
      dtPolyRef ref = 0;
      float nearest[3];
      query->findNearestPoly(centre, extent, &filter, &ref, nearest);
    }
    dtFreeNavMeshQuery(query);
  }
  dtFreeNavMesh(mesh);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream out(File(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  // Header: magic 8, version 4, layer count 4, key 8.
  uint64_t key = 0;
  if (size >= 24) std::memcpy(&key, data + 16, sizeof key);
  std::vector<pc::nav::LayerBlob> layers;
  std::string reason;
  const pc::nav::CacheRead r = pc::nav::ReadCache(File(), key, 2, layers, reason);
  if (r == pc::nav::CacheRead::Loaded) {
    for (const pc::nav::LayerBlob& l : layers) Exercise(l);
  } else if (reason.empty()) {
    std::abort();  // a rejection always says why
  }
  return 0;
}
