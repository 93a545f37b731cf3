// Loaded models on screen: every copy of a palette model is one instanced draw, and the
// model shows in its palette's colours.
#include <gtest/gtest.h>

#include "engine/render/ModelFile.hpp"
#include "tests/engine/render/RenderFixture.hpp"

namespace pc {
namespace {

using test::Describe;
using test::MeanColor;

const std::filesystem::path kModels = std::filesystem::path(PC_SOURCE_DIR) / "data" / "models";

struct ModelDrawTest : test::RenderFixture {
  SceneObject& Put(const ModelPtr& m, const Vec3& at, float scale) {
    SceneObject& o = engine.CreateObject(m->name);
    o.SetPosition(at);
    o.SetLocalScale(Vec3(scale));
    o.Add<MeshRenderer>(m->parts[0].mesh, m->parts[0].material);
    return o;
  }
};

TEST_F(ModelDrawTest, FourHundredConesAreOneDrawInTheirOwnRed) {
  const ModelLoad cone = LoadModelFile(kModels / "cone.obj");
  ASSERT_TRUE(cone) << cone.error;
  ASSERT_EQ(cone.model->parts.size(), 1u);
  AddCamera({0.f, 0.f, -1.f});
  AddSun({20.f, 0.f, 0.f});
  // A wall of 20 x 20 small cones ahead, and one big cone filling the middle in front.
  for (int i = 0; i < 20; ++i)
    for (int j = 0; j < 20; ++j)
      Put(cone.model, {static_cast<float>(i - 10) * 1.2f, static_cast<float>(j - 10) * 1.2f, 30.f},
          1.f);
  Put(cone.model, {0.f, -1.5f, 3.f}, 4.f);
  const Image img = Draw();
  EXPECT_EQ(renderer->stats().drawCalls, 2) << "the sky and every cone in one instanced call";
  EXPECT_EQ(renderer->stats().instances, 401);
  // The big cone's tip, ahead just below the centre: its palette's red plastic.
  const Color tip = MeanColor(img, 0.47f, 0.42f, 0.53f, 0.5f);
  EXPECT_GT(tip.r, tip.g + 0.25f) << Describe(tip);
  EXPECT_GT(tip.r, tip.b + 0.25f) << Describe(tip);
}

TEST_F(ModelDrawTest, EachMaterialOfAModelKeptApartIsADrawOfItsOwn) {
  const ModelLoad cone = LoadModelFile(kModels / "cone.obj", {ModelMerge::ByMaterial});
  ASSERT_TRUE(cone) << cone.error;
  ASSERT_EQ(cone.model->parts.size(), 2u) << "red and white plastic";
  AddCamera();
  AddSun();
  for (int i = 0; i < 50; ++i)
    for (const ModelPart& p : cone.model->parts) {
      SceneObject& o = engine.CreateObject("Cone");
      o.SetPosition({static_cast<float>(i % 10 - 5), static_cast<float>(i / 10 - 2), 20.f});
      o.Add<MeshRenderer>(p.mesh, p.material);
    }
  Draw();
  EXPECT_EQ(renderer->stats().drawCalls, 3) << "the sky, the red parts, the white parts";
  EXPECT_EQ(renderer->stats().instances, 100);
}

}  // namespace
}  // namespace pc
