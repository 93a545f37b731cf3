// Materials, lights and fog, each checked on the pixels of a small scene.
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/render/Shader.hpp"
#include "engine/render/ShaderSources.hpp"
#include "tests/engine/render/RenderFixture.hpp"

namespace pc {
namespace {

using test::ColorDistance;
using test::Describe;
using test::MeanColor;

Color Centre(const Image& img) {
  return MeanColor(img, 0.45f, 0.45f, 0.55f, 0.55f);
}
float Brightness(Color c) {
  return (c.r + c.g + c.b) / 3.f;
}

struct ShadingTest : test::RenderFixture {
  void SetUp() override {
    RenderFixture::SetUp();
    if (IsSkipped()) return;
    Camera& cam = AddCamera();
    cam.clear = CameraClear::Color;
    cam.background = {0, 0, 0, 1};
    renderer->settings().ambient = {0, 0, 0, 1};  // only the lights under test
  }
  // A floor 2 m below the camera, 20 m square.
  MeshRenderer& AddFloor(const MaterialPtr& m) {
    auto& o = engine.CreateObject("Floor");
    o.SetPosition({0, -2, 10});
    o.SetLocalScale({2, 1, 2});
    return o.Add<MeshRenderer>(Primitives::Plane(), m);
  }
};

TEST_F(ShadingTest, AnUnlitMaterialShowsItsColourWhateverTheLight) {
  auto m = MakeMaterial({0.2f, 0.6f, 0.9f, 1});
  m->unlit = true;
  AddBox({0, 0, 5}, m, Vec3(2.f));
  const Color dark = Centre(Draw());
  AddSun({0, 0, 0}, 3.f);  // from behind the camera, full on the box's face
  const Color sunny = Centre(Draw());
  EXPECT_LT(ColorDistance(dark, {0.2f, 0.6f, 0.9f, 1}), 0.01f) << Describe(dark);
  EXPECT_LT(ColorDistance(sunny, dark), 0.005f);
}

TEST_F(ShadingTest, EmissiveColourShowsWithoutAnyLight) {
  auto lamp = MakeMaterial({0.1f, 0.1f, 0.1f, 1});
  lamp->emissive = {1.f, 0.5f, 0.f, 1};
  AddBox({0, 0, 5}, lamp, Vec3(2.f));
  EXPECT_LT(ColorDistance(Centre(Draw()), {1.f, 0.5f, 0.f, 1}), 0.01f);
}

TEST_F(ShadingTest, TheSunLightsFacesTurnedToItAndAmbientTheRest) {
  auto grey = MakeMaterial({0.8f, 0.8f, 0.8f, 1});
  grey->specular = 0.f;
  AddBox({0, 0, 5}, grey, Vec3(2.f));
  Light& sun = AddSun({0, 0, 0});  // shining along +Z from behind the camera: the face is lit
  const Color facing = Centre(Draw());
  EXPECT_NEAR(facing.r, 0.8f, 0.01f) << "Lambert: colour x light x cos 0";
  sun.object().SetRotation(Euler(0, 180, 0));  // from behind the box, towards the camera
  renderer->settings().ambient = {0.25f, 0.25f, 0.25f, 1};
  const Color away = Centre(Draw());
  EXPECT_NEAR(away.r, 0.2f, 0.01f) << "only ambient: 0.8 x 0.25";
}

TEST_F(ShadingTest, ASpotLightLightsInsideItsConeAndNotBeyondItsRange) {
  auto floor = MakeMaterial({1, 1, 1, 1});
  floor->specular = 0.f;
  AddFloor(floor);
  // A headlight above the floor pointing straight down at a spot 6 m ahead.
  auto& o = engine.CreateObject("Headlight");
  o.SetPosition({0, 1, 6});
  o.SetRotation(Euler(90, 0, 0));
  Light& spot = o.Add<Light>(LightType::Spot);
  spot.range = 8.f;
  spot.spotAngle = 40.f;
  spot.intensity = 2.f;
  const Image img = Draw();
  // The floor at z = 6 sits at the screen point a camera at height 2 sees 6 m ahead.
  Camera& cam = *engine.FindFirst<Camera>();
  const Vec2 hit = *cam.WorldToScreenPoint({0, -2, 6}, {kWidth, kHeight});
  const Vec2 beside = *cam.WorldToScreenPoint({4, -2, 6}, {kWidth, kHeight});
  const Color lit = img.At(static_cast<int>(hit.x), static_cast<int>(hit.y));
  const Color dark = img.At(static_cast<int>(beside.x), static_cast<int>(beside.y));
  EXPECT_GT(Brightness(lit), 0.5f) << Describe(lit);
  EXPECT_LT(Brightness(dark), 0.02f) << "outside the 40 degree cone: " << Describe(dark);
  spot.range = 2.5f;  // no longer reaches the floor 3 m below
  const Image short_ = Draw();
  EXPECT_LT(Brightness(short_.At(static_cast<int>(hit.x), static_cast<int>(hit.y))), 0.02f);
}

TEST_F(ShadingTest, PointLightsFadeWithDistanceAndAreCappedPerDraw) {
  auto floor = MakeMaterial({1, 1, 1, 1});
  floor->specular = 0.f;
  AddFloor(floor);
  Camera& cam = *engine.FindFirst<Camera>();
  auto lamp = [&](Vec3 at, Color c) {
    auto& o = engine.CreateObject("Lamp");
    o.SetPosition(at);
    Light& l = o.Add<Light>(LightType::Point);
    l.color = c;
    l.range = 3.f;
    return &l;
  };
  lamp({0, -1.5f, 6}, {1, 0, 0, 1});
  const Image img = Draw();
  const Vec2 under = *cam.WorldToScreenPoint({0, -2, 6}, {kWidth, kHeight});
  const Vec2 near = *cam.WorldToScreenPoint({1.5f, -2, 6}, {kWidth, kHeight});
  const Color a = img.At(static_cast<int>(under.x), static_cast<int>(under.y));
  const Color b = img.At(static_cast<int>(near.x), static_cast<int>(near.y));
  EXPECT_GT(a.r, b.r + 0.1f) << "brighter right under the lamp";
  EXPECT_GT(b.r, 0.05f);
  EXPECT_LT(a.g, 0.01f);

  // Twelve green lamps nearer to the camera than the red one: only eight light a draw,
  // and the red one, farthest from the camera, is the one left out.
  for (int i = 0; i < 12; ++i) lamp({-3.f + 0.5f * i, -1.5f, 3.f}, {0, 1, 0, 1});
  const Image capped = Draw();
  EXPECT_LT(capped.At(static_cast<int>(under.x), static_cast<int>(under.y)).r, 0.01f);
  EXPECT_EQ(renderer->stats().lights, 13);
}

TEST_F(ShadingTest, LinearFogHidesWhatLiesBeyondItsEnd) {
  auto m = MakeMaterial({0.9f, 0.1f, 0.1f, 1});
  m->unlit = true;
  AddBox({0, 0, 5}, m, Vec3(2.f));
  Fog& fog = renderer->settings().fog;
  fog.color = {0.5f, 0.6f, 0.7f, 1};
  fog.mode = FogMode::Linear;
  fog.start = 1.f;
  fog.end = 3.f;
  EXPECT_LT(ColorDistance(Centre(Draw()), fog.color), 0.01f);
  fog.start = 3.f;  // the box's face at 4 m lies half-way into 3..5
  fog.end = 5.f;
  const Color half = Centre(Draw());
  EXPECT_NEAR(half.r, 0.7f, 0.02f) << Describe(half);
  fog.mode = FogMode::Exponential;
  fog.density = 0.f;
  EXPECT_LT(ColorDistance(Centre(Draw()), m->color), 0.01f);
}

TEST_F(ShadingTest, TextureOffsetScrollsTheTexture) {
  // Left half black, right half white, sharp; on a quad that fills the middle of the view.
  Image half;
  half.Resize(2, 1, {0, 0, 0, 1});
  half.Set(1, 0, {1, 1, 1, 1});
  auto m = MakeMaterial({1, 1, 1, 1});
  m->unlit = true;
  m->texture =
      std::make_shared<Texture>(half, "half", TextureSampling{.repeat = true, .smooth = false});
  auto& o = engine.CreateObject("Quad");
  o.SetPosition({0, 0, 2});
  o.Add<MeshRenderer>(Primitives::Quad(), m);
  auto sample = [&] {
    const Image img = Draw();
    return std::pair{Brightness(MeanColor(img, 0.4f, 0.45f, 0.45f, 0.55f)),
                     Brightness(MeanColor(img, 0.55f, 0.45f, 0.6f, 0.55f))};
  };
  const auto [left, right] = sample();
  EXPECT_LT(left, 0.05f);
  EXPECT_GT(right, 0.95f);
  m->textureOffset = {0.5f, 0.f};  // scrolled by half a texture: the halves swap
  const auto [left2, right2] = sample();
  EXPECT_GT(left2, 0.95f);
  EXPECT_LT(right2, 0.05f);
}

TEST_F(ShadingTest, ATransparentMaterialBlendsOverWhatIsBehind) {
  auto back = MakeMaterial({0, 0, 1, 1});
  back->unlit = true;
  AddBox({0, 0, 8}, back, Vec3(6.f));
  auto glass = MakeMaterial({1, 0, 0, 0.5f});
  glass->unlit = true;
  glass->transparent = true;
  AddBox({0, 0, 3}, glass, Vec3(1.f));
  const Color c = Centre(Draw());
  EXPECT_NEAR(c.r, 0.5f, 0.02f) << Describe(c);
  EXPECT_NEAR(c.b, 0.5f, 0.02f) << Describe(c);
}

TEST_F(ShadingTest, ABrokenShaderIsLoggedAndLeftOutWithoutACrash) {
  LogCapture logs;
  ShaderProgram p =
      ShaderProgram::Build("broken", shaders::kSurfaceVertex, "void main() { oops; }");
  EXPECT_FALSE(p.valid());
  EXPECT_EQ(p.Uniform("uColor"), -1);
  bool named = false;
  for (const LogLine& l : logs.lines())
    named |= l.level == LogLevel::Error && l.text.find("'broken'") != std::string::npos &&
             l.text.find("fragment") != std::string::npos;
  EXPECT_TRUE(named) << "the log names the program and the stage";
  ShaderProgram ok = ShaderProgram::Build("sky", shaders::kSkyVertex, shaders::kSkyFragment);
  EXPECT_TRUE(ok.valid());
}

}  // namespace
}  // namespace pc
