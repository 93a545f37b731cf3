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
#include "game/gameplay/flow/FinishNew.hpp"
#include "game/gameplay/flow/Genel.hpp"
#include "game/gameplay/flow/LevelsGenel.hpp"
#include "game/gameplay/missions/Checkpoint.hpp"
#include "game/gameplay/missions/Timeleft.hpp"
#include "scenes/kit/Props.hpp"
#include "scenes/kit/Ui.hpp"

namespace pc {
namespace {

using kit::Box;
using kit::Looks;
using kit::Marker;
using kit::Post;
using kit::Solid;

float Flat(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

// The intersection at rotating index `k` that lies at least `minDistance` from `from`.
Vec3 FarCrossing(const CityInfo& city, int k, const Vec3& from, float minDistance) {
  const auto& xs = city.intersections;
  const int n = static_cast<int>(xs.size());
  for (int i = 0; i < n; ++i) {
    const Vec3& p = xs[static_cast<std::size_t>((k + i) % n)];
    if (Flat(p, from) >= minDistance) return p;
  }
  return xs.empty() ? from : xs.back();
}

std::vector<float> Unique(std::vector<float> v) {
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end(), [](float a, float b) { return std::fabs(a - b) < 0.5f; }), v.end());
  return v;
}

}  // namespace

std::array<LevelPlan, kLevelObjects> PlanLevels(const CityInfo& city) {
  std::array<LevelPlan, kLevelObjects> plans;
  std::vector<float> xs, zs;
  for (const Vec3& p : city.intersections) xs.push_back(p.x), zs.push_back(p.z);
  xs = Unique(xs);
  zs = Unique(zs);
  const float laneOffset = xs.size() > 1 ? (xs[1] - xs[0] - 64.f) * 0.25f : 3.5f;  // a quarter of the road
  const Vec3 station = city.stationFront;
  for (int n = 0; n < kLevelObjects; ++n) {
    LevelPlan& p = plans[static_cast<std::size_t>(n)];
    // A plain drive first, then a fire, then a checkpoint run, and round again.
    p.kind = n % 3 == 1 ? LevelKind::Drive : n % 3 == 2 ? LevelKind::Fire
                                                        : (n == 0 ? LevelKind::Drive : LevelKind::Checkpoints);
    p.start = station;
    p.startHeading = city.stationHeading;
    switch (p.kind) {
      case LevelKind::Drive:
        p.finish = FarCrossing(city, n * 5 + 2, station, 150.f);
        break;
      case LevelKind::Fire:
        p.motorway = n % 4 == 2;  // missions 2 and 14
        if (p.motorway) {
          p.finish = city.motorwayEnd;
        } else {
          // Out on patrol, called back: the way home leads to the station.
          p.start = FarCrossing(city, n * 7 + 3, station, 220.f) + Vec3(laneOffset, 0.f, 0.f);
          p.startHeading = Vec3(0.f, 0.f, 1.f);
          p.finish = station + Vec3(8.f, 0.f, 0.f);
        }
        break;
      case LevelKind::Checkpoints: {
        // Along one east-west street: three gates 35 m apart, the finish after them.
        const float z = zs.empty() ? 0.f : zs[static_cast<std::size_t>((n / 3) % zs.size())];
        const float x0 = xs.empty() ? 0.f : xs.front() + 12.f;
        p.start = Vec3(x0, 0.f, z - laneOffset);
        p.startHeading = Vec3(1.f, 0.f, 0.f);
        for (int k = 1; k <= 3; ++k) p.checkpoints.push_back(p.start + Vec3(35.f * static_cast<float>(k), 0.f, 0.f));
        p.finish = p.start + Vec3(190.f, 0.f, 0.f);
        break;
      }
    }
  }
  return plans;
}

