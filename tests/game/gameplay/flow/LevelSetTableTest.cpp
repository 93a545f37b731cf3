// The second level set's table is read from content: the shipped file is sound and holds
// the levels as the set plays them; a bad value is reported with the file, the level and
// the field, and a table with a bad level falls back to patrols from the station rather
// than reading past its end.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Content.hpp"
#include "game/gameplay/flow/LevelSetTable.hpp"

namespace pc {
namespace {

using nlohmann::json;

json Shipped() {
  auto j = LoadContentJson(std::filesystem::path(kLevelSetFile));
  EXPECT_TRUE(j.has_value());
  return j ? *j : json();
}

TEST(LevelSetTableTest, TheShippedTableHoldsTwentyLevels) {
  std::vector<std::string> problems;
  const LevelSetTable t = LevelSetTableFromJson(Shipped(), problems);
  ASSERT_TRUE(problems.empty()) << problems.front();
  ASSERT_EQ(t.levels.size(), static_cast<std::size_t>(kLevelSetCount));
  EXPECT_FALSE(t.Row(3).carCrossing) << "level 3 starts at the station";
  EXPECT_EQ(t.Row(1).carCrossing.value_or(-1), 7);
  EXPECT_EQ(t.Row(19).reward, "300");
  EXPECT_EQ(t.Row(20).kills, 7);
  EXPECT_FALSE(t.Row(3).playerStart);
  // Two levels are patrols to a beacon.
  int patrols = 0;
  for (const LevelSetRow& r : t.levels) patrols += r.kills == 0;
  EXPECT_EQ(patrols, 2);
  EXPECT_EQ(t.Row(6).weather, 2) << "level 6 is played in the storm";
  EXPECT_EQ(t.Row(1).weather, 0) << "clear where the file says nothing";
}

TEST(LevelSetTableTest, ABadValueIsReportedByFileLevelAndField) {
  struct Bad {
    const char* where;
    json value;
    const char* entry;
    const char* mentions;
    bool levelsKept;
  };
  const Bad cases[] = {
      {"/levels/4/kills", -1, "level 5", "'kills'", false},
      {"/levels/4/kills", 51, "level 5", "'kills'", false},
      {"/levels/4/kills", "2", "level 5", "'kills'", false},
      {"/levels/0/reward", "", "level 1", "'reward'", false},
      {"/levels/0/reward", 400, "level 1", "'reward'", false},
      {"/levels/1/carStart", "garage", "level 2", "'carStart'", false},
      {"/levels/1/carStart", -3, "level 2", "'carStart'", false},
      {"/levels/5/playerStart", json::array({1, 2}), "level 6", "'playerStart'", false},
      {"/levels/6", "level", "level 7", "not an object", false},
      {"/levels/2/weather", 5, "level 3", "'weather'", false},
      {"/levels", json::array(), "levelset.json", "'levels' must be a list of 20 entries", false},
      {"/spawnClearance", -30, "levelset.json", "'spawnClearance'", true},
  };
  for (const Bad& b : cases) {
    SCOPED_TRACE(b.where);
    json doc = Shipped();
    doc[json::json_pointer(b.where)] = b.value;
    std::vector<std::string> problems;
    LevelSetTable t;
    ASSERT_NO_THROW(t = LevelSetTableFromJson(doc, problems));
    ASSERT_GE(problems.size(), 1u);
    EXPECT_NE(problems[0].find("levels/levelset.json"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find(b.entry), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find(b.mentions), std::string::npos) << problems[0];
    EXPECT_EQ(t.levels.size(), b.levelsKept ? static_cast<std::size_t>(kLevelSetCount) : 0u);
    EXPECT_EQ(t.spawnClearance, 30.f);
    // Any level number reads a row: a patrol from the station when the table is empty.
    for (int n : {-1, 0, 1, 20, 21}) {
      const LevelSetRow& r = t.Row(n);
      if (!b.levelsKept || n < 1 || n > 20) {
        EXPECT_EQ(r.kills, 0);
        EXPECT_FALSE(r.carCrossing);
      }
    }
  }
}

}  // namespace
}  // namespace pc
