#pragma once
// The navigation fixture: a 40 x 40 m ground plane centred on the origin with a wall
// (1 m thick, 2 m high, 30 m long along Z) standing in its middle, so that a walk from
// x = -10 to x = +10 has to go round one of the wall's ends, at z = +-15. Stepped with the
// real Engine at a fixed 0.02 s frame.
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/nav/NavAgent.hpp"
#include "engine/nav/NavMesh.hpp"
#include "engine/nav/NavSurface.hpp"

namespace pc::test {

inline constexpr double kNavDt = 0.02;
inline constexpr float kWallHalfLength = 15.f;
inline constexpr float kWallHalfThickness = 0.5f;

// Whether any captured line contains `part` (LogCapture::Contains matches whole lines).
inline bool Mentions(const LogCapture& log, std::string_view part) {
  for (const LogLine& l : log.lines())
    if (l.text.find(part) != std::string::npos) return true;
  return false;
}

inline void AddGroundAndWall(Scene& scene) {
  scene.CreateObject("Ground").Add<NavSurface>().SetPlane({40.f, 40.f});
  auto& wall = scene.CreateObject("Wall");
  wall.SetPosition({0.f, 1.f, 0.f});
  wall.Add<NavObstacle>(Vec3(2.f * kWallHalfThickness, 2.f, 2.f * kWallHalfLength));
}

struct NavWorld : ::testing::Test {
  explicit NavWorld(NavMeshSettings s = {}) : nav(std::move(s)) {}
  void SetUp() override {
    nav.Install(engine);
    AddGroundAndWall(engine.activeScene());
  }
  NavAgent& SpawnAgent(const Vec3& at, const char* name = "Walker", int type = 0) {
    auto& o = engine.CreateObject(name);
    o.SetPosition(at);
    return o.Add<NavAgent>(type);
  }
  // Frames until `done` or `seconds` of game time ran out; false on time out.
  template <class F>
  bool RunUntil(float seconds, F&& done) {
    for (int i = 0; i < static_cast<int>(seconds / kNavDt); ++i) {
      if (done()) return true;
      engine.Frame(kNavDt);
    }
    return done();
  }

  Engine engine;
  NavMesh nav;  // after the engine: goes first
};

}  // namespace pc::test
