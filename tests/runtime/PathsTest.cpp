// Where the game keeps its files: the XDG directories, and a --data-dir run keeping
// everything in that one directory.
#include <gtest/gtest.h>

#include <cstdlib>

#include "runtime/Paths.hpp"

namespace pc {
namespace {

// Sets an environment variable for the length of a scope, or removes it when value is nullptr, and
// puts the old state back at the end. The old text is copied because the pointer from getenv may
// not survive setenv. had keeps "not set" apart from "set to nothing", which a saved empty string
// alone could not.
struct Env {
  const char* name;
  std::string saved;
  bool had;
  Env(const char* n, const char* value) : name(n), had(std::getenv(n) != nullptr) {
    if (had) saved = std::getenv(n);
    if (value)
      setenv(n, value, 1);
    else
      unsetenv(n);
  }
  ~Env() {
    if (had)
      setenv(name, saved.c_str(), 1);
    else
      unsetenv(name);
  }
};

TEST(PathsTest, TheXdgDirectoriesHoldDataConfigAndCache) {
  // PATROLCITY_DATA_DIR is removed so that a value from the shell running the tests cannot decide
  // the result.
  Env home("HOME", "/home/officer"), data("PATROLCITY_DATA_DIR", nullptr),
      xd("XDG_DATA_HOME", "/x/data"), xc("XDG_CONFIG_HOME", "/x/config"),
      xk("XDG_CACHE_HOME", "/x/cache");
  const GamePaths p = ResolvePaths(Options{});
  EXPECT_EQ(p.data, "/x/data/patrolcity");
  EXPECT_EQ(p.configFile(), "/x/config/patrolcity/config.json");
  EXPECT_EQ(p.navCache(), "/x/cache/patrolcity/navcache");
  EXPECT_EQ(p.logFile(), "/x/data/patrolcity/patrolcity.log");
}

TEST(PathsTest, WithoutXdgVariablesTheHomeDirectoriesAreUsedAndRelativeOnesAreIgnored) {
  Env home("HOME", "/home/officer"), data("PATROLCITY_DATA_DIR", nullptr),
      xd("XDG_DATA_HOME", nullptr), xc("XDG_CONFIG_HOME", "relative/config"),
      xk("XDG_CACHE_HOME", nullptr);
  const GamePaths p = ResolvePaths(Options{});
  EXPECT_EQ(p.data, "/home/officer/.local/share/patrolcity");
  EXPECT_EQ(p.config, "/home/officer/.config/patrolcity");
  EXPECT_EQ(p.cache, "/home/officer/.cache/patrolcity");
}

TEST(PathsTest, ADataDirRunKeepsEverythingInside) {
  // Both are set to show that a given data directory wins over them.
  Env xc("XDG_CONFIG_HOME", "/x/config"), xk("XDG_CACHE_HOME", "/x/cache");
  Options o;
  o.dataDir = "/tmp/run";
  const GamePaths p = ResolvePaths(o);
  EXPECT_EQ(p.data, "/tmp/run");
  EXPECT_EQ(p.configFile(), "/tmp/run/config.json");
  EXPECT_EQ(p.navCache(), "/tmp/run/navcache");
}

}  // namespace
}  // namespace pc