namespace {

struct LevelBuilder {
  Scene& s;
  const MissionCar& car;
  Genel* genel;
  const OyunHud& hud;
  const MissionSounds& sounds;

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
    target.SetTag("Target");
    target.SetLocalPosition(plan.finish);
    target.Add<Rigidbody>(1.f).SetKinematic(true);  // the finish volume below reports to it
    SceneObject& volume = s.CreateObject("FinishCollider", &target);
    volume.SetLocalPosition({0.f, 1.5f, 0.f});
    volume.Add<BoxCollider>(Vec3(9.f, 3.f, 9.f)).SetTrigger(true);
    FinishVisual(volume, plan.finish + Vec3(0.f, 1.5f, 0.f));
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
    f.genelScript = genel;
    f.remainingTimeText = hud.remainingTimeText;
    f.timeOverUI = hud.timeOverUI;
    f.FailedMenu = hud.failedMenu;
    f.loading = hud.loading;
    // The beacon over the finish shows while the mission runs (from afar too).
    SceneObject& guide = s.CreateObject("Guide", &level);
    guide.SetLocalPosition(plan.finish);
    Post(s, &guide, "Pillar", Vec3(0.f, 0.f, 0.f), 0.6f, 60.f, plan.kind == LevelKind::Fire ? homeGlow : beacon);
    guide.SetActive(plan.kind != LevelKind::Fire);
    if (plan.kind != LevelKind::Fire) f.deactiveObject = &guide;
    out.finish[static_cast<std::size_t>(n)] = &f;
    out.finishCollider[static_cast<std::size_t>(n)] = &volume;
  }

  void Checkpoints(SceneObject& level, int n, const LevelPlan& plan, bool current) {
    auto& run = s.CreateObject("CheckpointRun", &level);
    // The run's countdown, hidden by the final gate. The current mission's sits in the
    // driving interface, so that it waits while the fly-in hides the interface.
    SceneObject* timerParent = current ? hud.canvas1 : &level;
    SceneObject& timer = s.CreateObject("CheckpointTimer", timerParent);
    timer.Add<UiRect>().Stretch();
    if (!current) timer.Add<Canvas>().sortOrder = 1;
    Text& seconds = kit::Label(s, timer, "Seconds", "", {0.5f, 1.f}, {0.f, -150.f}, {320.f, 90.f}, 64.f,
                               TextAlign::MiddleCenter, kit::colors::kGold);
    std::vector<SceneObject*> markers;
    for (std::size_t k = 0; k < plan.checkpoints.size(); ++k) {
      SceneObject& m = s.CreateObject(fmt::format("Marker{}", k + 1), &run);
      m.SetLocalPosition(plan.checkpoints[k]);
      Box(s, &m, "Gate", {0.f, 3.f, 0.f}, {0.4f, 6.f, 7.f}, gate);
      Post(s, &m, "PostA", {0.f, 0.f, -3.7f}, 0.25f, 6.5f, gatePost);
      Post(s, &m, "PostB", {0.f, 0.f, 3.7f}, 0.25f, 6.5f, gatePost);
      m.SetActive(k == 0);
      markers.push_back(&m);
    }
    Checkpoint* last = nullptr;
    for (std::size_t k = 0; k < plan.checkpoints.size(); ++k) {
      SceneObject& v = s.CreateObject(fmt::format("Checkpoint{}", k + 1), &run);
      v.SetLocalPosition(plan.checkpoints[k] + Vec3(0.f, 2.f, 0.f));
      v.Add<BoxCollider>(Vec3(2.f, 4.f, 8.f)).SetTrigger(true);
      Checkpoint& c = v.Add<Checkpoint>();
      c.final = k + 1 == plan.checkpoints.size();
      c.kendi = markers[k];
      if (!c.final) c.kendi2 = markers[k + 1];
      c.ses = sounds.checkpoint;
      c.Success = sounds.success;
      c.VerilecekCoin = 150 + 10 * n;
      c.coinText = hud.checkpointCoinText;
      c.FinalScreen = hud.checkpointFinal;
      c.obje1 = &timer;
      c.carRig1 = car.bodies[0];
      c.carRig2 = car.bodies[1];
      c.carRig3 = car.bodies[2];
      c.carRig4 = car.bodies[3];
      c.carRig5 = car.bodies[4];
      c.carRig6 = car.bodies[5];
      c.carRig7 = car.bodies[6];
      last = &c;
    }
    Timeleft& t = timer.Add<Timeleft>();
    t.own = &timer;
    t.ses = sounds.timeUp;
    t.script = last;
    t.failed = hud.failedMenu;
    t.failYazi = hud.failText;
    t.text = &seconds;
  }
};

}  // namespace

BuiltLevels BuildLevels(Scene& s, const std::array<LevelPlan, kLevelObjects>& plans,
                        const MissionCar& car, Component* genel, const OyunHud& hud,
                        const MissionSounds& sounds, int currentLevel) {
  BuiltLevels out;
  SceneObject& root = s.CreateObject("Levels");
  out.root = &root;
  LevelBuilder b{s, car, dynamic_cast<Genel*>(genel), hud, sounds};
  for (int n = 0; n < kLevelObjects; ++n) {
    const LevelPlan& plan = plans[static_cast<std::size_t>(n)];
    SceneObject& level = s.CreateObject(fmt::format("Level{}", n), &root);
    level.SetActive(false);
    b.Finish(level, n, plan, out);
    if (plan.kind == LevelKind::Checkpoints) b.Checkpoints(level, n, plan, n == currentLevel);
    out.level[static_cast<std::size_t>(n)] = &level;
  }
  LevelsGenel& lg = root.Add<LevelsGenel>();
  for (int n = 0; n < kLevelObjects; ++n) lg.Level[static_cast<std::size_t>(n)] = out.level[static_cast<std::size_t>(n)];
  return out;
}

