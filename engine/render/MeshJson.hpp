#pragma once
// The game's mesh content format, a JSON object:
//   { "name": "barrier",                      (optional)
//     "positions": [x, y, z, ...],            metres, required
//     "normals":   [x, y, z, ...],            optional: made from the faces when missing
//     "uvs":       [u, v, ...],               optional: zeros when missing
//     "indices":   [a, b, c, ...] }           optional: 0, 1, 2 ... when missing
// Triangles wind clockwise seen from their front (cross(b - a, c - a) points out).
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/render/Mesh.hpp"

namespace pc {

struct MeshLoad {
  MeshPtr mesh;       // null when the content is bad
  std::string error;  // what is wrong, for the log
  explicit operator bool() const { return mesh != nullptr; }
};

// Parses and checks the text; bad content gives an error and no mesh (and no log line:
// the caller knows which file it was and logs).
MeshLoad ParseMeshJson(std::string_view json, std::string name = {});
// Reads a file; logs an error naming the file when it cannot be used.
MeshLoad LoadMeshFile(const std::filesystem::path& file);

// Area-weighted vertex normals from the triangles (vertices on no triangle get +Y).
void ComputeNormals(MeshData& data);

}  // namespace pc
