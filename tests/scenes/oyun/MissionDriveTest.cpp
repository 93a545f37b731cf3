// Every plain and checkpoint mission played by keys as a cautious new player would: the
// fly-in watched to its end, the officer walked to the car with the arrow keys, E to get
// in, then the accelerator held and the car steered with Left and Right along the roads,
// no faster than 40 km/h and slowing for corners, through the gates to the finish. The
// countdown must leave time to spare. (The fire missions also ask for the water cannon;
// their plans are checked against their countdowns in OyunMissionsTest.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <queue>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/vehicle/CarController.hpp"
#include "game/city/CityLayout.hpp"
#include "game/gameplay/flow/FinishNew.hpp"
#include "game/gameplay/missions/Checkpoint.hpp"
#include "tests/scenes/oyun/MissionScene.hpp"

namespace pc {
namespace {

using test::MissionScene;

// Seconds a cautious player has left at the finish, at the least.
constexpr float kSpareSeconds = 20.f;

float Yaw(Vec2 d) {
  return std::atan2(d.x, d.y) * 57.29578f;
}
float Wrap(float a) {
  while (a > 180.f) a -= 360.f;
  while (a < -180.f) a += 360.f;
  return a;
}

// The grid of roads of the game's city: the way from a point on a road to another, along
// the roads, with as few turns as it can (a turn costs as much as 60 m).
struct RoadGrid {
  std::vector<float> roads;  // x of the north-south roads and z of the east-west ones

  RoadGrid() {
    const CityLayout c = LoadCityLayout();
    for (int i = 0; i <= std::max(c.columns, c.rows); ++i)
      roads.push_back(c.pitch() * static_cast<float>(i));
  }
  float Nearest(float v) const {
    return *std::min_element(roads.begin(), roads.end(),
                             [v](float a, float b) { return std::fabs(a - v) < std::fabs(b - v); });
  }
  // The crossings at both ends of the road a point is on, and the point on the road.
  std::pair<std::vector<Vec2>, Vec2> Segment(Vec2 p) const {
    const float rx = Nearest(p.x), rz = Nearest(p.y);
    const auto bounds = [&](float v) {
      float lo = roads.front(), hi = roads.back();
      for (float r : roads) {
        if (r <= v) lo = r;
        if (r >= v) hi = std::min(hi, r);
      }
      return std::pair{lo, hi};
    };
    if (std::fabs(p.x - rx) <= std::fabs(p.y - rz)) {
      const auto [lo, hi] = bounds(p.y);
      return {{Vec2(rx, lo), Vec2(rx, hi)}, Vec2(rx, p.y)};
    }
    const auto [lo, hi] = bounds(p.x);
    return {{Vec2(lo, rz), Vec2(hi, rz)}, Vec2(p.x, rz)};
  }
  static int Direction(Vec2 a, Vec2 b) {
    return (static_cast<int>(std::lround(Yaw(b - a) / 90.f)) % 4 + 4) % 4;
  }

  std::vector<Vec2> Route(Vec2 start, float headingYaw, Vec2 goal) const {
    const auto [from, onRoad] = Segment(start);
    const auto [to, goalOnRoad] = Segment(goal);
    const int heading = (static_cast<int>(std::lround(headingYaw / 90.f)) % 4 + 4) % 4;
    const auto same = [](const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
      return (a[0] == b[0] && a[1] == b[1]) || (a[0] == b[1] && a[1] == b[0]);
    };
    if (same(from, to) && Direction(onRoad, goalOnRoad) == heading) return {goalOnRoad};
    using Node = std::tuple<float, float, float, int>;  // cost, x, z, direction
    std::priority_queue<Node, std::vector<Node>, std::greater<>> open;
    std::map<std::tuple<float, float, int>, std::tuple<float, float, int>> cameFrom;
    std::set<std::tuple<float, float, int>> done;
    for (const Vec2 n : from) {
      const int d = glm::length(n - onRoad) < 0.5f ? heading : Direction(onRoad, n);
      open.emplace(glm::length(n - onRoad) + (d == heading ? 0.f : 400.f), n.x, n.y, d);
      cameFrom[{n.x, n.y, d}] = {onRoad.x, onRoad.y, -1};
    }
    while (!open.empty()) {
      const auto [cost, x, z, d] = open.top();
      open.pop();
      if (!done.insert({x, z, d}).second) continue;
      if (Vec2(x, z) == to[0] || Vec2(x, z) == to[1]) {
        std::vector<Vec2> path{goalOnRoad};
        std::tuple<float, float, int> at{x, z, d};
        while (std::get<2>(at) != -1) {
          path.insert(path.begin(), Vec2(std::get<0>(at), std::get<1>(at)));
          at = cameFrom.at(at);
        }
        return path;
      }
      for (const Vec2 step : {Vec2(1.f, 0.f), Vec2(-1.f, 0.f), Vec2(0.f, 1.f), Vec2(0.f, -1.f)}) {
        const Vec2 m = Vec2(x, z) + step * (roads[1] - roads[0]);
        if (m.x < roads.front() - 1.f || m.x > roads.back() + 1.f || m.y < roads.front() - 1.f ||
            m.y > roads.back() + 1.f)
          continue;
        const int nd = Direction(Vec2(x, z), m);
        if ((nd - d + 4) % 4 == 2) continue;
        const float c = cost + glm::length(m - Vec2(x, z)) + (nd == d ? 0.f : 60.f);
        if (!cameFrom.count({m.x, m.y, nd})) cameFrom[{m.x, m.y, nd}] = {x, z, d};
        open.emplace(c, m.x, m.y, nd);
      }
    }
    return {goalOnRoad};
  }
};

struct Outcome {
  bool won = false;
  float countdown = 0.f;  // at the start
  float left = 0.f;       // seconds left just before the finish
};

struct MissionDriveTest : MissionScene, ::testing::WithParamInterface<int> {
  RoadGrid grid;
  std::set<std::string> held;

