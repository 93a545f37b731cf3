/*
 * Turns the mission JSON into a checked MissionTable and keeps one copy for the whole program.
 * Missions loads the file on its first call and hands it to MissionTableFromJson, which works
 * section by section through one ContentFields, so a bad field adds to the problems and reading
 * goes on. The table's fly-in view has to be read before the missions, because ReadMission copies
 * it as the starting value of each one. Settings begin at the defaults of their structs, while the
 * missions list is taken over whole or left empty.
 */
#include "game/gameplay/flow/MissionTable.hpp"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Content.hpp"
#include "engine/core/Log.hpp"
#include "game/core/ContentFields.hpp"

namespace pc {
namespace {

// Far beyond any grid the city may lay out, far below where an index could wrap.
constexpr int64_t kMaxGridIndex = 64;
constexpr float kMaxMetres = 1000.f;
constexpr int64_t kMaxCoins = 1'000'000;

// Accepts an array of exactly two integers in range. Both are parsed into locals first, so `out`
// keeps its old value when either one is bad.
bool ReadCrossing(ContentFields& f, const nlohmann::json& e, std::string_view entry,
                  std::string_view key, GridCrossing& out) {
  const auto it = e.find(key);
  int64_t i = 0, j = 0;
  if (it != e.end() && it->is_array() && it->size() == 2 &&
      JsonInt((*it)[0], 0, kMaxGridIndex, i) && JsonInt((*it)[1], 0, kMaxGridIndex, j)) {
    out = {static_cast<int>(i), static_cast<int>(j)};
    return true;
  }
  f.Fail(entry, fmt::format("'{}' must be a crossing [column, row], each from 0 to {}", key,
                            kMaxGridIndex));
  return false;
}

// A crossing, or the word "station": true for the station.
bool ReadPlace(ContentFields& f, const nlohmann::json& e, std::string_view entry,
               std::string_view key, GridCrossing& out, bool& station) {
  const auto it = e.find(key);
  if (it != e.end() && it->is_string() && it->get_ref<const std::string&>() == "station") {
    station = true;
    return true;
  }
  // Any array goes on to ReadCrossing, which reports its own problem; the message below is for a
  // missing key or another type, so a bad place is reported once.
  if (it != e.end() && it->is_array()) {
    station = false;
    return ReadCrossing(f, e, entry, key, out);
  }
  f.Fail(entry, fmt::format("'{}' must be \"station\" or a crossing [column, row]", key));
  return false;
}

// Starts from the view already in `out`, so the caller decides the defaults: the struct's own for
// the table, the table's for a mission. A zero `look` is reported because it gives no direction.
void ReadFlyIn(ContentFields& f, const nlohmann::json& j, std::string_view entry, FlyInView& out) {
  FlyInView v = out;
  f.Vec(j, entry, "offset", -kMaxMetres, kMaxMetres, v.offset);
  f.Vec(j, entry, "look", -kMaxMetres, kMaxMetres, v.look);
  f.Float(j, entry, "farClip", 1.f, 10'000.f, v.farClip);
  if (v.look.x == 0.f && v.look.y == 0.f && v.look.z == 0.f)
    f.Fail(entry, "'look' must not be [0, 0, 0]");
  out = v;
}

std::optional<MissionSpec> ReadMission(ContentFields& f, const nlohmann::json& e,
                                       std::string_view entry, const FlyInView& flyIn) {
  // The field readers below report problems without their results being looked at here. Comparing
  // the count at the end with this one tells whether this entry added any, whatever earlier
  // entries did.
  const std::size_t before = f.problemCount();
  if (!e.is_object()) {
    f.Fail(entry, "it is not an object");
    return std::nullopt;
  }
  MissionSpec m;
  m.flyIn = flyIn;
  int kind = 0, heading = 0;
  // The words stand in the order of the enumerators, since the index is cast straight to the enum:
  // "checkpoints" is 2, LevelKind::Checkpoints. A new kind or heading must go in the same position
  // in both lists.
  f.Word(e, entry, "kind", {"drive", "fire", "checkpoints"}, kind);
  f.Word(e, entry, "heading", {"east", "north", "west", "south"}, heading);
  m.kind = static_cast<LevelKind>(kind);
  m.heading = static_cast<GridHeading>(heading);
  f.Bool(e, entry, "motorway", m.motorway, true);
  // A motorway mission has no place on the street grid, so its start, finish and turn are not read
  // and keep their defaults.
  if (m.motorway) {
    if (m.kind != LevelKind::Fire) f.Fail(entry, "only a fire may be on the motorway");
    if (m.heading != GridHeading::East && m.heading != GridHeading::West)
      f.Fail(entry, "a motorway mission's 'heading' must be east or west");
  } else {
    ReadPlace(f, e, entry, "start", m.start, m.fromStation);
    ReadPlace(f, e, entry, "finish", m.finish, m.toStation);
    if (e.contains("turn")) {
      GridCrossing t;
      if (ReadCrossing(f, e, entry, "turn", t)) m.turn = t;
    }
  }
  f.Int(e, entry, "weather", kClearWeather, kLastWeather, m.weather, true);
  if (const nlohmann::json* own = f.Object(e, entry, "flyIn", true))
    ReadFlyIn(f, *own, fmt::format("{}: flyIn", entry), m.flyIn);
  if (f.problemCount() != before) return std::nullopt;
  return m;
}

}  // namespace

// With the default 2, 3 and 3, level 7 gives 2 + (7 / 3) % 3 = 4 wrecks and level 9 starts the
// cycle again at 2. A negative level counts as 0, and the clamp holds the result to 1 to 4
// whatever the table says.
int MissionTable::FireSpots(int level) const {
  return std::clamp(fireSpotsLeast + (std::max(level, 0) / fireSpotsEvery) % fireSpotsCycle, 1, 4);
}

// With the defaults, mission 5 pays 150 + 10 * 5 = 200. The level is not clamped here, so a
// negative one lowers the bonus below the base.
int MissionTable::CheckpointBonus(int level) const {
  return checkpointBonusBase + checkpointBonusPerMission * level;
}

MissionTable MissionTableFromJson(const nlohmann::json& doc, std::vector<std::string>& problems,
                                  std::string_view file) {
  MissionTable t;
  ContentFields f(file, problems);
  if (!doc.is_object()) {
    f.Fail("", "it must be an object with 'missions'");
    return t;
  }
  if (const nlohmann::json* v = f.Object(doc, "", "flyIn")) ReadFlyIn(f, *v, "flyIn", t.flyIn);
  f.Reward(doc, "", "reward", t.reward);
  if (const nlohmann::json* b = f.Object(doc, "", "checkpointBonus")) {
    f.Int(*b, "checkpointBonus", "base", 0, kMaxCoins, t.checkpointBonusBase);
    f.Int(*b, "checkpointBonus", "perMission", 0, 10'000, t.checkpointBonusPerMission);
  }
  if (const nlohmann::json* s = f.Object(doc, "", "fireSpots")) {
    f.Int(*s, "fireSpots", "least", 1, 4, t.fireSpotsLeast);
    f.Int(*s, "fireSpots", "every", 1, 1000, t.fireSpotsEvery);
    f.Int(*s, "fireSpots", "cycle", 1, 4, t.fireSpotsCycle);
    // The remainder in FireSpots reaches at most cycle - 1, so this sum is the largest count it
    // can ask for: 2 and 3 give 4 and pass, 3 and 3 give 5 and are reported.
    if (t.fireSpotsLeast + t.fireSpotsCycle - 1 > 4)
      f.Fail("fireSpots", "'least' + 'cycle' - 1 must be at most 4 wrecks");
  }
  if (const nlohmann::json* r = f.Object(doc, "", "route")) {
    MissionRouteLayout& l = t.route;
    f.Float(*r, "route", "startPastCrossing", 0.f, 100.f, l.startPastCrossing);
    f.Int(*r, "route", "gatesBetween", 0, 20, l.gatesBetween);
    f.Float(*r, "route", "gateClearOfTurn", 0.f, 100.f, l.gateClearOfTurn);
    f.Float(*r, "route", "gateWidth", 1.f, 100.f, l.gateWidth);
    f.Vec(*r, "route", "finishVolume", 0.5f, 100.f, l.finishVolume);
    f.Float(*r, "route", "finishVolumeCentre", 0.f, 50.f, l.finishVolumeCentre);
  }
  if (const nlohmann::json* r = f.Object(doc, "", "fire")) {
    MissionFireLayout& l = t.fire;
    f.Float(*r, "fire", "from", 0.f, 1.f, l.from);
    f.Float(*r, "fire", "to", 0.f, 1.f, l.to);
    if (l.from > l.to) f.Fail("fire", "'from' must not lie past 'to'");
    f.Float(*r, "fire", "besideRoute", 0.f, 100.f, l.besideRoute);
    f.Float(*r, "fire", "kerbSide", -50.f, 50.f, l.kerbSide);
    f.Float(*r, "fire", "motorwaySide", -50.f, 50.f, l.motorwaySide);
    if (const nlohmann::json* along = f.List(*r, "fire", "along", 1, 4)) {
      // Gathered apart from the table: the loop stops at the first bad share, which leaves fewer
      // values than the file lists. The size check then keeps the default list instead of taking
      // half of the new one.
      std::vector<float> shares;
      for (const nlohmann::json& a : *along) {
        float share = 0.f;
        if (!JsonFloatIn(a, 0.f, 1.f, share)) break;
        shares.push_back(share);
      }
      if (shares.size() == along->size())
        l.along = std::move(shares);
      else
        f.Fail("fire", "'along' must be shares of the way, each from 0 to 1");
    }
  }
  if (const nlohmann::json* s = f.Object(doc, "", "spawns")) {
    f.Int(*s, "spawns", "count", 1, 16, t.spawns.count);
    // Both rows have the same three fields, so one body fills them through a pointer into the
    // table.
    for (auto [key, row] :
         {std::pair{"officer", &t.spawns.officer}, std::pair{"motorbike", &t.spawns.motorbike}}) {
      const std::string entry = fmt::format("spawns: {}", key);
      if (const nlohmann::json* r = f.Object(*s, "spawns", key)) {
        f.Float(*r, entry, "side", -50.f, 50.f, row->side);
        f.Float(*r, entry, "back", -100.f, 100.f, row->back);
        f.Float(*r, entry, "step", -50.f, 50.f, row->step);
      }
    }
  }
  if (const nlohmann::json* o = f.Object(doc, "", "openWorld", true))
    if (const nlohmann::json* w = f.List(*o, "openWorld", "weather", 1, 16)) {
      std::vector<int> presets;
      for (const nlohmann::json& v : *w) {
        int64_t preset = 0;
        if (!JsonInt(v, kClearWeather, kLastWeather, preset)) break;
        presets.push_back(static_cast<int>(preset));
      }
      if (presets.size() == w->size())
        t.openWorldWeather = std::move(presets);
      else
        f.Fail("openWorld", fmt::format("'weather' must list presets, each from {} to {}",
                                        kClearWeather, kLastWeather));
    }
  // Equal bounds demand exactly one entry per level object. Without a valid list the table goes
  // back with its other sections filled and no missions.
  const nlohmann::json* list = f.List(doc, "", "missions", kLevelObjects, kLevelObjects);
  if (!list) return t;
  std::vector<MissionSpec> missions;
  // The loop carries on after a bad entry so that one run reports the problems of the whole list.
  // The result is dropped if any entry failed, because a mission is found by its position: leaving
  // out entry 3 would make mission 4 answer for level 3.
  bool sound = true;
  for (std::size_t n = 0; n < list->size(); ++n) {
    auto m = ReadMission(f, (*list)[n], fmt::format("mission {}", n), t.flyIn);
    if (m)
      missions.push_back(std::move(*m));
    else
      sound = false;
  }
  if (sound) t.missions = std::move(missions);
  return t;
}

// The static is built on the first call, and C++ makes that initialisation run once even with
// several threads. Later calls return the same table, so edits to the file show after a restart.
// Problems are logged but do not discard the table; an unreadable file gives the defaults with no
// missions.
const MissionTable& Missions() {
  static const MissionTable table = [] {
    auto j = LoadContentJson(std::filesystem::path(kMissionTableFile));
    if (!j) return MissionTable{};  // the loader said why
    std::vector<std::string> problems;
    MissionTable t = MissionTableFromJson(*j, problems);
    for (const std::string& p : problems) log::Errorf("{}", p);
    return t;
  }();
  return table;
}

}  // namespace pc
