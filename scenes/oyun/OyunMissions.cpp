#include "scenes/oyun/OyunMissions.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/UiRect.hpp"
#include "game/core/Tags.hpp"
#include "game/gameplay/contracts/MissionClock.hpp"
#include "game/gameplay/flow/FinishNew.hpp"
#include "game/gameplay/flow/LevelsGenel.hpp"
#include "game/gameplay/missions/Checkpoint.hpp"
#include "game/gameplay/missions/ParkingCourse.hpp"
#include "scenes/kit/Props.hpp"
#include "scenes/kit/Ui.hpp"

namespace pc {
namespace {

using kit::Box;
using kit::Looks;
using kit::Marker;
using kit::Post;
using kit::Solid;

std::vector<float> Unique(std::vector<float> v) {
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end(), [](float a, float b) { return std::fabs(a - b) < 0.5f; }),
          v.end());
  return v;
}

Vec3 Along(GridHeading d) {
  switch (d) {
    case GridHeading::East: return {1.f, 0.f, 0.f};
    case GridHeading::North: return {0.f, 0.f, 1.f};
    case GridHeading::West: return {-1.f, 0.f, 0.f};
    case GridHeading::South: return {0.f, 0.f, -1.f};
  }
  return {0.f, 0.f, 1.f};
}
// The driver's right of a direction on the ground (traffic keeps to the right).
Vec3 RightOf(const Vec3& d) {
  return {d.z, 0.f, -d.x};
}

// The motorway's carriageways lie half its width (22 m, city.json) apart.
constexpr float kMotorwayCarriagewaySpacing = 11.f;

// The point `s` metres along a polyline, and the direction of its segment there.
std::pair<Vec3, Vec3> PointAlong(const Vec3& from, const std::vector<Vec3>& points, float s) {
  Vec3 a = from;
  for (const Vec3& b : points) {
    const float len = FlatDistance(a, b);
    if (len > 1e-3f && s <= len) {
      const Vec3 d = (b - a) / len;
      return {a + d * s, d};
    }
    s -= len;
    a = b;
  }
  const Vec3 prev = points.size() > 1 ? points[points.size() - 2] : from;
  const float len = FlatDistance(prev, a);
  return {a, len > 1e-3f ? (a - prev) / len : Vec3(0.f, 0.f, 1.f)};
}

float Length(const Vec3& from, const std::vector<Vec3>& points) {
  float total = 0.f;
  Vec3 a = from;
  for (const Vec3& b : points) total += FlatDistance(a, b), a = b;
  return total;
}

// Gates along a route: evenly spaced, none within a crossing where the route turns, the
// final one at the finish.
void PlaceGates(LevelPlan& p, const MissionRouteLayout& layout) {
  const float total = Length(p.start, p.route);
  const float spacing = total / static_cast<float>(layout.gatesBetween + 1);
  for (int k = 1; k <= layout.gatesBetween; ++k) {
    float s = spacing * static_cast<float>(k);
    // Clear of a turn: just past it.
    float along = 0.f;
    Vec3 a = p.start;
    for (std::size_t i = 0; i + 1 < p.route.size(); ++i) {
      along += FlatDistance(a, p.route[i]);
      a = p.route[i];
      if (std::fabs(s - along) < layout.gateClearOfTurn) s = along + layout.gateClearOfTurn;
    }
    const auto [at, dir] = PointAlong(p.start, p.route, s);
    p.checkpoints.push_back(at);
    p.checkpointHeadings.push_back(dir);
  }
  p.checkpoints.push_back(p.finish);
  p.checkpointHeadings.push_back(PointAlong(p.start, p.route, total).second);
}

}  // namespace

