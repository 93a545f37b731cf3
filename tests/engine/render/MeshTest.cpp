// Procedural primitives and the JSON mesh format (no GL needed).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "engine/core/Log.hpp"
#include "engine/render/MeshJson.hpp"
#include "engine/render/Primitives.hpp"
#include "tests/support/TempRoot.hpp"

namespace pc {
namespace {

// One shape and the corners its bounds must have. The maker is a plain function pointer, so the
// lambdas in the list below can capture nothing.
struct PrimitiveCase {
  const char* name;
  MeshData (*make)();
  Vec3 min, max;
};
// GoogleTest finds this by argument lookup and prints the name in a failure instead of the
// struct's raw bytes.
void PrintTo(const PrimitiveCase& c, std::ostream* os) {
  *os << c.name;
}

class Primitive : public ::testing::TestWithParam<PrimitiveCase> {};

// Every triangle must face the way its normals point (clockwise seen from the front,
// which the renderer's back-face culling relies on), and no normal may point inwards.
TEST_P(Primitive, IsValidWindsOutwardsAndFillsItsBounds) {
  const PrimitiveCase& c = GetParam();
  const MeshData d = c.make();
  ASSERT_EQ(d.Validate(), "");
  // The shapes are convex around this point, so an outward normal never points back towards it.
  const Vec3 centre = (c.min + c.max) * 0.5f;
  // Plane has no height and Quad no depth. Their centre lies in the surface itself, where the
  // inward test would compare about zero with zero, so it is skipped.
  const bool flat = c.min.y == c.max.y || c.min.z == c.max.z;
  for (std::size_t t = 0; t < d.indices.size(); t += 3) {
    const Vec3 a = d.positions[d.indices[t]], b = d.positions[d.indices[t + 1]],
               e = d.positions[d.indices[t + 2]];
    // With a = (0,0,0), b = (0,1,0), e = (1,1,0) the cross product is (0,0,-1): towards a viewer
    // at -z, who sees the corners run clockwise.
    const Vec3 face = glm::cross(b - a, e - a);
    const Vec3 n =
        d.normals[d.indices[t]] + d.normals[d.indices[t + 1]] + d.normals[d.indices[t + 2]];
    // The comparison is strict, so a triangle without area, whose cross product is zero, fails as
    // well.
    ASSERT_GT(glm::dot(face, n), 0.f) << "triangle " << t / 3 << " winds against its normals";
    if (!flat) {
      // The small negative allowance absorbs float rounding.
      ASSERT_GE(glm::dot(n, (a + b + e) / 3.f - centre), -1e-4f)
          << "triangle " << t / 3 << " faces inwards";
    }
  }
  for (const Vec3& n : d.normals) ASSERT_NEAR(glm::length(n), 1.f, 1e-4f);
  for (const Vec2& uv : d.uvs) {
    ASSERT_GE(uv.x, -1e-5f);
    ASSERT_LE(uv.x, 1.f + 1e-5f);
  }
  const Bounds b = d.ComputeBounds();
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(b.min[i], c.min[i], 1e-3f) << "axis " << i;
    EXPECT_NEAR(b.max[i], c.max[i], 1e-3f) << "axis " << i;
  }
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Shapes, Primitive,
    ::testing::Values(
        PrimitiveCase{"Box",
                      [] {
                        // These are full sizes: 2 x 1 x 4 around the origin gives corners at 1,
                        // 0.5 and 2.
                        return primitives::Box({2, 1, 4});
                      },
                      {-1, -0.5f, -2},
                      {1, 0.5f, 2}},
        PrimitiveCase{
            "Cylinder", [] { return primitives::Cylinder(); }, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        PrimitiveCase{"Sphere",
                      [] { return primitives::Sphere(); },
                      {-0.5f, -0.5f, -0.5f},
                      {0.5f, 0.5f, 0.5f}},
        PrimitiveCase{"Capsule",
                      [] { return primitives::Capsule(0.5f, 3.f); },
                      {-0.5f, -1.5f, -0.5f},
                      {0.5f, 1.5f, 0.5f}},
        PrimitiveCase{"Plane", [] { return primitives::Plane(); }, {-5, 0, -5}, {5, 0, 5}},
        PrimitiveCase{
            "Quad", [] { return primitives::Quad(); }, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Primitives, PlaneFacesUpAndQuadFacesACameraLookingAlongZ) {
  for (const Vec3& n : primitives::Plane().normals) EXPECT_EQ(n, Vec3(0, 1, 0));
  for (const Vec3& n : primitives::Quad().normals) EXPECT_EQ(n, Vec3(0, 0, -1));
  // The capitalised Primitives hands out a shared mesh, while the lower-case namespace returns
  // plain mesh data. Equality here is between the shared handles.
  EXPECT_EQ(Primitives::Box(), Primitives::Box()) << "one shared mesh, so boxes batch";
  // Six faces of two triangles each.
  EXPECT_EQ(primitives::Box().triangleCount(), 12u);
}

TEST(MeshJson, ReadsPositionsNormalsUvsAndIndices) {
  // The fourth normal is given with length 2, so the check on normals[3] can tell a normalised
  // value from a copied one.
  const auto r = ParseMeshJson(R"({"name": "ramp",
    "positions": [0,0,0, 0,1,0, 1,1,0, 1,0,0],
    "normals":   [0,0,-1, 0,0,-1, 0,0,-1, 0,0,-2],
    "uvs": [0,0, 0,1, 1,1, 1,0],
    "indices": [0,1,2, 0,2,3]})");
  ASSERT_TRUE(r) << r.error;
  const MeshData& d = r.mesh->data();
  EXPECT_EQ(r.mesh->name(), "ramp");
  EXPECT_EQ(d.vertexCount(), 4u);
  EXPECT_EQ(d.triangleCount(), 2u);
  EXPECT_EQ(d.normals[3], Vec3(0, 0, -1)) << "normals are made unit length";
  EXPECT_EQ(d.uvs[2], Vec2(1, 1));
  EXPECT_EQ(r.mesh->bounds().max, Vec3(1, 1, 0));
}

TEST(MeshJson, MakesNormalsUvsAndIndicesThatAreLeftOut) {
  const auto r = ParseMeshJson(R"({"positions": [0,0,0, 0,1,0, 1,1,0]})", "tri");
  ASSERT_TRUE(r) << r.error;
  const MeshData& d = r.mesh->data();
  // Without indices the vertices are taken in file order, three to a triangle.
  EXPECT_EQ(d.indices, (std::vector<uint32_t>{0, 1, 2}));
  // The normal comes from the winding: (0,1,0) x (1,1,0) = (0,0,-1).
  for (const Vec3& n : d.normals) EXPECT_NEAR(glm::distance(n, Vec3(0, 0, -1)), 0.f, 1e-5f);
  EXPECT_EQ(d.uvs[1], Vec2(0, 0));
}

struct BadMesh {
  const char* name;
  const char* json;
  const char* error;  // part of the reason
};
void PrintTo(const BadMesh& c, std::ostream* os) {
  *os << c.name;
}

class BadMeshContent : public ::testing::TestWithParam<BadMesh> {};

TEST_P(BadMeshContent, IsRefusedWithAReason) {
  const auto r = ParseMeshJson(GetParam().json);
  EXPECT_FALSE(r);
  // Only a fragment is looked for, so the wording around it can change without breaking the case.
  EXPECT_NE(r.error.find(GetParam().error), std::string::npos) << r.error;
}

// Each case breaks one rule. Three vertices allow indices 0 to 2, so 3 is the first one out of
// range, and 1e39 fits a double but exceeds the largest float, about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Content, BadMeshContent,
    ::testing::Values(
        BadMesh{"NotJson", "{positions: [", "not valid JSON"},
        BadMesh{"NotAnObject", "[1, 2, 3]", "not a JSON object"},
        BadMesh{"NoPositions", R"({"indices": [0, 1, 2]})", "positions"},
        BadMesh{"PartialVertex", R"({"positions": [0, 0, 0, 1]})", "multiple of 3"},
        BadMesh{"TextInPositions", R"({"positions": [0, 0, "x"]})", "\"positions\"[2]"},
        BadMesh{"IndexOutOfRange", R"({"positions": [0,0,0, 0,1,0, 1,1,0], "indices": [0, 1, 3]})",
                "names no vertex"},
        BadMesh{"NegativeIndex", R"({"positions": [0,0,0, 0,1,0, 1,1,0], "indices": [0, 1, -1]})",
                "not a vertex index"},
        BadMesh{"PartialTriangle", R"({"positions": [0,0,0, 0,1,0, 1,1,0], "indices": [0, 1]})",
                "whole triangles"},
        BadMesh{"NormalsMismatch", R"({"positions": [0,0,0, 0,1,0, 1,1,0], "normals": [0,0,1]})",
                "normals"},
        BadMesh{"UvsMismatch", R"({"positions": [0,0,0, 0,1,0, 1,1,0], "uvs": [0,0]})", "uvs"},
        BadMesh{"Infinite", R"({"positions": [0,0,0, 0,1,0, 1,1,1e39]})", "finite"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshJson, AFileThatCannotBeUsedIsLoggedWithItsName) {
  // The capture must exist before the load, or the logged line would be missed.
  LogCapture logs;
  const auto missing = LoadMeshFile("/nonexistent/barrier.json");
  EXPECT_FALSE(missing);
  ASSERT_EQ(logs.lines().size(), 1u);
  EXPECT_NE(logs.lines()[0].text.find("barrier.json"), std::string::npos);

  const auto path = pc::test::TempRoot() / "pc_mesh_test_cone.json";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // file is loaded.
  std::ofstream(path) << R"({"positions": [0,0,0, 0,1,0, 1,1,0]})";
  const auto ok = LoadMeshFile(path);
  ASSERT_TRUE(ok) << ok.error;
  // The JSON gives no name, so the mesh takes the file's name without its extension.
  EXPECT_EQ(ok.mesh->name(), "pc_mesh_test_cone");
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace pc
