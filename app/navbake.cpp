// patrolcity-navbake: makes the navigation meshes of the game's city when the game is built,
// so that no player's first start has to build them (Recast takes over a second of CPU).
//
//   patrolcity-navbake CONTENT_DIR OUT_DIR
//
// Builds every scene that walks the navigation mesh ("Oyun" in each of its three modes and
// the level set's scene) from the content in CONTENT_DIR, headless, as the game builds
// them, takes each scene's walkable geometry and writes one mesh file per distinct key
// (the hash of the geometry and the game's navigation settings) into OUT_DIR, under the
// name the game looks for. Files of other keys in OUT_DIR (an earlier city) are removed.
// Exit status 0 when every mesh was written, 1 when one could not be, 2 on bad arguments.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Content.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/nav/NavBuilder.hpp"
#include "engine/nav/NavGeometry.hpp"
#include "engine/nav/NavMesh.hpp"
#include "engine/store/PersistentStore.hpp"
#include "game/core/Keys.hpp"
#include "game/menu/LevelSetMenu.hpp"
#include "runtime/EngineSystems.hpp"
#include "scenes/Scenes.hpp"

namespace {

namespace fs = std::filesystem;
using namespace pc;

struct SceneCase {
  const char* scene;
  int mode;  // "StartGO" while the scene is built
};

// The walkable geometry of one scene, as its NavWarmup will see it at its first frame: the
// scene built and activated, its components created, nothing stepped.
NavGeometry GeometryOf(const SceneCase& c) {
  MemoryStore store;
  store.SetInt(keys::kStartGO, c.mode);
  Engine engine{EngineConfig{.seed = 1}};
  engine.SetStore(&store);
  auto systems = std::make_unique<EngineSystems>(engine, EngineSystemsConfig{});
  RegisterScenes(engine);
  engine.LoadScene(c.scene);
  engine.Frame(0.02);  // the switch comes at the end of the frame
  NavGeometry g = NavGeometry::FromScene(engine.activeScene());
  systems.reset();
  return g;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: patrolcity-navbake CONTENT_DIR OUT_DIR\n");
    return 2;
  }
  const fs::path content = argv[1];
  const fs::path out = argv[2];
  std::error_code ec;
  if (!fs::is_directory(content, ec)) {
    std::fprintf(stderr, "patrolcity-navbake: %s is not a directory\n", content.c_str());
    return 2;
  }
  log::SetEchoToStderr(false);
  SetContentDirectory(content);
  fs::create_directories(out, ec);

  const SceneCase cases[] = {{"Oyun", keys::kModeOpenWorld},
                             {"Oyun", keys::kModeCheckpoint},
                             {"Oyun", keys::kModeParking},
                             {kMenuLevelScene, keys::kModeOpenWorld}};
  NavMeshSettings settings = GameNavSettings();
  settings.cacheDirectory = out;
  std::set<std::string> written;
  int failures = 0;
  for (const SceneCase& c : cases) {
    const NavGeometry geometry = GeometryOf(c);
    if (geometry.empty()) {
      std::fprintf(stderr, "patrolcity-navbake: %s (mode %d) has no walkable surface\n", c.scene,
                   c.mode);
      ++failures;
      continue;
    }
    NavMesh nav(settings);
    const uint64_t key = nav::CacheKey(geometry, settings);
    const std::string name = NavMesh::FileNameFor(key);
    if (written.count(name)) continue;
    // Always a fresh build: a file left from an earlier run of a changed builder must not
    // be passed on as this one's.
    fs::remove(out / name, ec);
    const NavBuildInfo& info = nav.Build(geometry);
    if (info.fromCache || !fs::is_regular_file(info.cacheFile, ec)) {
      std::fprintf(stderr, "patrolcity-navbake: the mesh of %s could not be written to %s\n",
                   c.scene, info.cacheFile.c_str());
      ++failures;
      continue;
    }
    written.insert(name);
    std::printf("patrolcity-navbake: %s (mode %d): %s, %d tiles, %d polygons, %.2f s\n", c.scene,
                c.mode, name.c_str(), info.tiles, info.polygons, info.seconds);
  }
  for (const fs::directory_entry& e : fs::directory_iterator(out, ec)) {
    const std::string n = e.path().filename().string();
    if (n.rfind("navmesh-", 0) == 0 && !written.count(n)) fs::remove(e.path(), ec);
  }
  return failures == 0 ? 0 : 1;
}
