/*
 * Checks which directory DefaultDataDirectory picks from three environment variables. Each case
 * sets them through scoped guards that put the old values back, so cases do not affect one another
 * or later tests. The environment belongs to the whole process, so nothing else may use it
 * meanwhile.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/store/DataDirectory.hpp"

namespace pc {
namespace {

// Sets (or, with nullopt, unsets) an environment variable and puts it back afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    // The old value is copied into a string because setenv or unsetenv may invalidate the pointer
    // from getenv.
    if (const char* old = getenv(name)) old_ = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the guard; string literals do.
  const char* name_;
  std::optional<std::string> old_;
};

struct DirCase {
  // nullopt leaves the variable unset, while "" sets it to an empty value.
  std::optional<std::string> override, xdg, home;
  std::string expected;
};

TEST(DefaultDataDirectory, FollowsOverrideThenXdgThenHome) {
  const std::vector<DirCase> cases = {
      {"/srv/pc", "/xdg", "/home/kaya", "/srv/pc"},
      {"relative/dir", "/xdg", "/home/kaya", "relative/dir"},  // An explicit choice is kept.
      {std::nullopt, "/xdg", "/home/kaya", "/xdg/patrolcity"},
      {"", "/xdg", "/home/kaya", "/xdg/patrolcity"},  // Empty means unset.
      {std::nullopt, "", "/home/kaya", "/home/kaya/.local/share/patrolcity"},
      {std::nullopt, "not/absolute", "/home/kaya", "/home/kaya/.local/share/patrolcity"},
      {std::nullopt, std::nullopt, "/home/kaya", "/home/kaya/.local/share/patrolcity"},
  };
  for (const DirCase& c : cases) {
    ScopedEnv o("PATROLCITY_DATA_DIR", c.override);
    ScopedEnv x("XDG_DATA_HOME", c.xdg);
    ScopedEnv h("HOME", c.home);
    EXPECT_EQ(DefaultDataDirectory(), std::filesystem::path(c.expected))
        << c.override.value_or("(unset)") << " " << c.xdg.value_or("(unset)");
  }
}

TEST(DefaultDataDirectory, WithoutHomeFallsBackToTheAccountsHomeDirectory) {
  ScopedEnv o("PATROLCITY_DATA_DIR", std::nullopt);
  ScopedEnv x("XDG_DATA_HOME", std::nullopt);
  ScopedEnv h("HOME", std::nullopt);
  const std::filesystem::path dir = DefaultDataDirectory();
  // Only the last component is checked, since the home directory differs between accounts.
  EXPECT_EQ(dir.filename(), "patrolcity");
  EXPECT_FALSE(dir.empty());
}

}  // namespace
}  // namespace pc
