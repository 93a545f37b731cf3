#include "engine/render/ModelFile.hpp"

#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <assimp/Importer.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>

#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Primitives.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define PC_MODEL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PC_MODEL_ASAN 1
#endif
#endif
#ifdef PC_MODEL_ASAN
// assimp 5.2's OBJ importer leaks the meshes it was building when it refuses a file (it
// throws past them); that is the library's, not ours to mend, so LeakSanitizer is told to
// look away from that library alone.
extern "C" const char* __lsan_default_suppressions() {  // NOLINT(bugprone-reserved-identifier)
  return "leak:libassimp.so\n";
}
#endif

namespace pc {
namespace {

// Triangles only, the node hierarchy flattened into the vertices, shared corners joined.
// Normals are made (flat) only where the file has none.
constexpr unsigned kSteps = aiProcess_Triangulate | aiProcess_JoinIdenticalVertices |
                            aiProcess_PreTransformVertices | aiProcess_GenNormals |
                            aiProcess_SortByPType | aiProcess_FindDegenerates |
                            aiProcess_FindInvalidData | aiProcess_ValidateDataStructure;

// The whole file, or nothing when it cannot be read or is larger than kMaxModelBytes.
std::optional<std::string> ReadSmallFile(const std::filesystem::path& file) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec || size > kMaxModelBytes) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text(static_cast<std::size_t>(size), '\0');
  if (!in.read(text.data(), static_cast<std::streamsize>(size))) return std::nullopt;
  return text;
}

// The palette is one row of texels: far below any GL's smallest maximum texture size.
constexpr std::size_t kMaxPaletteColours = 1024;

