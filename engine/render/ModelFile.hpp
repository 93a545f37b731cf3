#pragma once
// Model files (Wavefront OBJ with its .mtl, glTF, and the other formats assimp reads) as
// the engine's meshes and materials. Materials give their diffuse colour, opacity and
// emissive colour; textures named by a file are not read (the game's models carry their
// colours in the materials, see scripts/make-models.py).
//
// Axes: files are right-handed (+y up, the front towards +z in glTF's convention); the
// loader mirrors z to the engine's left-handed axes and turns the winding over so that front
// faces stay front faces (MeshData::indices). A model whose front faces -z in its file faces
// the engine's Forward() once loaded.
//
// Main thread (it logs); no GL calls: the meshes are uploaded when first drawn.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"

namespace pc {

struct ModelPart {
  MeshPtr mesh;
  MaterialPtr material;
};

struct Model {
  std::string name;
  std::vector<ModelPart> parts;  // never empty
  Bounds bounds;                 // of every part, in the model's space (metres)
  bool standIn = false;          // the box given in place of a file that could not be used
};

using ModelPtr = std::shared_ptr<const Model>;

enum class ModelMerge {
  // One part per material of the file.
  ByMaterial,
  // One part for the whole model: one mesh whose uvs point into a palette texture of the
  // materials' colours (one texel each, sampled without filtering), one opaque material.
  // Every copy of the model is then one instanced draw. Opacity is dropped.
  Palette,
};

struct ModelOptions {
  ModelMerge merge = ModelMerge::Palette;
};

struct ModelLoad {
  ModelPtr model;     // null when the content cannot be used
  std::string error;  // what is wrong, for the log
  explicit operator bool() const { return model != nullptr; }
};

// Reads and converts the bytes of a model file; `formatHint` is its extension without the
// dot ("obj", "glb"). Files the model names (an OBJ's .mtl) are not found from memory.
// No log line: the caller knows what it was and logs.
ModelLoad ParseModel(std::string_view bytes, std::string_view formatHint, std::string name = {},
                     ModelOptions options = {});
// Reads a file (and the files it names beside it). Logs an error naming the file when it
// cannot be used.
ModelLoad LoadModelFile(const std::filesystem::path& file, ModelOptions options = {});
// As LoadModelFile, but a file that cannot be used gives a stand-in: a 1 m box in a loud
// magenta (`standIn` set), so that a scene built from bad content still builds and shows
// where the model is missing. Never null.
ModelPtr LoadModelOrStandIn(const std::filesystem::path& file, ModelOptions options = {});

// A model bigger than this is refused (vertices over all meshes): the content has gone
// wrong, and a fuzzed file must not make the loader allocate without bound.
inline constexpr std::size_t kMaxModelVertices = 1'000'000;
// A model file (and an OBJ's .mtl) larger than this is refused unread, for the same reason.
inline constexpr std::uintmax_t kMaxModelBytes = 64u << 20;

}  // namespace pc
