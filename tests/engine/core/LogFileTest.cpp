// The log file rotates: past its size it moves to patrolcity.1.log (the older ones up one),
// a new one starts, and only so many old files are kept; a new run appends.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <string>

#include "engine/core/Log.hpp"

namespace pc {
namespace {

TEST(LogFileTest, TheLogRotatesAndKeepsOnlySoManyOldFiles) {
  const auto dir = std::filesystem::temp_directory_path() / ("pc_log_" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  const auto file = dir / "patrolcity.log";
  log::SetEchoToStderr(false);
  ASSERT_TRUE(log::OpenLogFile(file, 4096, 2));
  const std::string line(100, 'x');
  for (int i = 0; i < 200; ++i) log::Infof("{} {}", i, line);  // about 25 KB
  log::CloseLogFile();
  log::SetEchoToStderr(true);
  EXPECT_TRUE(std::filesystem::exists(dir / "patrolcity.log"));
  EXPECT_TRUE(std::filesystem::exists(dir / "patrolcity.1.log"));
  EXPECT_TRUE(std::filesystem::exists(dir / "patrolcity.2.log"));
  EXPECT_FALSE(std::filesystem::exists(dir / "patrolcity.3.log")) << "two old files kept";
  for (const char* name : {"patrolcity.log", "patrolcity.1.log", "patrolcity.2.log"})
    EXPECT_LE(std::filesystem::file_size(dir / name), 4096u) << name;
  std::ifstream newest(file);
  std::string all((std::istreambuf_iterator<char>(newest)), {});
  EXPECT_NE(all.find("199 x"), std::string::npos) << "the last line is in the current file";

  // A second run appends to the current file.
  const auto before = std::filesystem::file_size(file);
  ASSERT_TRUE(log::OpenLogFile(file, 4096, 2));
  log::SetEchoToStderr(false);
  log::Info("again");
  log::CloseLogFile();
  log::SetEchoToStderr(true);
  EXPECT_GT(std::filesystem::file_size(file), before);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pc
