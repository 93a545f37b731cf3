// The model loader over assimp: a shipped model reads as one palette mesh in its own
// colours, stood on the ground and facing the engine's forward; a file with two materials
// keeps them apart or merges them as asked; missing, empty and broken files give an error
// (and a stand-in box where asked), never a crash.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "engine/core/Log.hpp"
#include "engine/render/ModelFile.hpp"

namespace pc {
namespace {

const std::filesystem::path kModels = std::filesystem::path(PC_SOURCE_DIR) / "data" / "models";

// Two unit triangles in the file's right-handed axes, each with its own material: a red one
// facing +z (towards a viewer at +z) at z = 1 and a blue one at z = 2.
constexpr const char* kTwoMaterialsObj = R"(mtllib two.mtl
v 0 0 1
v 1 0 1
v 0 1 1
v 0 0 2
v 1 0 2
v 0 1 2
usemtl red
f 1 2 3
usemtl blue
f 4 5 6
)";
constexpr const char* kTwoMaterialsMtl = R"(newmtl red
Kd 1 0 0
newmtl blue
Kd 0 0 1
d 0.5
)";

struct ModelFileTest : ::testing::Test {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("pc_models_" + std::to_string(getpid()));
  ModelFileTest() { std::filesystem::create_directories(dir); }
  ~ModelFileTest() override { std::filesystem::remove_all(dir); }
  std::filesystem::path Write(const std::string& name, std::string_view text) {
    std::ofstream(dir / name, std::ios::binary) << text;
    return dir / name;
  }
};

// Colour of the palette texel a vertex's uv points at.
Color PaletteColour(const Model& m, std::size_t vertex) {
  const ModelPart& p = m.parts.front();
  const Image& img = p.material->texture->image();
  const Vec2 uv = p.mesh->data().uvs[vertex];
  return img.At(static_cast<int>(uv.x * static_cast<float>(img.width)), 0);
}

TEST_F(ModelFileTest, AShippedModelIsOneMeshInItsOwnColoursStandingOnTheGround) {
  LogCapture log;
  const ModelLoad cone = LoadModelFile(kModels / "cone.obj");
  ASSERT_TRUE(cone) << cone.error;
  EXPECT_TRUE(log.lines().empty());
  const Model& m = *cone.model;
  EXPECT_FALSE(m.standIn);
  ASSERT_EQ(m.parts.size(), 1u) << "one mesh and one material: one instanced draw";
  const MeshData& d = m.parts[0].mesh->data();
  EXPECT_TRUE(d.Validate().empty()) << d.Validate();
  EXPECT_GT(d.triangleCount(), 100u);
  // The traffic cone: 0.7 m high on y = 0, 0.38 m across, centred.
  EXPECT_NEAR(m.bounds.min.y, 0.f, 1e-3f);
  EXPECT_NEAR(m.bounds.max.y, 0.7f, 0.01f);
  EXPECT_NEAR(m.bounds.max.x - m.bounds.min.x, 0.38f, 0.01f);
  EXPECT_NEAR(m.bounds.center().x, 0.f, 0.01f);
  // Red plastic at the top, white bands below: both colours are in the palette, and the
  // tip is red.
  const ModelPart& part = m.parts[0];
  ASSERT_TRUE(part.material->texture);
  EXPECT_FALSE(part.material->texture->sampling().smooth) << "palette texels are never blended";
  std::size_t top = 0;
  for (std::size_t i = 0; i < d.positions.size(); ++i)
    if (d.positions[i].y > d.positions[top].y) top = i;
  const Color tip = PaletteColour(m, top);
  EXPECT_GT(tip.r, 0.5f);
  EXPECT_LT(tip.g, 0.1f);
  bool white = false;
  for (std::size_t i = 0; i < d.positions.size(); ++i) {
    const Color c = PaletteColour(m, i);
    white |= c.r > 0.5f && c.g > 0.5f && c.b > 0.5f;
  }
  EXPECT_TRUE(white) << "the white bands are kept";
}

TEST_F(ModelFileTest, EveryShippedModelLoadsWithItsFrontFacesTowardsItsNormals) {
  // The winding survives the change of axes: a triangle's cross(b - a, c - a) points the
  // way its corners' normals do (mirroring z without turning the winding over would make
  // every front face a back face, culled).
  for (const char* name :
       {"small-car", "van", "truck", "bus", "street-lamp", "bench", "cone", "bin", "tree"}) {
    SCOPED_TRACE(name);
    const ModelLoad r = LoadModelFile(kModels / (std::string(name) + ".obj"));
    ASSERT_TRUE(r) << r.error;
    ASSERT_EQ(r.model->parts.size(), 1u);
    const MeshData& d = r.model->parts[0].mesh->data();
    double along = 0, against = 0;
    for (std::size_t t = 0; t < d.indices.size(); t += 3) {
      const uint32_t a = d.indices[t], b = d.indices[t + 1], c = d.indices[t + 2];
      const Vec3 n = glm::cross(d.positions[b] - d.positions[a], d.positions[c] - d.positions[a]);
      const float s = glm::dot(n, d.normals[a] + d.normals[b] + d.normals[c]);
      (s > 0 ? along : against) += std::abs(s);
    }
    EXPECT_GT(along, 20.0 * against);
  }
}