std::array<LevelPlan, kLevelObjects> PlanLevels(const CityInfo& city, const MissionTable& table) {
  std::array<LevelPlan, kLevelObjects> plans;
  std::vector<float> xs, zs;
  for (const Vec3& p : city.intersections) xs.push_back(p.x), zs.push_back(p.z);
  xs = Unique(xs);
  zs = Unique(zs);
  if (xs.empty() || zs.empty() || table.missions.size() != plans.size()) return plans;
  const float laneOffset =
      xs.size() > 1 ? (xs[1] - xs[0] - 64.f) * 0.25f : 3.5f;  // a quarter of the road
  const auto crossing = [&](GridCrossing c) {
    return Vec3(xs[static_cast<std::size_t>(std::clamp(c.i, 0, static_cast<int>(xs.size()) - 1))],
                0.f,
                zs[static_cast<std::size_t>(std::clamp(c.j, 0, static_cast<int>(zs.size()) - 1))]);
  };
  // Back at the station: on the road in front of it, where the station's cars stand.
  const Vec3 station = city.stationFront + Vec3(8.f, 0.f, 0.f);
  for (int n = 0; n < kLevelObjects; ++n) {
    const MissionSpec& m = table.missions[static_cast<std::size_t>(n)];
    LevelPlan& p = plans[static_cast<std::size_t>(n)];
    p.planned = true;
    p.kind = m.kind;
    p.motorway = m.motorway;
    p.flyIn = m.flyIn;
    if (m.motorway) {
      // Along the motorway's carriageway of the heading, from one end to the other.
      const bool east = m.heading == GridHeading::East;
      // motorwayStart and motorwayEnd lie in the middle of the eastbound carriageway.
      const float z = east ? city.motorwayEnd.z : city.motorwayEnd.z + kMotorwayCarriagewaySpacing;
      p.start = Vec3(east ? city.motorwayStart.x : city.motorwayEnd.x, 0.f, z);
      p.finish = Vec3(east ? city.motorwayEnd.x : city.motorwayStart.x, 0.f, z);
      p.startHeading = Along(m.heading);
      p.route = {p.finish};
      continue;
    }
    const Vec3 dir = Along(m.heading);
    p.startHeading = dir;
    p.start = m.fromStation ? city.stationFront
                            : crossing(m.start) + dir * table.route.startPastCrossing +
                                  RightOf(dir) * laneOffset;
    if (m.fromStation) p.startHeading = city.stationHeading;
    p.finish = m.toStation ? station : crossing(m.finish);
    if (m.turn) p.route.push_back(crossing(*m.turn));
    p.route.push_back(p.finish);
    if (p.kind == LevelKind::Checkpoints) PlaceGates(p, table.route);
  }
  return plans;
}

namespace {

struct LevelBuilder {
  Scene& s;
  const MissionTable& table;
  const MissionCar& car;
  MissionClock* clock;
  const OyunHud& hud;
  const MissionSounds& sounds;
  SceneObject* bonusRow = nullptr;  // the run's bonus on the finish screen
  Text* bonusText = nullptr;

  MaterialPtr finishGlass = Looks::Glass("FinishGlass", {0.2f, 0.95f, 0.35f, 0.35f});
  MaterialPtr beacon = Looks::Glow("Beacon", {0.25f, 1.f, 0.4f, 1.f});
  MaterialPtr gate = Looks::Glass("CheckpointGate", {0.2f, 0.6f, 1.f, 0.4f});
  MaterialPtr gatePost = Looks::Glow("CheckpointPost", {0.3f, 0.7f, 1.f, 1.f});
  MaterialPtr homeGlow = Looks::Glow("HomeBeacon", {1.f, 0.85f, 0.2f, 1.f});

  SceneObject& FinishVisual(SceneObject& parent, const Vec3& at) {
    SceneObject& v = s.CreateObject("Visual", &parent);
    v.SetLocalPosition(at - parent.position());
    Post(s, &v, "Ring", Vec3(0.f), 4.f, 2.5f, finishGlass);
    Post(s, &v, "Beacon", Vec3(0.f), 0.35f, 40.f, beacon);
    return v;
  }

