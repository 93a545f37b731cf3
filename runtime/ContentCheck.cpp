/*
 * Picks the content directory from an ordered list of candidates and then reads its required
 * files, gathering problems as text instead of stopping at the first. One list of required files
 * serves both halves: its first entry is the marker by which a candidate directory is recognised,
 * and its order decides which file is parsed before which. The city layout read on the way is kept
 * so that the later mission and level tables can be checked against its street grid.
 */
#include "runtime/ContentCheck.hpp"

#include <cstdlib>
#include <fstream>
#include <optional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/audio/ClipLibrary.hpp"
#include "game/city/CityLayout.hpp"
#include "game/city/MinimapLook.hpp"
#include "game/city/TrafficSettings.hpp"
#include "game/core/CarCatalogue.hpp"
#include "game/core/SuspectLooks.hpp"
#include "game/gameplay/flow/LevelSetTable.hpp"
#include "game/gameplay/flow/MissionTable.hpp"
#include "game/gameplay/missions/ParkingCourse.hpp"

namespace pc {
namespace {

// A directory holds the game's content when its first required file is there.
bool LooksLikeContent(const std::filesystem::path& dir) {
  // The error_code overload makes an unreachable path count as no content instead of throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(dir / RequiredContentFiles().front(), ec);
}

// Both paths are resolved first, so links and ".." parts do not mislead the comparison. With outer
// /b/build, the inner path /b/build/bin gives "bin" and counts as inside, /b/bin gives "../bin"
// and does not, and the directory itself gives "." and does.
bool Inside(const std::filesystem::path& inner, const std::filesystem::path& outer) {
  std::error_code ec;
  const auto a = std::filesystem::weakly_canonical(inner, ec);
  const auto b = std::filesystem::weakly_canonical(outer, ec);
  const auto rel = a.lexically_relative(b);
  return !rel.empty() && *rel.begin() != "..";
}

// The crossings of the mission table lie on the city's street grid: columns 0 to
// `columns`, rows 0 to `rows`.
void CheckMissionsOnGrid(const MissionTable& t, const CityLayout& city, std::string_view file,
                         std::vector<std::string>& problems) {
  const auto check = [&](std::size_t n, const char* what, const GridCrossing& c) {
    if (c.i > city.columns || c.j > city.rows)
      problems.push_back(fmt::format(
          "{}: mission {}: '{}' [{}, {}] is off the city's grid of crossings [0..{}, 0..{}]", file,
          n, what, c.i, c.j, city.columns, city.rows));
  };
  for (std::size_t n = 0; n < t.missions.size(); ++n) {
    const MissionSpec& m = t.missions[n];
    // Motorway missions are not placed on the street grid, and a start or finish at the station is
    // not read from the crossing fields, so neither is tested.
    if (m.motorway) continue;
    if (!m.fromStation) check(n, "start", m.start);
    if (m.turn) check(n, "turn", *m.turn);
    if (!m.toStation) check(n, "finish", m.finish);
  }
}

// A level's car start is one of the city's crossings.
void CheckLevelSetOnGrid(const LevelSetTable& t, const CityLayout& city, std::string_view file,
                         std::vector<std::string>& problems) {
  // Streets bound the blocks on both sides, so there is one more crossing than blocks each way: 4
  // columns and 3 rows give 5 * 4 = 20 crossings, numbered 0 to 19.
  const int crossings = (city.columns + 1) * (city.rows + 1);
  for (std::size_t i = 0; i < t.levels.size(); ++i)
    if (const auto& k = t.levels[i].carCrossing; k && *k >= crossings)
      problems.push_back(
          fmt::format("{}: level {}: 'carStart' {} is not one of the city's {} crossings (0 to {})",
                      file, i + 1, *k, crossings, crossings - 1));
}

}  // namespace

ContentSearch FindContentDirectory(const std::filesystem::path& binaryDirectory) {
  ContentSearch s;
  // A variable that is set but empty counts as not set, and the search goes on.
  if (const char* env = std::getenv("PATROLCITY_CONTENT_DIR"); env && *env) {
    // An override is taken as given: when it is wrong, the check says so.
    s.directory = env;
    s.origin = "$PATROLCITY_CONTENT_DIR";
    return s;
  }
  if (!binaryDirectory.empty()) {
    const std::filesystem::path installed =
        (binaryDirectory / PC_CONTENT_FROM_BIN).lexically_normal();
    s.tried.push_back(installed.string());
    if (LooksLikeContent(installed)) {
      s.directory = installed;
      s.origin = "installed";
      return s;
    }
  }
  // An empty binary directory means its place is unknown, and then the source tree is tried as
  // well. A known binary outside the build tree does not fall back to it, so an installation with
  // absent content is reported instead of quietly running on a developer's files.
  if (binaryDirectory.empty() || Inside(binaryDirectory, PC_BINARY_DIR)) {
    const std::filesystem::path source = std::filesystem::path(PC_SOURCE_DIR) / "data";
    s.tried.push_back(source.string());
    if (LooksLikeContent(source)) {
      s.directory = source;
      s.origin = "source tree";
      return s;
    }
  }
  // Nothing fitted: the directory stays empty and `tried` holds the places for the error text.
  return s;
}

std::vector<std::filesystem::path> PrebuiltNavDirectories(
    const std::filesystem::path& contentDirectory) {
  std::vector<std::filesystem::path> dirs;
  if (contentDirectory.empty()) return dirs;
  dirs.push_back(contentDirectory / kPrebuiltNavDirectory);
  std::error_code ec;
  const std::filesystem::path source = std::filesystem::path(PC_SOURCE_DIR) / "data";
  // Compares the directories themselves and not their spelling, so a link to the source data
  // matches too. On an error the result is false and the build tree's meshes are left out.
  if (std::filesystem::equivalent(contentDirectory, source, ec))
    dirs.push_back(std::filesystem::path(PC_BINARY_DIR) / "data" / kPrebuiltNavDirectory);
  return dirs;
}

std::vector<std::filesystem::path> RequiredContentFiles() {
  // Two things hang on this order: cars.json comes first because LooksLikeContent tests the front
  // entry, and city.json comes before the mission and level tables because CheckContent needs the
  // layout when it reaches them.
  std::vector<std::filesystem::path> files = {
      "cars/cars.json",      "cars/motorbike.json", "city/city.json",   "dispatch/messages.json",
      "settings/links.json", "credits.json",        "fonts/fonts.json", kMissionTableFile,
      kParkingCourseFile,    kLevelSetFile,         kSuspectLooksFile,  kMinimapLookFile,
      kTrafficFile,
  };
  // Clip names without a recording file have nothing to require and are passed over.
  for (std::string_view name : ClipLibrary::Names())
    if (std::string_view file = ClipLibrary::RecordingOf(name); !file.empty())
      files.emplace_back(file);
  return files;
}

std::vector<std::string> CheckContent(const std::filesystem::path& directory) {
  std::vector<std::string> problems;
  std::optional<CityLayout> city;  // once city.json has been read sound
  for (const std::filesystem::path& rel : RequiredContentFiles()) {
    const std::filesystem::path file = directory / rel;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      problems.push_back(fmt::format("{} is missing or cannot be read", file.string()));
      continue;
    }
    if (rel.extension() != ".json") {
      // Recordings and other files that are not JSON are not decoded here; being able to read four
      // bytes is the whole test, so a file of three bytes is reported.
      char first[4] = {};
      if (!in.read(first, sizeof first))
        problems.push_back(fmt::format("{} is empty or cut short", file.string()));
      continue;
    }
    // The try block lies inside the loop, so a parse error or a missing key is noted against its
    // own file and the remaining files are still checked.
    try {
      const nlohmann::json j = nlohmann::json::parse(in);
      const std::string name = file.string();
      if (rel == "cars/cars.json") {
        CarCatalogueFromJson(j, name, problems);
      } else if (rel == "city/city.json") {
        CityLayout layout;
        std::string why;
        if (CityLayoutFromJson(j, layout, why)) city = layout;
      } else if (rel == kMissionTableFile) {
        const MissionTable t = MissionTableFromJson(j, problems, name);
        if (city) CheckMissionsOnGrid(t, *city, name, problems);
      } else if (rel == kLevelSetFile) {
        const LevelSetTable t = LevelSetTableFromJson(j, problems, name);
        if (city) CheckLevelSetOnGrid(t, *city, name, problems);
      } else if (rel == kParkingCourseFile) {
        ParkingCourseFromJson(j, problems, name);
      } else if (rel == kSuspectLooksFile) {
        SuspectLooksFromJson(j, problems, name);
      } else if (rel == kMinimapLookFile) {
        MinimapLookFromJson(j, problems, name);
      } else if (rel == kTrafficFile) {
        TrafficSettingsFromJson(j, problems, name);
      }
      if (rel == "fonts/fonts.json") {
        // The font's path is used as written, not joined to the content directory, because the
        // font comes from a system package. A missing "ui" or "file" key throws and is reported as
        // malformed.
        const std::string font = j.at("ui").at("file").get<std::string>();
        std::error_code ec;
        if (!std::filesystem::is_regular_file(font, ec))
          problems.push_back(
              fmt::format("the UI font {} named in {} is missing (package {})", font, file.string(),
                          j["ui"].value("package", std::string("fonts-dejavu-core"))));
      }
    } catch (const nlohmann::json::exception& e) {
      problems.push_back(fmt::format("{} is malformed: {}", file.string(), e.what()));
    }
  }
  return problems;
}

}  // namespace pc
