// The mission table is read from content and checked field by field: the shipped file is
// sound and holds the series as the game plays it; a bad value is reported with the file,
// the mission and the field, never thrown, and a mission list with a bad entry plans no
// mission rather than a wrong one.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Content.hpp"
#include "game/gameplay/flow/MissionTable.hpp"

namespace pc {
namespace {

using nlohmann::json;

json Shipped() {
  auto j = LoadContentJson(std::filesystem::path(kMissionTableFile));
  EXPECT_TRUE(j.has_value());
  return j ? *j : json();
}

TEST(MissionTableTest, TheShippedTableIsTheSeriesOfDrivesFiresAndRuns) {
  std::vector<std::string> problems;
  const MissionTable t = MissionTableFromJson(Shipped(), problems);
  ASSERT_TRUE(problems.empty()) << problems.front();
  ASSERT_EQ(t.missions.size(), static_cast<std::size_t>(kLevelObjects));
  // A plain drive, a fire, a checkpoint run, and round again; 0 repeats mission 1.
  for (int n = 1; n < kLevelObjects; ++n) {
    const LevelKind expected = n % 3 == 1   ? LevelKind::Drive
                               : n % 3 == 2 ? LevelKind::Fire
                                            : LevelKind::Checkpoints;
    EXPECT_EQ(t.missions[static_cast<std::size_t>(n)].kind, expected) << n;
    EXPECT_EQ(t.missions[static_cast<std::size_t>(n)].motorway, n == 2 || n == 14) << n;
  }
  EXPECT_EQ(t.missions[0].kind, t.missions[1].kind);
  EXPECT_TRUE(t.missions[1].fromStation);
  // Some missions are driven in the storm, and free drive may meet it too.
  EXPECT_EQ(t.missions[4].weather, 2);
  EXPECT_EQ(t.missions[1].weather, kClearWeather) << "clear where the file says nothing";
  EXPECT_NE(std::find(t.openWorldWeather.begin(), t.openWorldWeather.end(), 2),
            t.openWorldWeather.end());
  // The run bonus and the fire's wrecks as the game has always paid and burnt them.
  EXPECT_EQ(t.CheckpointBonus(3), 180);
  EXPECT_EQ(t.FireSpots(2), 2);
  EXPECT_EQ(t.FireSpots(5), 3);
  EXPECT_EQ(t.FireSpots(8), 4);
  EXPECT_EQ(t.FireSpots(11), 2);
  EXPECT_EQ(t.FireSpots(-4), 2);
}

TEST(MissionTableTest, ABadValueIsReportedByFileMissionAndField) {
  struct Bad {
    const char* where;  // a JSON pointer into the shipped file
    json value;
    const char* entry;     // what the problem names besides the file
    const char* mentions;  // the field
    bool missionsKept;     // the list of missions is still planned
  };
  const Bad cases[] = {
      {"/missions/3/kind", "race", "mission 3", "'kind'", false},
      {"/missions/3/heading", 90, "mission 3", "'heading'", false},
      {"/missions/4/start", json::array({1}), "mission 4", "'start'", false},
      {"/missions/4/start", json::array({-1, 0}), "mission 4", "'start'", false},
      {"/missions/4/finish", "home", "mission 4", "'finish'", false},
      {"/missions/6/turn", json::array({2, 4294967298ull}), "mission 6", "'turn'", false},
      {"/missions/10/motorway", true, "mission 10", "only a fire may be on the motorway", false},
      {"/missions/2/heading", "north", "mission 2", "'heading'", false},
      {"/missions/7", 7, "mission 7", "not an object", false},
      {"/missions/8/flyIn",
       json::parse(R"({"offset": [0, 1, 2], "look": [0, 0, 0], "farClip": 100})"),
       "mission 8: flyIn", "'look'", false},
      {"/missions", json::array(), "missions.json", "'missions' must be a list of 25 entries",
       false},
      {"/reward/cap", json::array({800, 600}), "reward", "'cap'", true},
      {"/reward/growUntil", 1, "reward", "'growUntil'", true},
      {"/reward/base", "400", "reward", "'base'", true},
      {"/checkpointBonus/perMission", -10, "checkpointBonus", "'perMission'", true},
      {"/fireSpots/cycle", 5, "fireSpots", "'cycle'", true},
      {"/fireSpots/least", 4, "fireSpots", "at most 4", true},
      {"/route/finishVolume", json::array({9, 3}), "route", "'finishVolume'", true},
      {"/route/gatesBetween", 1.5, "route", "'gatesBetween'", true},
      {"/fire/along", json::array({0.4, 2}), "fire", "'along'", true},
      {"/fire/from", 0.9, "fire", "'from'", true},
      {"/spawns/officer/side", 1e300, "spawns: officer", "'side'", true},
      {"/spawns/count", 0, "spawns", "'count'", true},
      {"/flyIn/farClip", "far", "flyIn", "'farClip'", true},
      {"/missions/4/weather", 5, "mission 4", "'weather'", false},
      {"/missions/5/weather", "storm", "mission 5", "'weather'", false},
      {"/openWorld/weather", json::array({0, 7}), "openWorld", "'weather'", true},
      {"/openWorld/weather", json::array(), "openWorld", "'weather'", true},
  };
  const MissionTable good = [] {
    std::vector<std::string> none;
    return MissionTableFromJson(Shipped(), none);
  }();
  for (const Bad& b : cases) {
    SCOPED_TRACE(b.where);
    json doc = Shipped();
    doc[json::json_pointer(b.where)] = b.value;
    std::vector<std::string> problems;
    MissionTable t;
    ASSERT_NO_THROW(t = MissionTableFromJson(doc, problems));
    ASSERT_EQ(problems.size(), 1u) << (problems.size() > 1 ? problems[1] : "");
    EXPECT_NE(problems[0].find("missions/missions.json"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find(b.entry), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find(b.mentions), std::string::npos) << problems[0];
    EXPECT_EQ(t.missions.size(), b.missionsKept ? good.missions.size() : 0u);
    // A bad number elsewhere keeps the value the game had: nothing is paid or placed wrong.
    EXPECT_EQ(t.reward.cap.max, good.reward.cap.max);
    EXPECT_EQ(t.reward.growUntil, good.reward.growUntil);
    EXPECT_EQ(t.CheckpointBonus(3), good.CheckpointBonus(3));
    EXPECT_EQ(t.route.finishVolume, good.route.finishVolume);
    EXPECT_EQ(t.spawns.officer.side, good.spawns.officer.side);
  }
}

TEST(MissionTableTest, AFileThatIsNoObjectPlansNothingAndSaysSo) {
  for (const json& doc : {json::array({1, 2}), json("missions"), json::object()}) {
    std::vector<std::string> problems;
    const MissionTable t = MissionTableFromJson(doc, problems, "m.json");
    EXPECT_FALSE(problems.empty()) << doc.dump();
    EXPECT_TRUE(t.missions.empty());
    EXPECT_EQ(problems[0].rfind("m.json: ", 0), 0u) << problems[0];
  }
}

}  // namespace
}  // namespace pc