bool Finite(const aiVector3D& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

struct Look {
  Color color{0.8f, 0.8f, 0.8f, 1.f};
  Color emissive{0.f, 0.f, 0.f, 1.f};
  std::string name;
};

Look ReadLook(const aiMaterial& m) {
  Look look;
  aiColor4D c;
  if (m.Get(AI_MATKEY_COLOR_DIFFUSE, c) == AI_SUCCESS)
    look.color = {c.r, c.g, c.b, 1.f};
  else if (m.Get(AI_MATKEY_BASE_COLOR, c) == AI_SUCCESS)
    look.color = {c.r, c.g, c.b, c.a};
  float opacity = 1.f;
  if (m.Get(AI_MATKEY_OPACITY, opacity) == AI_SUCCESS) look.color.a = opacity;
  if (m.Get(AI_MATKEY_COLOR_EMISSIVE, c) == AI_SUCCESS) look.emissive = {c.r, c.g, c.b, 1.f};
  auto clamp01 = [](float& f) { f = std::isfinite(f) ? std::clamp(f, 0.f, 1.f) : 0.f; };
  for (Color* k : {&look.color, &look.emissive}) {
    clamp01(k->r);
    clamp01(k->g);
    clamp01(k->b);
    clamp01(k->a);
  }
  aiString name;
  if (m.Get(AI_MATKEY_NAME, name) == AI_SUCCESS) look.name = name.C_Str();
  return look;
}

// Appends one assimp mesh to `out`, mirrored to the engine's axes; `uv` set for every
// vertex when given (the palette), else the file's first uv channel.
void Append(const aiMesh& src, MeshData& out, const Vec2* uv) {
  const auto base = static_cast<uint32_t>(out.positions.size());
  for (unsigned i = 0; i < src.mNumVertices; ++i) {
    const aiVector3D& p = src.mVertices[i];
    out.positions.emplace_back(p.x, p.y, -p.z);
    const aiVector3D n = src.mNormals ? src.mNormals[i] : aiVector3D(0.f, 1.f, 0.f);
    const Vec3 nn(n.x, n.y, -n.z);
    const float len = glm::length(nn);
    out.normals.push_back(std::isfinite(len) && len > 1e-6f ? nn / len : Up());
    if (uv)
      out.uvs.push_back(*uv);
    else if (src.mTextureCoords[0])
      out.uvs.emplace_back(src.mTextureCoords[0][i].x, src.mTextureCoords[0][i].y);
    else
      out.uvs.emplace_back(0.f);
  }
  for (unsigned f = 0; f < src.mNumFaces; ++f) {
    const aiFace& face = src.mFaces[f];
    if (face.mNumIndices != 3) continue;  // points and lines left by the triangulation
    // Mirroring z turns the winding over; swapping two corners turns it back.
    out.indices.push_back(base + face.mIndices[0]);
    out.indices.push_back(base + face.mIndices[2]);
    out.indices.push_back(base + face.mIndices[1]);
  }
}

MaterialPtr PartMaterial(const Look& look, const std::string& model) {
  auto m = std::make_shared<Material>();
  m->name = "model:" + model + (look.name.empty() ? "" : "/" + look.name);
  m->color = look.color;
  m->emissive = look.emissive;
  m->transparent = look.color.a < 1.f;
  return m;
}

ModelLoad Convert(const aiScene* scene, const char* importerError, std::string name,
                  ModelOptions options) {
  ModelLoad r;
  if (!scene || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) || !scene->mRootNode) {
    r.error = importerError && *importerError ? importerError : "not a model file assimp reads";
    return r;
  }
  // The meshes that hold triangles, grouped by material, and checked before anything is
  // made of them.
  std::map<unsigned, std::vector<const aiMesh*>> byMaterial;
  std::size_t vertices = 0;
  for (unsigned i = 0; i < scene->mNumMeshes; ++i) {
    const aiMesh* m = scene->mMeshes[i];
    if (!m || !(m->mPrimitiveTypes & aiPrimitiveType_TRIANGLE) || m->mNumVertices == 0) continue;
    for (unsigned v = 0; v < m->mNumVertices; ++v)
      if (!Finite(m->mVertices[v])) {
        r.error = fmt::format("mesh {} has a position that is not a finite number", i);
        return r;
      }
    vertices += m->mNumVertices;
    if (vertices > kMaxModelVertices) {
      r.error = fmt::format("more than {} vertices", kMaxModelVertices);
      return r;
    }
    byMaterial[m->mMaterialIndex < scene->mNumMaterials ? m->mMaterialIndex : 0u].push_back(m);
  }
  if (byMaterial.empty()) {
    r.error = "it holds no triangles";
    return r;
  }
  auto look = [&](unsigned material) {
    return material < scene->mNumMaterials && scene->mMaterials[material]
               ? ReadLook(*scene->mMaterials[material])
               : Look{};
  };

  auto model = std::make_shared<Model>();
  model->name = name;
  auto add = [&](MeshData data, MaterialPtr material, const std::string& partName) -> bool {
    if (data.indices.empty()) return true;
    if (std::string why = data.Validate(); !why.empty()) {
      r.error = why;
      return false;
    }
    model->parts.push_back(
        {std::make_shared<Mesh>(std::move(data), partName), std::move(material)});
    return true;
  };

  if (options.merge == ModelMerge::Palette) {
    if (byMaterial.size() > kMaxPaletteColours) {
      r.error = fmt::format("{} materials, more than a palette holds ({})", byMaterial.size(),
                            kMaxPaletteColours);
      return r;
    }
    const int n = static_cast<int>(byMaterial.size());
    Image palette;
    palette.Resize(n, 1);
    MeshData data;
    int k = 0;
    for (const auto& [material, meshes] : byMaterial) {
      const Look l = look(material);
      palette.Set(k, 0, {l.color.r, l.color.g, l.color.b, 1.f});
      const Vec2 uv((static_cast<float>(k) + 0.5f) / static_cast<float>(n), 0.5f);
      for (const aiMesh* m : meshes) Append(*m, data, &uv);
      ++k;
    }
    auto material = std::make_shared<Material>();
    material->name = "model:" + name;
    material->texture = std::make_shared<Texture>(std::move(palette), name + " palette",
                                                  TextureSampling{false, false});
    material->specular = 0.15f;
    if (!add(std::move(data), std::move(material), name)) return r;
  } else {
    for (const auto& [material, meshes] : byMaterial) {
      MeshData data;
      for (const aiMesh* m : meshes) Append(*m, data, nullptr);
      const Look l = look(material);
      if (!add(std::move(data), PartMaterial(l, name), name + "/" + l.name)) return r;
    }
  }
  if (model->parts.empty()) {
    r.error = "it holds no triangles";
    return r;
  }
  model->bounds = model->parts.front().mesh->bounds();
  for (const ModelPart& p : model->parts) {
    model->bounds.min = glm::min(model->bounds.min, p.mesh->bounds().min);
    model->bounds.max = glm::max(model->bounds.max, p.mesh->bounds().max);
  }
  r.model = std::move(model);
  return r;
}

