/*
 * Turns the level file into a table whose rows are kept all together or not at all. LevelSet loads
 * and parses it on first use and logs the problems; Row then answers lookups by level number. A
 * bad file does not stop the game, because lookups fall back to a default row.
 */
#include "game/gameplay/flow/LevelSetTable.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Content.hpp"
#include "engine/core/Log.hpp"
#include "game/core/ContentFields.hpp"

namespace pc {
namespace {
constexpr std::size_t kMaxRewardLabelBytes = 16;
constexpr int64_t kMaxCrossing = 4096;
constexpr float kMaxMetres = 100'000.f;
}  // namespace

const LevelSetRow& LevelSetTable::Row(int n) const {
  static const LevelSetRow kNone;
  // Levels count from 1: with 20 rows, n = 20 reads index 19, while 0 and 21 get the default row.
  if (n < 1 || n > static_cast<int>(levels.size())) return kNone;
  return levels[static_cast<std::size_t>(n - 1)];
}

LevelSetTable LevelSetTableFromJson(const nlohmann::json& doc, std::vector<std::string>& problems,
                                    std::string_view file) {
  LevelSetTable t;
  ContentFields f(file, problems);
  if (!doc.is_object()) {
    f.Fail("", "it must be an object with 'levels'");
    return t;
  }
  f.Float(doc, "", "spawnClearance", 0.f, 1000.f, t.spawnClearance);
  f.Float(doc, "", "patrolDistance", 0.f, 10'000.f, t.patrolDistance);
  const nlohmann::json* list = f.List(doc, "", "levels", kLevelSetCount, kLevelSetCount);
  if (!list) return t;
  // Counted after the two distances are read, so a bad distance is reported without emptying the
  // levels.
  const std::size_t before = f.problemCount();
  std::vector<LevelSetRow> rows;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const nlohmann::json& e = (*list)[i];
    const std::string entry = fmt::format("level {}", i + 1);
    LevelSetRow r;
    f.Text(e, entry, "reward", kMaxRewardLabelBytes, r.reward);
    f.Int(e, entry, "kills", 0, kMaxLevelKills, r.kills);
    f.Int(e, entry, "weather", 0, kLastLevelWeather, r.weather, true);
    if (e.is_object()) {
      const auto start = e.find("carStart");
      int64_t k = 0;
      if (start != e.end() && start->is_string() &&
          start->get_ref<const std::string&>() == "station") {
        r.carCrossing.reset();
      } else if (start != e.end() && JsonInt(*start, 0, kMaxCrossing, k)) {
        r.carCrossing = static_cast<int>(k);
      } else {
        // A missing 'carStart' lands here too: the field is required, and 0 means crossing 0, not
        // the station.
        f.Fail(entry,
               fmt::format("'carStart' must be \"station\" or a crossing number from 0 to {}",
                           kMaxCrossing));
      }
      Vec3 at;
      if (f.Vec(e, entry, "playerStart", -kMaxMetres, kMaxMetres, at, true)) r.playerStart = at;
    }
    rows.push_back(std::move(r));
  }
  if (f.problemCount() == before) t.levels = std::move(rows);
  return t;
}

const LevelSetTable& LevelSet() {
  // A failed load is kept as well: later calls return the same empty table without trying the file
  // again.
  static const LevelSetTable table = [] {
    auto j = LoadContentJson(std::filesystem::path(kLevelSetFile));
    if (!j) return LevelSetTable{};  // the loader said why
    std::vector<std::string> problems;
    LevelSetTable t = LevelSetTableFromJson(*j, problems);
    for (const std::string& p : problems) log::Errorf("{}", p);
    return t;
  }();
  return table;
}

}  // namespace pc
