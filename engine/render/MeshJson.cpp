/*
 * Turns JSON mesh text into a checked Mesh, or an error string. LoadMeshFile reads the whole file
 * and hands it to ParseMeshJson, which gathers flat number arrays, builds vertices and indices
 * from them, and fills in what was left out. Validate has to pass before the Mesh is made, as its
 * constructor asserts the same check. Failures return early with the mesh still null, and only
 * LoadMeshFile logs them.
 */
#include "engine/render/MeshJson.hpp"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "engine/core/Content.hpp"
#include "engine/core/Log.hpp"

namespace pc {
namespace {

using nlohmann::json;

// Reads a flat array of numbers; false with `error` set when it is not one.
bool Numbers(const json& root, const char* key, std::vector<float>& out, std::string& error) {
  const auto it = root.find(key);
  // A missing key is no error here: `out` stays empty, which the caller takes as absent for
  // normals and uvs but refuses for positions.
  if (it == root.end()) return true;
  if (!it->is_array()) {
    error = fmt::format("\"{}\" is not an array", key);
    return false;
  }
  out.reserve(it->size());
  for (std::size_t i = 0; i < it->size(); ++i) {
    const json& v = (*it)[i];
    float f = 0.f;
    if (!JsonFloat(v, f)) {
      error = fmt::format("\"{}\"[{}] is not a finite number that fits a float", key, i);
      return false;
    }
    out.push_back(f);
  }
  return true;
}

}  // namespace

void ComputeNormals(MeshData& d) {
  d.normals.assign(d.positions.size(), Vec3(0.f));
  // Written as t + 2 < size because size - 2 would wrap round on an empty array. One or two
  // leftover indices are skipped.
  for (std::size_t t = 0; t + 2 < d.indices.size(); t += 3) {
    const uint32_t a = d.indices[t], b = d.indices[t + 1], c = d.indices[t + 2];
    if (a >= d.positions.size() || b >= d.positions.size() || c >= d.positions.size()) continue;
    // The cross product's length is twice the triangle's area, so adding it unnormalised gives the
    // weighting: right-angled legs of 1 and 1 add length 1, legs of 2 and 2 add length 4.
    const Vec3 n = glm::cross(d.positions[b] - d.positions[a], d.positions[c] - d.positions[a]);
    d.normals[a] += n;
    d.normals[b] += n;
    d.normals[c] += n;
  }
  // A sum can be zero when a vertex has no triangle, or when its faces are degenerate or cancel
  // out; normalising that would divide by zero.
  for (Vec3& n : d.normals) n = glm::dot(n, n) > 0.f ? glm::normalize(n) : Vec3(0, 1, 0);
}

MeshLoad ParseMeshJson(std::string_view text, std::string name) {
  MeshLoad r;
  const json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) {
    r.error = "not valid JSON";
    return r;
  }
  if (!root.is_object()) {
    r.error = "the mesh is not a JSON object";
    return r;
  }
  // The caller's name wins; the one in the JSON is used only when none was passed.
  if (name.empty() && root.contains("name") && root["name"].is_string())
    name = root["name"].get<std::string>();

  std::vector<float> pos, nrm, uv;
  if (!Numbers(root, "positions", pos, r.error) || !Numbers(root, "normals", nrm, r.error) ||
      !Numbers(root, "uvs", uv, r.error))
    return r;
  if (pos.empty() || pos.size() % 3 != 0) {
    r.error =
        fmt::format("\"positions\" holds {} numbers, not a positive multiple of 3", pos.size());
    return r;
  }
  MeshData d;
  const std::size_t n = pos.size() / 3;
  for (std::size_t i = 0; i < n; ++i)
    d.positions.emplace_back(pos[3 * i], pos[3 * i + 1], pos[3 * i + 2]);

  // An "indices" array that is present but empty is not filled in, and Validate then refuses it.
  if (const auto it = root.find("indices"); it != root.end()) {
    if (!it->is_array()) {
      r.error = "\"indices\" is not an array";
      return r;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
      const json& v = (*it)[i];
      int64_t index = 0;
      if (!JsonInt(v, 0, UINT32_MAX, index)) {
        r.error = fmt::format("\"indices\"[{}] is not a vertex index", i);
        return r;
      }
      d.indices.push_back(static_cast<uint32_t>(index));
    }
  } else {
    // Each three vertices in a row form a triangle: 18 numbers give 6 vertices, indices 0 to 5 and
    // two triangles.
    for (std::size_t i = 0; i < n; ++i) d.indices.push_back(static_cast<uint32_t>(i));
  }

  if (!nrm.empty()) {
    if (nrm.size() != pos.size()) {
      r.error = fmt::format("{} normals for {} vertices", nrm.size() / 3, n);
      return r;
    }
    for (std::size_t i = 0; i < n; ++i) {
      const Vec3 v(nrm[3 * i], nrm[3 * i + 1], nrm[3 * i + 2]);
      d.normals.push_back(glm::dot(v, v) > 0.f ? glm::normalize(v) : Vec3(0, 1, 0));
    }
  }
  if (!uv.empty()) {
    if (uv.size() != 2 * n) {
      r.error = fmt::format("{} uvs for {} vertices", uv.size() / 2, n);
      return r;
    }
    for (std::size_t i = 0; i < n; ++i) d.uvs.emplace_back(uv[2 * i], uv[2 * i + 1]);
  } else {
    d.uvs.assign(n, Vec2(0.f));
  }
  // Checked before normals are made from the faces, so that a bad index is reported.
  const bool makeNormals = d.normals.empty();
  // Placeholders, so that Validate's count of normals matches; ComputeNormals overwrites them
  // below.
  if (makeNormals) d.normals.assign(n, Vec3(0, 1, 0));
  if (std::string why = d.Validate(); !why.empty()) {
    r.error = why;
    return r;
  }
  if (makeNormals) ComputeNormals(d);
  r.mesh = std::make_shared<Mesh>(std::move(d), std::move(name));
  return r;
}

MeshLoad LoadMeshFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  MeshLoad r;
  if (!in) {
    r.error = "cannot be read";
  } else {
    std::ostringstream text;
    text << in.rdbuf();
    r = ParseMeshJson(text.str(), file.stem().string());
  }
  if (!r) log::Errorf("Mesh {}: {}", file.string(), r.error);
  return r;
}

}  // namespace pc
