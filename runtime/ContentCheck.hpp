#pragma once
// Finding the game's content (the data/ folder: cars, city, messages, links, sounds,
// credits, the font reference, the missions, the parking course, the level set, the
// suspects' looks) and checking it before anything is built from it.
//
// The directory is, in this order:
//   1. $PATROLCITY_CONTENT_DIR, when set (a modder's or a packager's override);
//   2. <the binary's directory>/../share/patrolcity: an installed game;
//   3. the source tree's data/, when the binary lies in the build tree it was built in.
// A missing or unreadable content file is a start-up error the player sees, never a garage
// with placeholder cars and no city.
#include <filesystem>
#include <string>
#include <vector>

namespace pc {

struct ContentSearch {
  std::filesystem::path directory;  // empty: none found
  std::string origin;               // how it was found, for the log
  std::vector<std::string> tried;   // the places looked at, for the error text
};

// `binaryDirectory` is where the running binary lies (SDL_GetBasePath).
ContentSearch FindContentDirectory(const std::filesystem::path& binaryDirectory);

// The directory, inside the content and inside the build tree's data/, of the navigation
// meshes made when the game was built (the tool patrolcity-navbake writes them).
inline constexpr const char* kPrebuiltNavDirectory = "navmesh";
// Where the game looks for those meshes, given the content directory in use: its navmesh/
// (an installed game, or an override that ships them), and, when the content is the
// source tree's, the navmesh/ the build wrote into its own data/.
std::vector<std::filesystem::path> PrebuiltNavDirectories(
    const std::filesystem::path& contentDirectory);

// Every file the game cannot run without, relative to the content directory.
std::vector<std::filesystem::path> RequiredContentFiles();
// What is wrong with the content in `directory`: a missing, unreadable or malformed
// required file, a font the reference names that is not there, or a bad entry of a content
// table (the cars, the missions, the parking course, the level set, the suspects' looks:
// the file, the entry and the field, e.g. "…/missions.json: mission 3: 'heading' must be one
// of east, north, west, south"), or a mission or level placed off the city's street grid.
// Empty when all is well.
std::vector<std::string> CheckContent(const std::filesystem::path& directory);

}  // namespace pc