  void Finish(SceneObject& level, int n, const LevelPlan& plan, BuiltLevels& out) {
    SceneObject& target = s.CreateObject("Finish", &level);
    target.SetTag(tags::kTarget);
    target.SetLocalPosition(plan.finish);
    target.Add<Rigidbody>(1.f).SetKinematic(true);  // the finish volume below reports to it
    SceneObject& volume = s.CreateObject("FinishCollider", &target);
    volume.SetLocalPosition({0.f, table.route.finishVolumeCentre, 0.f});
    volume.Add<BoxCollider>(table.route.finishVolume).SetTrigger(true);
    FinishVisual(volume, plan.finish + Vec3(0.f, table.route.finishVolumeCentre, 0.f));
    if (plan.kind == LevelKind::Fire) volume.SetActive(false);  // opened by putting the fire out

    FinishNew& f = target.Add<FinishNew>();
    f.car = car.root;
    f.finishScreen = hud.finishScreen;
    f.TargetEkran = hud.targetEkran;
    f.ses = sounds.finish;
    f.Click = sounds.click;
    f.coinText = hud.finishCoinText;
    f.ElapsedText = hud.elapsedText;
    f.Elapsed1 = hud.elapsed1;
    f.Elapsed2 = hud.elapsed2;
    f.missionText = hud.finishMissionText;
    f.missionClock = clock;
    f.remainingTimeText = hud.remainingTimeText;
    f.timeOverUI = hud.timeOverUI;
    f.FailedMenu = hud.failedMenu;
    f.loading = hud.loading;
    // The beacon over the finish shows while the mission runs (from afar too).
    SceneObject& guide = s.CreateObject("Guide", &level);
    guide.SetLocalPosition(plan.finish);
    Post(s, &guide, "Pillar", Vec3(0.f, 0.f, 0.f), 0.6f, 60.f,
         plan.kind == LevelKind::Fire ? homeGlow : beacon);
    guide.SetActive(plan.kind != LevelKind::Fire);
    if (plan.kind != LevelKind::Fire) f.deactiveObject = &guide;
    out.finish[static_cast<std::size_t>(n)] = &f;
    out.finishCollider[static_cast<std::size_t>(n)] = &volume;
  }

  // The run's bonus row on the mission's finish screen, shown by the final gate: the run
  // ends at the finish, so its end is the mission's, on the one screen.
  void BonusRow() {
    SceneObject* box = hud.finishScreen ? hud.finishScreen->FindChild("Box") : nullptr;
    if (!box) return;
    SceneObject& row = s.CreateObject("CheckpointBonus", box);
    row.Add<UiRect>().Place({0.5f, 0.5f}, {0.f, -150.f}, {800.f, 80.f});
    kit::Label(s, row, "Caption", "RUN BONUS", {0.f, 0.5f}, {160.f, 0.f}, {300.f, 70.f}, 40.f,
               TextAlign::MiddleLeft);
    bonusText = &kit::Label(s, row, "Value", "0", {1.f, 0.5f}, {-160.f, 0.f}, {300.f, 70.f}, 48.f,
                            TextAlign::MiddleRight, kit::colors::kGold);
    row.SetActive(false);
    bonusRow = &row;
  }

  // A gate across the road: the marker the player sees and, inside it, its volume, so that
  // only the gate to pass next can be passed (the previous gate shows the next marker).
  SceneObject& GateMarker(SceneObject& run, const std::string& name, const Vec3& at,
                          const Vec3& heading) {
    SceneObject& m = s.CreateObject(name, &run);
    m.SetLocalPosition(at);
    m.SetLocalRotation(LookRotation(heading));
    const float width = table.route.gateWidth;
    Box(s, &m, "Gate", {0.f, 3.f, 0.f}, {width, 6.f, 0.4f}, gate);
    Post(s, &m, "PostA", {-width * 0.5f - 0.3f, 0.f, 0.f}, 0.25f, 6.5f, gatePost);
    Post(s, &m, "PostB", {width * 0.5f + 0.3f, 0.f, 0.f}, 0.25f, 6.5f, gatePost);
    return m;
  }

