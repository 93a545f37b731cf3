#pragma once
// The navigation cache file: the built tiles of every agent type, stamped with the key of
// the geometry and settings they came from and a checksum of their bytes, so that a later
// load of the same content skips the build. Anything unexpected in a file (a short read, a
// flipped byte, another key, a tile Detour could not read safely) makes it Damaged or
// Stale, never a crash; the caller rebuilds. Native byte order: a cache belongs to one
// machine's data directory.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/nav/NavBuilder.hpp"

namespace pc::nav {

enum class CacheRead : uint8_t { Loaded, Missing, Stale, Damaged };

// Reads `file` into `layers`. `expectedLayers` is the number of agent types.
// On any result but Loaded, `layers` is cleared and `reason` says why.
CacheRead ReadCache(const std::filesystem::path& file, uint64_t key, std::size_t expectedLayers,
                    std::vector<LayerBlob>& layers, std::string& reason);

// Writes through a temporary file and a rename, so a reader never sees half a file.
bool WriteCache(const std::filesystem::path& file, uint64_t key,
                const std::vector<LayerBlob>& layers);

// Checks that a Detour tile's counts agree with its size and that its polygons address
// only its own vertices: what Detour would otherwise read past the end of.
bool TileLooksSound(const unsigned char* data, std::size_t size, int x, int y);

}  // namespace pc::nav