// assimp 5.2's OBJ and MTL readers trust what they read: a face naming a corner that is
// not there, or a statement cut short, can make them read out of bounds. So before assimp
// sees OBJ text, every statement is checked for what the reader relies on: known
// statements, numbers where numbers go, face corners naming vertices (and uvs and normals)
// that came before. Empty when the text is sound; otherwise the line and what is wrong.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

bool Number(std::string_view w) {
  if (w.empty() || w.size() > 64) return false;
  const std::string text(w);
  char* end = nullptr;
  const float f = std::strtof(text.c_str(), &end);
  return end == text.c_str() + text.size() && std::isfinite(f);
}

// A corner index: 1..count, or -1..-count counting back.
bool Index(std::string_view w, std::size_t count) {
  if (w.empty() || w.size() > 12) return false;
  std::size_t i = w[0] == '-' ? 1 : 0;
  if (i == w.size()) return false;
  int64_t v = 0;
  for (; i < w.size(); ++i) {
    if (w[i] < '0' || w[i] > '9') return false;
    v = v * 10 + (w[i] - '0');
  }
  return v >= 1 && static_cast<std::size_t>(v) <= count;
}

// Calls `each(lineNumber, words)` for every statement; false with `error` set at the first
// control character (binary data is no OBJ or MTL text).
template <class Each>
bool Statements(std::string_view text, std::string& error, Each each) {
  std::size_t lineNumber = 0;
  for (std::size_t at = 0; at <= text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    for (const char ch : line)
      if (static_cast<unsigned char>(ch) < 0x20 && ch != '\t') {
        error = fmt::format("line {}: a control character: not text", lineNumber);
        return false;
      }
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
      line = line.substr(0, hash);
    const std::vector<std::string_view> words = Words(line);
    if (!words.empty() && !each(lineNumber, words)) return false;
    if (end == text.size()) break;
  }
  return true;
}

std::string CheckObjText(std::string_view text) {
  std::string error;
  std::size_t v = 0, vt = 0, vn = 0;
  Statements(text, error, [&](std::size_t n, const std::vector<std::string_view>& w) {
    const std::string_view key = w[0];
    auto fail = [&](std::string_view why) {
      error = fmt::format("line {}: {} ({})", n, why, key);
      return false;
    };
    if (key == "v" || key == "vn" || key == "vt" || key == "vp") {
      const std::size_t least = key == "v" || key == "vn" ? 3 : 1;
      if (w.size() < least + 1 || w.size() > 7) return fail("the wrong count of numbers");
      for (std::size_t i = 1; i < w.size(); ++i)
        if (!Number(w[i])) return fail("not a number");
      if (key == "v") ++v;
      if (key == "vt") ++vt;
      if (key == "vn") ++vn;
      return true;
    }
    if (key == "f" || key == "l" || key == "p") {
      const std::size_t least = key == "f" ? 3 : key == "l" ? 2 : 1;
      if (w.size() < least + 1) return fail("too few corners");
      for (std::size_t i = 1; i < w.size(); ++i) {
        const std::string_view c = w[i];
        const std::size_t s1 = c.find('/');
        const std::size_t s2 = s1 == std::string_view::npos ? s1 : c.find('/', s1 + 1);
        if (s2 != std::string_view::npos && c.find('/', s2 + 1) != std::string_view::npos)
          return fail("a corner with more than three parts");
        if (!Index(c.substr(0, s1), v)) return fail("a corner naming no vertex");
        if (s1 == std::string_view::npos) continue;
        const std::string_view uv =
            c.substr(s1 + 1, s2 == std::string_view::npos ? s2 : s2 - s1 - 1);
        if (!uv.empty() && !Index(uv, vt)) return fail("a corner naming no uv");
        if (s2 != std::string_view::npos && !Index(c.substr(s2 + 1), vn))
          return fail("a corner naming no normal");
      }
      return true;
    }
    if (key == "o" || key == "g" || key == "usemtl" || key == "mtllib") {
      if (w.size() < 2) return fail("no name");
      return true;
    }
    if (key == "s") return w.size() == 2 ? true : fail("not one smoothing group");
    return fail("an unknown statement");
  });
  return error;
}

