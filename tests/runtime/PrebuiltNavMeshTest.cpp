// The navigation meshes the build made (patrolcity-navbake, into the build's data/navmesh/)
// are the ones the game's scenes ask for: each scene that walks the mesh loads it at its
// first frame from the prebuilt file, builds nothing and writes no cache. A content or
// builder change that the build did not follow would show here as a rebuild.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/nav/NavMesh.hpp"
#include "engine/store/PersistentStore.hpp"
#include "game/core/Keys.hpp"
#include "game/menu/LevelSetMenu.hpp"
#include "runtime/ContentCheck.hpp"
#include "runtime/EngineSystems.hpp"
#include "scenes/Scenes.hpp"
#include "tests/support/TempRoot.hpp"

namespace pc {
namespace {

namespace fs = std::filesystem;

TEST(PrebuiltNavMesh, TheSourceTreesContentFindsTheBuildsMeshesAfterItsOwn) {
  const fs::path source = fs::path(PC_SOURCE_DIR) / "data";
  const auto dirs = PrebuiltNavDirectories(source);
  ASSERT_EQ(dirs.size(), 2u);
  EXPECT_EQ(dirs[0], source / "navmesh");
  EXPECT_EQ(dirs[1], fs::path(PC_BINARY_DIR) / "data" / "navmesh");
  // Installed content (or an override) holds its own meshes and looks nowhere else.
  EXPECT_EQ(PrebuiltNavDirectories("/opt/game/share/patrolcity"),
            std::vector<fs::path>{"/opt/game/share/patrolcity/navmesh"});
  EXPECT_TRUE(PrebuiltNavDirectories({}).empty());
}

struct Case {
  const char* scene;
  int mode;
};

TEST(PrebuiltNavMesh, EverySceneThatWalksTheMeshLoadsTheBuildsFileAtItsFirstFrame) {
  const fs::path cache = test::TempRoot() / ("pc_prebuilt_nav_" + std::to_string(::getpid()));
  fs::remove_all(cache);
  const Case cases[] = {{"Oyun", keys::kModeOpenWorld},
                        {"Oyun", keys::kModeCheckpoint},
                        {"Oyun", keys::kModeParking},
                        {kMenuLevelScene, keys::kModeOpenWorld}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " in mode " + std::to_string(c.mode));
    MemoryStore store;
    store.SetInt(keys::kStartGO, c.mode);
    Engine engine{EngineConfig{.seed = 1}};
    engine.SetStore(&store);
    EngineSystemsConfig config;
    config.navCacheDirectory = cache;
    config.navPrebuiltDirectories = PrebuiltNavDirectories(fs::path(PC_SOURCE_DIR) / "data");
    auto systems = std::make_unique<EngineSystems>(engine, config);
    RegisterScenes(engine);
    LogCapture log;
    engine.LoadScene(c.scene);
    engine.Frame(1.0 / 60.0);  // built and activated
    engine.Frame(1.0 / 60.0);  // its first frame: NavWarmup
    const NavBuildInfo& info = systems->nav().lastBuild();
    ASSERT_TRUE(info.built);
    EXPECT_TRUE(info.fromCache);
    EXPECT_TRUE(info.prebuilt) << "the build's meshes do not match this scene's geometry";
    EXPECT_EQ(info.loadedFrom.parent_path(), config.navPrebuiltDirectories.back());
    EXPECT_GT(info.polygons, 1000);
    EXPECT_FALSE(fs::exists(cache)) << "a prebuilt mesh is not copied into the cache";
    systems.reset();
  }
}

}  // namespace
}  // namespace pc
