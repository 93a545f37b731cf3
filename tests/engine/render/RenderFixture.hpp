#pragma once
// A small scene drawn off-screen: an engine, an off-screen window and the renderer
// (without multisampling, so that edges are exact), plus pixel helpers. Tests skip only
// when no GL context can be made at all.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/platform/Gl.hpp"
#include "engine/platform/Window.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/Primitives.hpp"
#include "engine/render/Renderer.hpp"

namespace pc::test {

inline float ColorDistance(Color a, Color b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// Mean colour of a rectangle given in fractions of the image (origin top-left).
inline Color MeanColor(const Image& img, float x0, float y0, float x1, float y1) {
  const int ax = static_cast<int>(x0 * img.width),
            bx = std::max(ax + 1, static_cast<int>(x1 * img.width));
  const int ay = static_cast<int>(y0 * img.height),
            by = std::max(ay + 1, static_cast<int>(y1 * img.height));
  double r = 0, g = 0, b = 0;
  int n = 0;
  for (int y = ay; y < by; ++y)
    for (int x = ax; x < bx; ++x, ++n) {
      const Color c = img.At(x, y);
      r += c.r;
      g += c.g;
      b += c.b;
    }
  return {static_cast<float>(r / n), static_cast<float>(g / n), static_cast<float>(b / n), 1.f};
}

inline std::string Describe(Color c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

struct RenderFixture : ::testing::Test {
  static constexpr int kWidth = 160;
  static constexpr int kHeight = 120;

  void SetUp() override {
    WindowConfig cfg;
    cfg.offscreen = true;
    cfg.width = kWidth;
    cfg.height = kHeight;
    auto r = Window::Open(cfg);
    if (!r) GTEST_SKIP() << "no OpenGL context can be made here: " << r.error;
    window = std::move(r.window);
    window->Install(engine);
    RendererConfig rc;
    rc.msaaSamples = 0;
    renderer = std::make_unique<Renderer>(*window, rc);
    ASSERT_TRUE(renderer->shadersReady());
    renderer->Install(engine);
  }
  void TearDown() override {
    // The scene's components unregister from the renderer, then the GL objects go while
    // the context is still current.
    renderer.reset();
  }

  Camera& AddCamera(const Vec3& position = {0, 0, 0}, const Quat& rotation = QuatIdentity(),
                    const std::string& name = "Camera") {
    auto& o = engine.CreateObject(name);
    o.SetPosition(position);
    o.SetRotation(rotation);
    return o.Add<Camera>();
  }
  Light& AddSun(const Vec3& pitchYawRoll = {50, 30, 0}, float intensity = 1.f) {
    auto& o = engine.CreateObject("Sun");
    o.SetRotation(Euler(pitchYawRoll));
    auto& l = o.Add<Light>(LightType::Directional);
    l.intensity = intensity;
    return l;
  }
  MeshRenderer& AddBox(const Vec3& position, const MaterialPtr& material, Vec3 scale = Vec3(1.f),
                       Color tint = {}) {
    auto& o = engine.CreateObject("Box");
    o.SetPosition(position);
    o.SetLocalScale(scale);
    return o.Add<MeshRenderer>(Primitives::Box(), material, tint);
  }
  // Runs one engine frame (the renderer draws in it) and reads the frame back.
  Image Draw() {
    engine.Frame(0.02);
    Image img = renderer->ReadFrame();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "the frame raised a GL error";
    return img;
  }

  Engine engine;
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
};

}  // namespace pc::test