BuiltParking BuildParkingCourse(Scene& s, const CityInfo& city, int mission) {
  BuiltParking out;
  SceneObject& root = s.CreateObject("ParkCity");
  root.SetLocalPosition(city.parkingCenter);
  out.root = &root;
  constexpr int kBays = 6;
  constexpr float kBayWidth = 3.3f, kBayLength = 6.f, kRowZ = 9.f;
  const int free = ((mission - 1) % kBays + kBays) % kBays;
  const MaterialPtr paint = Looks::Glow("Paint", {0.86f, 0.86f, 0.82f, 1.f});
  const MaterialPtr target = Looks::Glass("BayTarget", {0.2f, 0.95f, 0.35f, 0.35f});
  const MaterialPtr cone = Looks::Lit("Cone", {1.f, 0.45f, 0.05f, 1.f});
  const MaterialPtr parked = Looks::Lit("ParkedCar", {1.f, 1.f, 1.f, 1.f});
  const Color tints[] = {{0.7f, 0.1f, 0.1f, 1.f}, {0.15f, 0.3f, 0.7f, 1.f}, {0.85f, 0.85f, 0.85f, 1.f},
                         {0.1f, 0.1f, 0.12f, 1.f}, {0.6f, 0.6f, 0.2f, 1.f}, {0.2f, 0.5f, 0.3f, 1.f}};
  for (int i = 0; i <= kBays; ++i) {
    const float x = (static_cast<float>(i) - kBays * 0.5f) * kBayWidth;
    Box(s, &root, "BayLine", {x, 0.14f, kRowZ}, {0.15f, 0.02f, kBayLength}, paint);
  }
  Box(s, &root, "BayBack", {0.f, 0.14f, kRowZ + kBayLength * 0.5f}, {kBays * kBayWidth, 0.02f, 0.15f}, paint);
  Box(s, &root, "Kerb", {0.f, 0.25f, kRowZ + kBayLength * 0.5f + 0.6f}, {kBays * kBayWidth + 2.f, 0.5f, 0.4f},
      Looks::Lit("Kerb", {0.6f, 0.6f, 0.58f, 1.f}), Solid::Static);
  for (int i = 0; i < kBays; ++i) {
    const Vec3 c((static_cast<float>(i) - (kBays - 1) * 0.5f) * kBayWidth, 0.f, kRowZ);
    if (i != free) {
      Box(s, &root, fmt::format("Parked{}", i), c + Vec3(0.f, 0.75f, 0.f), {1.85f, 1.5f, 4.4f}, parked, Solid::Static,
          tints[i % 6]);
      continue;
    }
    out.freeBay = city.parkingCenter + c;
    SceneObject& bay = s.CreateObject("FreeBay", &root);
    bay.SetLocalPosition(c);
    Box(s, &bay, "Highlight", {0.f, 0.16f, 0.f}, {kBayWidth - 0.3f, 0.02f, kBayLength - 0.3f}, target);
    // The bay is four volumes at its corners: a car standing inside touches all four.
    int z = 0;
    for (const Vec2 d : {Vec2(-1.f, -1.f), Vec2(1.f, -1.f), Vec2(-1.f, 1.f), Vec2(1.f, 1.f)}) {
      SceneObject& zone = Box(s, &bay, fmt::format("Zone{}", z++), {d.x * 0.6f, 0.8f, d.y * 1.5f},
                              {1.f, 1.4f, 1.2f}, nullptr, Solid::Trigger);
      zone.SetTag("ParkingZone");
    }
  }
  // Cones mark the lot.
  for (int i = 0; i < 8; ++i) {
    const float x = -14.f + 4.f * static_cast<float>(i);
    Post(s, &root, "Cone", {x, 0.f, -20.f}, 0.25f, 0.8f, cone, Solid::Static);
  }
  out.start = city.parkingCenter + Vec3(0.f, 0.f, -8.f);
  out.startHeading = Vec3(0.f, 0.f, 1.f);
  root.SetActive(false);
  return out;
}

}  // namespace pc
