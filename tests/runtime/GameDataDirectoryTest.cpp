// One game per data directory: a second one is refused with a message that says why, and the
// directory is free again once the first one has gone.
#include <gtest/gtest.h>

#include <unistd.h>

#include "engine/core/Log.hpp"
#include "runtime/Game.hpp"

namespace pc {
namespace {

TEST(GameDataDirectory, ASecondGameOnTheSameDirectoryIsRefused) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("pc_game_lock_" + std::to_string(getpid()));
  Options o;
  o.headless = true;
  o.frames = 1;
  o.seed = 1;
  o.dataDir = dir;
  o.quiet = true;
  {
    Game first(o);
    EXPECT_TRUE(first.refused().empty());
    LogCapture log;
    Game second(o);
    EXPECT_NE(second.refused().find("another Patrol City"), std::string::npos) << second.refused();
    EXPECT_NE(second.refused().find(std::to_string(getpid())), std::string::npos);
    EXPECT_EQ(second.RunHeadless(), 2);
    bool logged = false;
    for (const LogLine& l : log.lines()) logged = logged || l.level == LogLevel::Error;
    EXPECT_TRUE(logged);
    EXPECT_EQ(first.RunHeadless(), 0);
    EXPECT_EQ(first.Close(), 0);
  }
  Game again(o);
  EXPECT_TRUE(again.refused().empty()) << again.refused();
  EXPECT_EQ(again.RunHeadless(), 0);
  EXPECT_EQ(again.Close(), 0);
  std::filesystem::remove_all(dir);
}

TEST(GameDataDirectory, AnOutOfRangeFrameTimeIsRefusedWhereTheRunTakesIt) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("pc_game_ft_" + std::to_string(getpid()));
  Options o;
  o.headless = true;
  o.frames = 1;
  o.dataDir = dir;
  o.quiet = true;
  o.frameTime = 1e-9;
  Game game(o);
  EXPECT_EQ(game.RunHeadless(), 2);
  EXPECT_EQ(game.Close(), 0);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pc