  void Key(const char* k, bool down) {
    if (down == (held.count(k) > 0)) return;
    if (down) {
      input->KeyDown(k);
      held.insert(k);
    } else {
      input->KeyUp(k);
      held.erase(k);
    }
  }
  void ReleaseAll() {
    for (const std::string& k : std::set<std::string>(held)) Key(k.c_str(), false);
  }
  SceneObject& Car() { return *engine.Find("Cars/test/PoliceCar1"); }
  Vec2 Flat(const Vec3& v) const { return {v.x, v.z}; }
  float Heading(const SceneObject& o) const { return Yaw(Flat(o.forward())); }
  bool InCar() { return On("Cars/test/PoliceCar1/Driver"); }

  // The walking view looks along the car at the start: Up walks that way, Right to its right.
  void WalkToTheCarAndGetIn() {
    const Vec3 f = Car().forward();
    const Vec2 fwd = glm::normalize(Vec2(f.x, f.z)), right(fwd.y, -fwd.x);
    const Vec2 door = Flat(Car().position()) - right * 1.6f;
    for (int i = 0; i < 200 && !Active("Canvas1/BoardButton"); ++i) {
      const SceneObject* officer = engine.Find("Karakter");
      ASSERT_NE(officer, nullptr);
      const Vec2 d = door - Flat(officer->position());
      Key("Up", glm::dot(d, fwd) > 0.4f);
      Key("Down", glm::dot(d, fwd) < -0.4f);
      Key("Right", glm::dot(d, right) > 0.4f);
      Key("Left", glm::dot(d, right) < -0.4f);
      Run(5);
    }
    ReleaseAll();
    ASSERT_TRUE(Active("Canvas1/BoardButton")) << "the officer reached the car";
    // E, and again if the first press is lost.
    for (int i = 0; i < 4 && !InCar(); ++i) {
      Run(1);
      Tap("E");
      RunSeconds(0.3);
    }
    ASSERT_TRUE(InCar());
  }

  // Steers along `points` with the keys until `reached` holds; false on running out of time.
  template <class F>
  bool DriveAlong(const std::vector<Vec2>& points, F reached, float seconds) {
    std::size_t i = 0;
    const CarController* car = Car().Get<CarController>();
    for (int tick = 0; tick < static_cast<int>(seconds * 10.f); ++tick) {
      if (reached()) {
        ReleaseAll();
        return true;
      }
      const Vec2 at = Flat(Car().position());
      while (i + 1 < points.size() && glm::length(points[i] - at) < 9.f) ++i;
      const float dist = glm::length(points[i] - at);
      const float error = Wrap(Yaw(points[i] - at) - Heading(Car()));
      const float dead = std::fabs(error) < 20.f ? 2.5f : 0.f;
      Key("Right", error > dead);
      Key("Left", error < -dead);
      const float v = car->speedKmh();
      const bool corner = i + 1 < points.size() && dist < 10.f + v * 0.55f;
      const float limit = corner || std::fabs(error) > 35.f ? 22.f : 40.f;
      Key("Up", v < limit);
      Key("Down", v > limit + 8.f);
      Run(5);
    }
    ReleaseAll();
    return false;
  }

  Outcome Play(int mission) {
    Outcome out;
    Start(keys::kModeCheckpoint, mission);
    FinishNew* finish = engine.FindWithTag("Target")->Get<FinishNew>();
    const std::string level = "Levels/Level" + std::to_string(mission);
    SceneObject* runObject = engine.Find(level + "/CheckpointRun");
    const CheckpointRun* run = runObject ? runObject->Get<CheckpointRun>() : nullptr;
    out.countdown = finish->remainingTime();
    RunSeconds(10.2);  // the fly-in, watched to its end
    WalkToTheCarAndGetIn();
    const auto over = [&] { return finish->completed() || finish->isTimeOver(); };
    for (int leg = 0; leg < 8 && !over(); ++leg) {
      const SceneObject* target = run ? run->NextTarget() : &finish->object();
      const int passed = run ? run->gatesPassed() : 0;
      const std::vector<Vec2> route =
          grid.Route(Flat(Car().position()), Heading(Car()), Flat(target->position()));
      DriveAlong(
          route,
          [&] {
            if (!over()) out.left = finish->remainingTime();
            return over() || (run && run->gatesPassed() != passed);
          },
          150.f);
    }
    out.won = finish->completed() && !finish->isTimeOver();
    return out;
  }
};

TEST_P(MissionDriveTest, ACautiousNewPlayerWinsItByKeysWithTimeToSpare) {
  const Outcome o = Play(GetParam());
  EXPECT_TRUE(o.won);
  EXPECT_GE(o.left, kSpareSeconds) << "of a " << o.countdown << " s countdown";
  RecordProperty("countdown", std::to_string(o.countdown));
  RecordProperty("left", std::to_string(o.left));
}

INSTANTIATE_TEST_SUITE_P(PlainAndCheckpointMissions, MissionDriveTest,
                         ::testing::Values(1, 3, 4, 6, 7, 9, 10, 12, 13, 15, 16, 18, 19, 21, 22,
                                           24));

}  // namespace
}  // namespace pc
