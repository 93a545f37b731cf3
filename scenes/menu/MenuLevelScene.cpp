/*
 * Builds the scene in which a level of the set is driven. PlanKillLevels turns the level table and
 * the city into starts, suspect places and patrol points; BuildMenuLevelScene then places the car
 * by the stored level's plan and creates one inactive object per level. The levels share one set
 * of screen widgets, passed along in a LevelHud. The order matters: the city comes before the
 * plans, the plans before the car, and the widgets before the levels that point at them.
 */
#include "scenes/menu/MenuLevelScene.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/audio/AudioSource.hpp"
#include "engine/audio/ClipLibrary.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/nav/NavWarmup.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/store/PersistentStore.hpp"
#include "engine/ui/UiRect.hpp"
#include "engine/vehicle/CarController.hpp"
#include "game/core/Keys.hpp"
#include "game/core/Tags.hpp"
#include "game/dispatch/onfoot/KarakterHareket.hpp"
#include "game/gameplay/flow/LevelSetTable.hpp"
#include "game/gameplay/flow/LevelsOyun.hpp"
#include "game/gameplay/missions/GuidanceTarget.hpp"
#include "game/menu/LevelKills.hpp"
#include "game/menu/LevelSetMenu.hpp"
#include "game/vehicle/SpeedReadout.hpp"
#include "scenes/cars/PatrolCars.hpp"
#include "scenes/city/Traffic.hpp"
#include "scenes/kit/Daylight.hpp"
#include "scenes/kit/Guidance.hpp"
#include "scenes/kit/Props.hpp"
#include "scenes/kit/SceneLanguage.hpp"
#include "scenes/kit/Ui.hpp"
#include "scenes/menu/MenuSuspects.hpp"
#include "scenes/oyun/OyunProps.hpp"
#include "scenes/oyun/OyunWeather.hpp"