  CheckpointRun& Checkpoints(SceneObject& level, int n, const LevelPlan& plan, FinishNew* finish) {
    auto& run = s.CreateObject("CheckpointRun", &level);
    CheckpointRun& chain = run.Add<CheckpointRun>();
    if (finish) chain.finish = &finish->object();
    std::vector<SceneObject*> markers;
    for (std::size_t k = 0; k < plan.checkpoints.size(); ++k) {
      const Vec3 heading =
          k < plan.checkpointHeadings.size() ? plan.checkpointHeadings[k] : plan.startHeading;
      SceneObject& m =
          GateMarker(run, fmt::format("Marker{}", k + 1), plan.checkpoints[k], heading);
      m.SetActive(k == 0);
      markers.push_back(&m);
    }
    for (std::size_t k = 0; k < plan.checkpoints.size(); ++k) {
      const bool final = k + 1 == plan.checkpoints.size();
      SceneObject& v = s.CreateObject(fmt::format("Checkpoint{}", k + 1), markers[k]);
      // The final gate is the finish: its volume is the finish volume's twin, so that both
      // are entered in the same physics step.
      v.SetLocalPosition({0.f, final ? table.route.finishVolumeCentre : 2.f, 0.f});
      v.Add<BoxCollider>(final ? table.route.finishVolume : Vec3(table.route.gateWidth, 4.f, 3.f))
          .SetTrigger(true);
      Checkpoint& c = v.Add<Checkpoint>();
      c.final = final;
      c.kendi = markers[k];
      if (!final) c.kendi2 = markers[k + 1];
      c.ses = sounds.checkpoint;
      // No `Success` sound: the finish plays the mission's own, one sound for the one end.
      c.VerilecekCoin = table.CheckpointBonus(n);
      c.coinText = bonusText;
      c.FinalScreen = bonusRow;
      c.obje1 = &run;
      c.carRig1 = car.bodies[0];
      c.carRig2 = car.bodies[1];
      c.carRig3 = car.bodies[2];
      c.carRig4 = car.bodies[3];
      c.carRig5 = car.bodies[4];
      c.carRig6 = car.bodies[5];
      c.carRig7 = car.bodies[6];
      chain.gates.emplace_back(&c);
    }
    return chain;
  }
};

}  // namespace

BuiltLevels BuildLevels(Scene& s, const std::array<LevelPlan, kLevelObjects>& plans,
                        const MissionCar& car, MissionClock* clock, const OyunHud& hud,
                        const MissionSounds& sounds, const MissionTable& table) {
  BuiltLevels out;
  SceneObject& root = s.CreateObject("Levels");
  out.root = &root;
  LevelBuilder b{s, table, car, clock, hud, sounds};
  b.BonusRow();
  for (int n = 0; n < kLevelObjects; ++n) {
    const LevelPlan& plan = plans[static_cast<std::size_t>(n)];
    SceneObject& level = s.CreateObject(fmt::format("Level{}", n), &root);
    level.SetActive(false);
    b.Finish(level, n, plan, out);
    if (plan.kind == LevelKind::Checkpoints)
      out.run[static_cast<std::size_t>(n)] =
          &b.Checkpoints(level, n, plan, out.finish[static_cast<std::size_t>(n)]);
    out.level[static_cast<std::size_t>(n)] = &level;
  }
  LevelsGenel& lg = root.Add<LevelsGenel>();
  for (int n = 0; n < kLevelObjects; ++n)
    lg.Level[static_cast<std::size_t>(n)] = out.level[static_cast<std::size_t>(n)];
  return out;
}

namespace {

// The closest point of a polyline to `p` on the ground: its distance and how far along
// the line it lies (metres).
std::pair<float, float> ClosestAlong(const Vec3& from, const std::vector<Vec3>& points,
                                     const Vec3& p) {
  float best = 1e9f, bestAlong = 0.f, along = 0.f;
  Vec3 a = from;
  for (const Vec3& b : points) {
    const Vec2 ab(b.x - a.x, b.z - a.z), ap(p.x - a.x, p.z - a.z);
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 1e-6f ? std::clamp(glm::dot(ap, ab) / len2, 0.f, 1.f) : 0.f;
    const float d = glm::length(ap - ab * t);
    if (d < best) best = d, bestAlong = along + t * std::sqrt(len2);
    along += std::sqrt(len2);
    a = b;
  }
  return {best, bestAlong};
}

}  // namespace

std::vector<SceneObject*> LevelFirePlaces(Scene& s, const LevelPlan& plan,
                                          const std::vector<SceneObject*>& cityPlaces,
                                          const MissionFireLayout& fire) {
  std::vector<SceneObject*> out;
  if (plan.kind != LevelKind::Fire) return out;
  const float total = Length(plan.start, plan.route);
  SceneObject& root = s.CreateObject("MissionFirePlaces");
  const auto onTheWay = [&](float fraction, float side) {
    const auto [at, dir] = PointAlong(plan.start, plan.route, total * fraction);
    SceneObject& m = Marker(s, &root, fmt::format("Place{}", out.size()),
                            at + RightOf(dir) * side + Vec3(0.f, 0.1f, 0.f));
    m.SetRotation(LookRotation(dir));
    out.push_back(&m);
  };
  if (plan.motorway) {
    // A wreck burning in the lane ahead, on the outer side of the carriageway.
    for (const float f : fire.along) onTheWay(f, fire.motorwaySide);
    return out;
  }
  for (SceneObject* p : cityPlaces) {
    if (!p) continue;
    const auto [off, along] = ClosestAlong(plan.start, plan.route, p->position());
    if (off <= fire.besideRoute && along >= total * fire.from && along <= total * fire.to)
      out.push_back(p);
  }
  // Without a city place on the way, the fire burns on the kerb of the route.
  if (out.empty())
    for (const float f : fire.along) onTheWay(f, fire.kerbSide);
  return out;
}