std::string CheckMtlText(std::string_view text) {
  std::string error;
  Statements(text, error, [&](std::size_t n, const std::vector<std::string_view>& w) {
    const std::string_view key = w[0];
    auto fail = [&](std::string_view why) {
      error = fmt::format("line {}: {} ({})", n, why, key);
      return false;
    };
    const bool colour = key == "Ka" || key == "Kd" || key == "Ks" || key == "Ke" || key == "Tf";
    const bool scalar = key == "Ns" || key == "Ni" || key == "d" || key == "Tr" || key == "illum" ||
                        key == "sharpness";
    if (colour || scalar) {
      if (w.size() < 2 || w.size() > (colour ? 4u : 2u)) return fail("the wrong count of numbers");
      for (std::size_t i = 1; i < w.size(); ++i)
        if (!Number(w[i])) return fail("not a number");
      return true;
    }
    if (key == "newmtl") return w.size() >= 2 ? true : fail("no name");
    // Texture maps and the rest: assimp reads their names, which the game does not use.
    return w.size() >= 2 ? true : fail("no value");
  });
  return error;
}

// The checks above for an OBJ file and the .mtl files it names beside it.
std::string CheckObjFile(const std::filesystem::path& file) {
  const std::optional<std::string> text = ReadSmallFile(file);
  if (!text) return "cannot be read or is too large";
  if (std::string why = CheckObjText(*text); !why.empty()) return why;
  std::string error;
  Statements(*text, error, [&](std::size_t, const std::vector<std::string_view>& w) {
    if (w[0] != "mtllib") return true;
    for (std::size_t i = 1; i < w.size(); ++i) {
      const std::filesystem::path mtl = file.parent_path() / std::string(w[i]);
      std::error_code ec;
      if (!std::filesystem::is_regular_file(mtl, ec)) continue;  // assimp goes on without
      const std::optional<std::string> m = ReadSmallFile(mtl);
      if (!m) {
        error = fmt::format("{} cannot be read or is too large", mtl.filename().string());
        return false;
      }
      if (std::string why = CheckMtlText(*m); !why.empty()) {
        error = fmt::format("{}: {}", mtl.filename().string(), why);
        return false;
      }
    }
    return true;
  });
  return error;
}

void Configure(Assimp::Importer& importer) {
  // Points and lines are dropped rather than kept as meshes of their own.
  importer.SetPropertyInteger(AI_CONFIG_PP_SBP_REMOVE,
                              aiPrimitiveType_POINT | aiPrimitiveType_LINE);
}

}  // namespace

ModelLoad ParseModel(std::string_view bytes, std::string_view formatHint, std::string name,
                     ModelOptions options) {
  if (bytes.empty()) return {nullptr, "the file is empty"};
  if (bytes.size() > kMaxModelBytes) return {nullptr, "the file is too large"};
  if (formatHint == "obj")
    if (std::string why = CheckObjText(bytes); !why.empty()) return {nullptr, why};
  Assimp::Importer importer;
  Configure(importer);
  const std::string hint(formatHint);
  const aiScene* scene =
      importer.ReadFileFromMemory(bytes.data(), bytes.size(), kSteps, hint.c_str());
  return Convert(scene, importer.GetErrorString(), std::move(name), options);
}

ModelLoad LoadModelFile(const std::filesystem::path& file, ModelOptions options) {
  ModelLoad r;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    r.error = "is missing or not a file";
  } else if (std::filesystem::file_size(file, ec) == 0) {
    r.error = "is empty";
  } else if (std::string why = file.extension() == ".obj" ? CheckObjFile(file) : ""; !why.empty()) {
    r.error = why;
  } else {
    Assimp::Importer importer;
    Configure(importer);
    const aiScene* scene = importer.ReadFile(file.string(), kSteps);
    r = Convert(scene, importer.GetErrorString(), file.stem().string(), options);
  }
  if (!r) log::Errorf("Model {}: {}", file.string(), r.error);
  return r;
}

ModelPtr LoadModelOrStandIn(const std::filesystem::path& file, ModelOptions options) {
  if (ModelLoad r = LoadModelFile(file, options)) return r.model;
  auto model = std::make_shared<Model>();
  model->name = file.stem().string();
  model->standIn = true;
  auto material = std::make_shared<Material>();
  material->name = "model:stand-in";
  material->color = {1.f, 0.f, 1.f, 1.f};
  // A unit box standing on y = 0, like the models it stands in for.
  MeshData box = primitives::Box(Vec3(1.f));
  for (Vec3& p : box.positions) p.y += 0.5f;
  model->parts.push_back({std::make_shared<Mesh>(std::move(box), "stand-in"), std::move(material)});
  model->bounds = model->parts.front().mesh->bounds();
  return model;
}

}  // namespace pc
