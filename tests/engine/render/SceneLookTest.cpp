// The scene's look reaches the renderer: at once when the renderer joins a running scene
// (a headless run draws its first screenshot before any frame), and in the frame in which
// a component changes it (the weather's flash).
#include "tests/engine/render/RenderFixture.hpp"

#include "engine/render/SceneLook.hpp"

namespace pc::test {
namespace {

using SceneLookTest = RenderFixture;

bool Same(const Color& a, const Color& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b;
}

TEST_F(SceneLookTest, ARendererJoiningTheSceneDrawsItsLookFromItsFirstPicture) {
  SceneLook& look = engine.CreateObject("Environment").Add<SceneLook>();
  look.look.ambient = {0.3f, 0.3f, 0.3f, 0.3f};
  look.look.sky = SkyMaterial::Storm();
  // A second renderer, made the way a headless run makes its first: into a running scene.
  renderer.reset();
  RendererConfig rc;
  rc.msaaSamples = 0;
  renderer = std::make_unique<Renderer>(*window, rc);
  renderer->Install(engine);
  const RenderSettings* drawn = engine.service<RenderSettings>();
  ASSERT_NE(drawn, nullptr);
  EXPECT_TRUE(Same(drawn->ambient, look.look.ambient));
  EXPECT_TRUE(Same(drawn->sky.top, SkyMaterial::Storm().top));

  AddCamera({0.f, 0.f, 0.f}, Euler(-80.f, 0.f, 0.f));  // looking up into the sky
  renderer->DrawFrame();
  const Color top = MeanColor(renderer->ReadFrame(), 0.4f, 0.f, 0.6f, 0.2f);
  EXPECT_LT(ColorDistance(top, SkyMaterial::Storm().top), 0.08f) << Describe(top);
}

TEST_F(SceneLookTest, AChangeDuringAFrameIsDrawnInThatFrame) {
  SceneLook& look = engine.CreateObject("Environment").Add<SceneLook>();
  Draw();
  look.look.ambient = {1.f, 0.9558824f, 0.9558824f, 0.3f};
  Draw();
  EXPECT_TRUE(Same(engine.service<RenderSettings>()->ambient, look.look.ambient));
}

}  // namespace
}  // namespace pc::test