BuiltParking BuildParkingCourse(Scene& s, const CityInfo& city, int mission,
                                const ParkingCourse& course) {
  BuiltParking out;
  SceneObject& root = s.CreateObject("ParkCity");
  root.SetLocalPosition(city.parkingCenter);
  out.root = &root;
  const int bays = course.bays;
  const float bayWidth = course.bayWidth, bayLength = course.bayLength, rowZ = course.rowZ;
  const int free = course.FreeBay(mission);
  const MaterialPtr paint = Looks::Glow("Paint", {0.86f, 0.86f, 0.82f, 1.f});
  const MaterialPtr target = Looks::Glass("BayTarget", {0.2f, 0.95f, 0.35f, 0.35f});
  const MaterialPtr cone = Looks::Lit("Cone", {1.f, 0.45f, 0.05f, 1.f});
  const MaterialPtr parked = Looks::Lit("ParkedCar", {1.f, 1.f, 1.f, 1.f});
  for (int i = 0; i <= bays; ++i) {
    const float x = (static_cast<float>(i) - static_cast<float>(bays) * 0.5f) * bayWidth;
    Box(s, &root, "BayLine", {x, 0.14f, rowZ}, {0.15f, 0.02f, bayLength}, paint);
  }
  const float rowLength = static_cast<float>(bays) * bayWidth;
  Box(s, &root, "BayBack", {0.f, 0.14f, rowZ + bayLength * 0.5f}, {rowLength, 0.02f, 0.15f}, paint);
  Box(s, &root, "Kerb", {0.f, 0.25f, rowZ + bayLength * 0.5f + 0.6f}, {rowLength + 2.f, 0.5f, 0.4f},
      Looks::Lit("Kerb", {0.6f, 0.6f, 0.58f, 1.f}), Solid::Static);
  for (int i = 0; i < bays; ++i) {
    const Vec3 c((static_cast<float>(i) - static_cast<float>(bays - 1) * 0.5f) * bayWidth, 0.f,
                 rowZ);
    if (i != free) {
      Box(s, &root, fmt::format("Parked{}", i), c + Vec3(0.f, course.parkedCar.y * 0.5f, 0.f),
          course.parkedCar, parked, Solid::Static,
          course.tints[static_cast<std::size_t>(i) % course.tints.size()]);
      continue;
    }
    out.freeBay = city.parkingCenter + c;
    SceneObject& bay = s.CreateObject("FreeBay", &root);
    bay.SetLocalPosition(c);
    Box(s, &bay, "Highlight", {0.f, 0.16f, 0.f}, {bayWidth - 0.3f, 0.02f, bayLength - 0.3f},
        target);
    // The bay is four volumes at its corners: a car standing inside touches all four.
    int z = 0;
    for (const Vec2 d : {Vec2(-1.f, -1.f), Vec2(1.f, -1.f), Vec2(-1.f, 1.f), Vec2(1.f, 1.f)}) {
      SceneObject& zone = Box(s, &bay, fmt::format("Zone{}", z++), {d.x * 0.6f, 0.8f, d.y * 1.5f},
                              {1.f, 1.4f, 1.2f}, nullptr, Solid::Trigger);
      zone.SetTag(tags::kParkingZone);
    }
  }
  // Cones mark the lot.
  for (int i = 0; i < course.cones; ++i) {
    const float x = course.coneFirstX + course.coneStepX * static_cast<float>(i);
    Post(s, &root, "Cone", {x, 0.f, course.coneZ}, 0.25f, 0.8f, cone, Solid::Static);
  }
  out.start = city.parkingCenter + course.start;
  out.startHeading = glm::normalize(Vec3(course.startHeading.x, 0.f, course.startHeading.z));
  root.SetActive(false);
  return out;
}

}  // namespace pc