TEST_F(ModelFileTest, MaterialsStayApartOrMergeIntoAPaletteAndZIsMirrored) {
  Write("two.mtl", kTwoMaterialsMtl);
  const auto file = Write("two.obj", kTwoMaterialsObj);

  const ModelLoad apart = LoadModelFile(file, {ModelMerge::ByMaterial});
  ASSERT_TRUE(apart) << apart.error;
  ASSERT_EQ(apart.model->parts.size(), 2u);
  const ModelPart* red = nullptr;
  const ModelPart* blue = nullptr;
  for (const ModelPart& p : apart.model->parts) (p.material->color.r > 0.5f ? red : blue) = &p;
  ASSERT_TRUE(red && blue);
  EXPECT_EQ(red->material->color, (Color{1.f, 0.f, 0.f, 1.f}));
  EXPECT_FALSE(red->material->transparent);
  EXPECT_TRUE(blue->material->transparent) << "d 0.5 is see-through";
  EXPECT_FLOAT_EQ(blue->material->color.a, 0.5f);
  // z is mirrored (1 becomes -1) and the triangle still faces the viewer it faced, now at
  // -z: its cross(b - a, c - a) points to -z.
  const MeshData& rd = red->mesh->data();
  for (const Vec3& p : rd.positions) EXPECT_FLOAT_EQ(p.z, -1.f);
  const Vec3 n = glm::cross(rd.positions[rd.indices[1]] - rd.positions[rd.indices[0]],
                            rd.positions[rd.indices[2]] - rd.positions[rd.indices[0]]);
  EXPECT_LT(n.z, 0.f);
  EXPECT_LT(rd.normals[0].z, -0.99f) << "normals are mirrored with the positions";

  const ModelLoad merged = LoadModelFile(file);
  ASSERT_TRUE(merged) << merged.error;
  ASSERT_EQ(merged.model->parts.size(), 1u);
  const MeshData& md = merged.model->parts[0].mesh->data();
  ASSERT_EQ(md.vertexCount(), 6u);
  for (std::size_t i = 0; i < md.vertexCount(); ++i) {
    const Color c = PaletteColour(*merged.model, i);
    if (md.positions[i].z > -1.5f)
      EXPECT_EQ(c, (Color{1.f, 0.f, 0.f, 1.f})) << i;
    else
      EXPECT_EQ(c, (Color{0.f, 0.f, 1.f, 1.f})) << i;
  }
  EXPECT_FALSE(merged.model->parts[0].material->transparent) << "a palette mesh is opaque";
}

TEST_F(ModelFileTest, MissingEmptyAndBrokenFilesAreRefusedWithTheFileNamed) {
  const struct {
    const char* what;
    const char* file;
    const char* text;  // null: not written
    const char* expected;
  } cases[] = {
      {"a missing file", "gone.obj", nullptr, "missing"},
      {"an empty file", "empty.obj", "", "empty"},
      {"no faces", "points.obj", "v 0 0 0\nv 1 0 0\n", ""},
      {"a face naming no vertex", "bad.obj", "v 0 0 0\nf 1 7 9\n", ""},
      {"not a model at all", "noise.glb", "glTF\x02garbage that is no binary glTF", ""},
      // Corners that are no numbers: assimp's own reader read out of bounds on this one.
      {"a face of garbage", "garbage.obj",
       "v 0 0 1\nv 0 1 0\nv 1 1 0\nf 1 2 3\nf \xd6\xdf\xcc 3 \xe8\xe8\xe8 1\n",
       "line 5: a corner naming no vertex"},
      {"a uv that is not there", "uv.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nf 1/1 2/2 3/1\n",
       "line 5: a corner naming no uv"},
      {"a vertex cut short", "short.obj", "v 0 0\n", "line 1: the wrong count of numbers"},
      {"binary data", "binary.obj", "v 0 0 0\n\x01\x02\x03\n", "line 2: a control character"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto file = c.text ? Write(c.file, c.text) : dir / c.file;
    LogCapture log;
    const ModelLoad r = LoadModelFile(file);
    EXPECT_FALSE(r);
    EXPECT_FALSE(r.error.empty());
    EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error;
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.lines()[0].text.find(c.file), std::string::npos) << log.lines()[0].text;

    const ModelPtr standIn = LoadModelOrStandIn(file);
    ASSERT_TRUE(standIn);
    EXPECT_TRUE(standIn->standIn);
    ASSERT_EQ(standIn->parts.size(), 1u);
    EXPECT_NEAR(standIn->bounds.min.y, 0.f, 1e-6f) << "the box stands on the ground";
    EXPECT_NEAR(standIn->bounds.max.y, 1.f, 1e-6f);
  }
}

TEST_F(ModelFileTest, TheFileThatCrashedAssimpsReaderIsRefusedBeforeItIsRead) {
  // Found by fuzz_model: garbage where a face's corners go made assimp 5.2 read out of bounds.
  const auto file = std::filesystem::path(PC_SOURCE_DIR) / "fuzz/corpus/model/bad-corners.obj";
  LogCapture log;
  const ModelLoad r = LoadModelFile(file);
  EXPECT_FALSE(r);
  EXPECT_EQ(r.error, "line 4: a corner naming no vertex (f)");
}

TEST_F(ModelFileTest, ABrokenMaterialFileBesideTheModelIsNamed) {
  Write("two.mtl", "newmtl red\nKd\n");
  LogCapture log;
  const ModelLoad r = LoadModelFile(Write("two.obj", kTwoMaterialsObj));
  EXPECT_FALSE(r);
  EXPECT_EQ(r.error, "two.mtl: line 2: the wrong count of numbers (Kd)");
  EXPECT_TRUE(LoadModelOrStandIn(dir / "two.obj")->standIn);
}

TEST_F(ModelFileTest, BytesInMemoryParseWithoutTheFilesTheyName) {
  const ModelLoad r = ParseModel(kTwoMaterialsObj, "obj", "two");
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(r.model->parts.size(), 1u);
  EXPECT_EQ(r.model->name, "two");
  EXPECT_FALSE(ParseModel("", "obj"));
  EXPECT_FALSE(ParseModel("v 1 2 3\nf 1 1 1\n", "obj")) << "a degenerate face alone is nothing";
}

}  // namespace
}  // namespace pc