namespace pc {
namespace {

using namespace kit;
namespace c = kit::colors;

constexpr Vec2 kTopLeft{0.f, 1.f}, kTop{0.5f, 1.f}, kTopRight{1.f, 1.f};
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kBottomLeft{0.f, 0.f}, kBottom{0.5f, 0.f}, kBottomRight{1.f, 0.f};

// Along the road axis (x or z) that points most towards `towards`.
Vec3 AxisTowards(const Vec3& from, const Vec3& towards) {
  // The larger horizontal difference picks the axis, and height is ignored: from (0, 0, 0) towards
  // (30, 0, -50) gives (0, 0, -1). A tie goes to z, and two equal points give (0, 0, 1), so the
  // result has length 1 in every case.
  const Vec3 d = towards - from;
  if (std::abs(d.x) > std::abs(d.z)) return {d.x >= 0.f ? 1.f : -1.f, 0.f, 0.f};
  return {0.f, 0.f, d.z >= 0.f ? 1.f : -1.f};
}

// The mean of the points; an empty list gives zero instead of a division by zero.
Vec3 Centre(const std::vector<Vec3>& points) {
  Vec3 sum(0.f);
  for (const Vec3& p : points) sum += p;
  return points.empty() ? sum : sum / static_cast<float>(points.size());
}

// A full-size box without an image: its children anchor to the parent's edges as if placed there
// directly, and DrawnWidgets looks through it to them.
SceneObject& Group(Scene& s, SceneObject& parent, std::string name) {
  SceneObject& o = s.CreateObject(std::move(name), &parent);
  o.Add<UiRect>().Stretch();
  return o;
}

// Pointers to widgets that belong to the scene, not to this struct. BuildHud fills them in, and
// the level set, the levels and the guidance take what they write to or show.
struct LevelHud {
  Text* mission = nullptr;
  Text* reward = nullptr;
  Text* killTarget = nullptr;
  Text* count = nullptr;
  Text* speed = nullptr;
  Text* arrestReward = nullptr;
  SceneObject* complete = nullptr;
  SceneObject* loading = nullptr;
  SceneObject* canvas = nullptr;   // the driving interface
  SceneObject* notices = nullptr;  // the reward and the level's end
  TargetMarkerWidgets marker;
};

LevelHud BuildHud(Scene& s, SceneObject& levelSet) {
  LevelHud h;
  SceneObject& canvas = ScreenCanvas(s, "LevelCanvas", 0);
  h.canvas = &canvas;

  // The mission text is a sibling of its plate on the same spot; the other plates hold their texts
  // as children, placed from the plate's own anchors.
  Panel(s, canvas, "MissionPlate", kTopLeft, {230.f, -60.f}, {420.f, 84.f});
  h.mission = &Label(s, canvas, "levelBelirt", "Mission 1", kTopLeft, {230.f, -60.f}, {400.f, 80.f},
                     46.f, TextAlign::MiddleCenter, c::kGold);
  SceneObject& kills = Panel(s, canvas, "KillPlate", kTopLeft, {230.f, -175.f}, {420.f, 130.f});
  h.killTarget = &Label(s, kills, "killedEnemy", "0 Kill", kTop, {0.f, -32.f}, {400.f, 56.f}, 40.f);
  h.count = &Label(s, kills, "Arrests", "0 / 0", {0.5f, 0.f}, {0.f, 34.f}, {400.f, 60.f}, 48.f,
                   TextAlign::MiddleCenter, c::kGold);
  SceneObject& reward = Panel(s, canvas, "RewardPlate", kTop, {0.f, -60.f}, {380.f, 84.f});
  Label(s, reward, "Caption", "REWARD", {0.f, 0.5f}, {100.f, 0.f}, {180.f, 70.f}, 34.f);
  h.reward = &Label(s, reward, "coin", "400", {1.f, 0.5f}, {-95.f, 0.f}, {170.f, 70.f}, 46.f,
                    TextAlign::MiddleCenter, c::kGold);
  PushButton(s, canvas, "MenuButton", "MENU", kTopRight, {-130.f, -70.f}, {220.f, 110.f}, &levelSet,
             "MainMenu", c::kButtonGrey, "pause");

  SceneObject& driving = Group(s, canvas, "Driving");
  // Both arrows drive the one "steer" control, left with -1 and right with 1.
  HoldButton(s, driving, "SteerLeft", "<", kBottomLeft, {150.f, 150.f}, {190.f, 190.f}, "steer",
             -1.f);
  HoldButton(s, driving, "SteerRight", ">", kBottomLeft, {370.f, 150.f}, {190.f, 190.f}, "steer",
             1.f);
  HoldButton(s, driving, "Brake", "BRAKE", kBottomRight, {-410.f, 130.f}, {210.f, 170.f}, "brake",
             1.f, c::kButtonRed);
  HoldButton(s, driving, "Gas", "GAS", kBottomRight, {-160.f, 170.f}, {200.f, 250.f}, "throttle",
             1.f, c::kButtonGreen);
  HoldButton(s, driving, "Handbrake", "P", kBottomRight, {-410.f, 290.f}, {120.f, 110.f},
             "handbrake", 1.f);
  h.speed = &Label(s, driving, "Speed", "0 km/h", kBottom, {0.f, 60.f}, {360.f, 80.f}, 52.f);

  h.marker = TargetMarker(s, canvas);

  // Order 4 puts the reward and the end banner over the driving interface (0) and under the
  // loading overlay (10).
  SceneObject& notices = ScreenCanvas(s, "NoticeCanvas", 4);
  h.notices = &notices;
  h.arrestReward = &Label(s, notices, "ArrestReward", "0", kCentre, {0.f, 200.f}, {700.f, 140.f},
                          110.f, TextAlign::MiddleCenter, c::kGold);
  // Built now and switched off, so that each suspect's template can be given the text before there
  // is a reward to show.
  h.arrestReward->object().SetActive(false);
  SceneObject& complete =
      Panel(s, notices, "MissionComplete", kCentre, {0.f, 20.f}, {900.f, 200.f});
  Label(s, complete, "Text", "MISSION COMPLETE", kCentre, {0.f, 0.f}, {860.f, 150.f}, 80.f,
        TextAlign::MiddleCenter, c::kGold);
  complete.SetActive(false);
  h.complete = &complete;

  SceneObject& overlay = ScreenCanvas(s, "LoadingCanvas", 10);
  Backdrop(s, overlay, "Shade", {0.f, 0.f, 0.f, 0.85f});
  Label(s, overlay, "Text", "LOADING...", kCentre, {0.f, 0.f}, {800.f, 120.f}, 70.f);
  overlay.SetActive(false);
  h.loading = &overlay;
  return h;
}

}  // namespace

// Gives one plan per level whatever the city offers. Without crossings each level starts at the
// station and has no patrol point; without a usable walk loop it has no spawns.
std::vector<KillLevelPlan> PlanKillLevels(const CityInfo& city, const LevelSetTable& table) {
  std::vector<KillLevelPlan> plans(static_cast<std::size_t>(LevelsOyun::kLevelCount));
  const std::vector<Vec3>& crossings = city.intersections;
  const Vec3 middle = Centre(crossings);
  for (int n = 1; n <= LevelsOyun::kLevelCount; ++n) {
    KillLevelPlan& p = plans[static_cast<std::size_t>(n - 1)];
    const LevelSetRow& row = table.Row(n);
    Vec3 start = city.stationFront;
    if (row.carCrossing && !crossings.empty()) {
      // The table gives neighbouring levels different crossings.
      start = crossings[static_cast<std::size_t>(*row.carCrossing) % crossings.size()];
      p.start = start;
      p.heading = AxisTowards(start, middle);
    } else {
      // p.start stays empty, which BuildMenuLevelScene reads as the station front. The local
      // `start` still holds that place for the distances below.
      p.heading = city.stationHeading;
    }
    const int kills = row.kills;
    // The loops nearest the start whose every point keeps clear of the car, each used
    // once while there are enough of them.
    std::vector<std::pair<float, SceneObject*>> loops;
    for (SceneObject* loop : city.walkLoops) {
      float nearest = 1e30f;
      for (std::size_t i = 0; i < loop->childCount(); ++i)
        nearest = std::min(nearest, FlatDistance(loop->child(i)->position(), start));
      // A loop without points keeps the distance 1e30 and would pass the clearance test, so
      // childCount is asked as well; the remainder by childCount below relies on it.
      if (loop->childCount() && nearest >= table.spawnClearance) loops.emplace_back(nearest, loop);
    }
    std::sort(loops.begin(), loops.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    // The remainder picks the loop and the quotient the waypoint on it. With 3 loops and 5 kills,
    // i = 0, 1, 2 take point 0 of each loop, then i = 3, 4 take point 1 of the two nearest. Once a
    // loop's points are used up, they come round again.
    for (std::size_t i = 0; static_cast<int>(p.spawns.size()) < kills && !loops.empty(); ++i) {
      SceneObject* loop = loops[i % loops.size()].second;
      p.spawns.push_back({loop->child(i / loops.size() % loop->childCount())->position(), loop});
    }
    if (kills == 0 && !crossings.empty()) {
      // Takes the crossing whose distance from the start is closest to patrolDistance, not the
      // nearest or farthest one. If patrolDistance were 200, crossings at 90, 180 and 260 would
      // miss it by 110, 20 and 60, and the one at 180 would be chosen.
      p.patrolPoint =
          *std::min_element(crossings.begin(), crossings.end(), [&](const Vec3& a, const Vec3& b) {
            return std::abs(FlatDistance(a, start) - table.patrolDistance) <
                   std::abs(FlatDistance(b, start) - table.patrolDistance);
          });
    }
  }
  return plans;
}

void BuildMenuLevelScene(Scene& s) {
  const PersistentStore* store = s.engine().store();
  // Without a store the three numbers read as 0, the same as for keys not yet written.
  const int levelsNew = store ? store->GetInt(keys::kLevelsNew, 0) : 0;
  const int levelSec = store ? store->GetInt(keys::kLevelSec, 0) : 0;
  const int whichCar = store ? store->GetInt(keys::kWhichCar, 0) : 0;
  const int level = LevelSetMenu::NextLevel(levelsNew, levelSec);

  // --- World ----------------------------------------------------------------------
  kit::BuildDaylight(s).Add<NavWarmup>();

  const CityInfo city = BuildCity(s, LoadCityLayout());
  const std::vector<KillLevelPlan> plans = PlanKillLevels(city);

  // The car starts where the level that will be set up starts.
  Vec3 start = city.stationFront;
  Vec3 heading = city.stationHeading;
  // The level may lie outside the set, so it is checked before it serves as an index; otherwise
  // the car stays at the station.
  if (level >= 1 && level <= LevelsOyun::kLevelCount) {
    const KillLevelPlan& plan = plans[static_cast<std::size_t>(level - 1)];
    // The comma keeps both assignments under the one condition.
    if (plan.start) start = *plan.start, heading = plan.heading;
  }
  PatrolCars cars =
      BuildPatrolCars(s, PatrolCarIndex(whichCar), CarPlacement{start, Heading(heading)});
  BuildTraffic(s, city, {cars.car});
  // Only the chase camera draws: the interior views stay off.
  for (Camera* cam : cars.car->GetAllInChildren<Camera>(true))
    if (tags::IsIcCamera(cam->object().tag())) cam->SetEnabled(false);
  if (Camera* cam = cars.camera->GetInChildren<Camera>(true))
    cam->object().SetTag(tags::kMainCamera);
  BuildWeather(s, cars, nullptr,
               level >= 1 && level <= kLevelSetCount ? LevelSet().Row(level).weather : 0);

  // --- The level set and its screens ------------------------------------------------
  SceneObject& setObject = s.CreateObject("LevelSet");
  // Added before the screens are built, because the MENU button is bound to this object; the
  // widgets are handed back to it right after.
  LevelsOyun& set = setObject.Add<LevelsOyun>();
  const LevelHud hud = BuildHud(s, setObject);
  set.levelBelirt = hud.mission;
  set.coin = hud.reward;
  set.killedEnemy = hud.killTarget;
  set.loading = hud.loading;
  SpeedReadout& speed = hud.speed->object().Add<SpeedReadout>();
  speed.car = cars.controller;
  speed.text = hud.speed;

  // Made once, outside the loop, and shared by the beacons of all patrol levels.
  const MaterialPtr beacon = Looks::Glow("PatrolBeacon", {0.2f, 0.75f, 1.f, 1.f});
  SceneObject& levels = s.CreateObject("Levels");
  for (int n = 1; n <= LevelsOyun::kLevelCount; ++n) {
    const KillLevelPlan& plan = plans[static_cast<std::size_t>(n - 1)];
    SceneObject& lv = s.CreateObject("Level" + std::to_string(n), &levels);
    // Switched off before LevelKills is added, so that its start waits until the level set enables
    // the level. Otherwise all levels would send out their suspects at once.
    lv.SetActive(false);
    // Level is indexed by the level's own number, while plans starts at 0 for level 1.
    set.Level[static_cast<std::size_t>(n)] = &lv;
    LevelKills& kills = lv.Add<LevelKills>();
    kills.levelSet = &set;
    kills.target = LevelsOyun::RowOf(n).kills;
    kills.countText = hud.count;
    kills.completeScreen = hud.complete;
    for (std::size_t i = 0; i < plan.spawns.size(); ++i) {
      const KillSpawn& at = plan.spawns[i];
      // The look moves on with both the suspect and the level: level 3 asks for looks 3, 4, 5 and
      // so on, level 4 begins at 4.
      const SuspectLook& look = SuspectLookAt(i + static_cast<std::size_t>(n));
      // Only a template and a place are stored here; LevelKills makes the suspect from them when
      // its level starts.
      kills.suspects.push_back(
          {MenuSuspect(fmt::format("Suspect{}", i + 1), look, at.route, hud.arrestReward),
           at.position});
    }
    if (plan.patrolPoint) {
      SceneObject& point = s.CreateObject("PatrolPoint", &lv);
      point.SetPosition(*plan.patrolPoint);
      SceneObject& volume =
          Box(s, &point, "Volume", {0.f, 2.f, 0.f}, {10.f, 4.f, 10.f}, nullptr, Solid::Trigger);
      // Reports to the LevelKills of its own level, which decides whether the arrival counts.
      volume.Add<PatrolPoint>().level = &kills;
      Post(s, &point, "Beacon", Vec3(0.f), 0.35f, 9.f, beacon);
      // LevelKills switches the point on at its start if the target is 0.
      point.SetActive(false);
      kills.patrolPoint = &point;
    }
  }

  // Guidance: the marker and the arrow over the car point at the nearest of the level's
  // suspects still free, or at its patrol point.
  GuidanceTarget& guidance = BuildGuidance(
      s, *cars.car, {hud.marker.icon, hud.marker.meters, "m", {hud.canvas, hud.notices}});
  guidance.endScreens = {hud.complete};
  // The callback below takes a copy of this list, since it runs after this function has returned.
  // The entries are handles, so a level that is gone reads as null.
  std::vector<Ref<LevelKills>> allLevels;
  for (std::size_t i = 0; i < levels.childCount(); ++i) {
    SceneObject& lv = *levels.child(i);
    allLevels.emplace_back(lv.Get<LevelKills>());
    // Found by the name given above; if the two names differed, the point would be left out of the
    // guidance without an error.
    if (SceneObject* point = lv.FindChild("PatrolPoint")) guidance.finishes.emplace_back(point);
  }
  // Only the level the set-up enabled has sent suspects out.
  guidance.moreSuspects = [allLevels](std::vector<SceneObject*>& out) {
    for (const Ref<LevelKills>& level : allLevels) {
      const LevelKills* k = level.get();
      if (!k || !k->isActiveAndEnabled()) continue;
      // A suspect is listed while both its handle and its `target` still lead to something.
      // Results are added to `out`, and what it already holds is kept.
      for (const Ref<KarakterHareket>& suspect : k->sentOut())
        if (const KarakterHareket* h = suspect.get())
          if (SceneObject* marker = h->target.get()) out.push_back(marker);
    }
  };

  SceneObject& sounds = s.CreateObject("Sounds");
  AudioSource& ambience = sounds.Add<AudioSource>(ClipLibrary::Get("music"));
  ambience.loop = true;
  ambience.volume = 0.15f;

  SceneTexts& texts = BuildSceneTexts(s);
  // Inside this function `c` is the level set and hides the colour namespace of the same name.
  AddRewriter(texts.rewriters, set, CatalogueTexts{}, [](LevelsOyun& c, auto put) {
    put(c.missionLabel, "levels.mission");
    put(c.killsLabel, "levels.kills");
  });
  // The path repeats the names of the canvas, the group and the label in BuildHud, and must change
  // with them.
  AddSpeedUnits(s, texts.rewriters, {"LevelCanvas/Driving/Speed"});
}

}  // namespace pc
