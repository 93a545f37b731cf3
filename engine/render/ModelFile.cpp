#include "engine/render/ModelFile.hpp"

#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <assimp/Importer.hpp>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Primitives.hpp"

namespace pc {
namespace {

// Triangles only, the node hierarchy flattened into the vertices, shared corners joined.
// Normals are made (flat) only where the file has none.
constexpr unsigned kSteps = aiProcess_Triangulate | aiProcess_JoinIdenticalVertices |
                            aiProcess_PreTransformVertices | aiProcess_GenNormals |
                            aiProcess_SortByPType | aiProcess_FindDegenerates |
                            aiProcess_FindInvalidData | aiProcess_ValidateDataStructure;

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

void Configure(Assimp::Importer& importer) {
  // Points and lines are dropped rather than kept as meshes of their own.
  importer.SetPropertyInteger(AI_CONFIG_PP_SBP_REMOVE,
                              aiPrimitiveType_POINT | aiPrimitiveType_LINE);
}

}  // namespace

ModelLoad ParseModel(std::string_view bytes, std::string_view formatHint, std::string name,
                     ModelOptions options) {
  if (bytes.empty()) return {nullptr, "the file is empty"};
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
