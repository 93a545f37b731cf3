#pragma once
// Shared pieces of the animation tests: an engine with the animation system installed,
// stepped at a fixed 0.02 s, and a colour-carrying component.
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/AnimationSystem.hpp"
#include "engine/anim/Tinted.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"

namespace pc::test {

inline constexpr double kFrame = 0.02;

class Swatch : public Component, public Tinted {
 public:
  PC_COMPONENT(Swatch)
  Color color() const override { return colour; }
  void SetColor(const Color& c) override { colour = c; }
  Color colour{0.5f, 0.5f, 0.5f, 1.f};
};

struct AnimFixture : ::testing::Test {
  Engine engine{EngineConfig{.seed = 7, .fixedDeltaTime = 0.02f}};
  std::unique_ptr<AnimationSystem> animation = AnimationSystem::Install(engine);
  void Run(int frames) { engine.RunFrames(frames, kFrame); }
};

// Lines that contain `text` (LogCapture::Count matches whole lines).
inline std::size_t LinesWith(const LogCapture& logs, std::string_view text) {
  std::size_t n = 0;
  for (const LogLine& l : logs.lines()) n += l.text.find(text) != std::string::npos;
  return n;
}

inline void ExpectVecNear(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace pc::test
