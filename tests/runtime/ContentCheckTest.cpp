// The content check at start-up: the shipped data passes; a copy with a file missing,
// malformed or naming a font that is not there fails with the file named; every recorded
// sound and every model file is credited; and a binary in the build tree finds the source
// tree's data.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/audio/ClipLibrary.hpp"
#include "runtime/ContentCheck.hpp"

namespace pc {
namespace {

// The source tree's own data, which the tests only read; every damaging edit goes to the fixture's
// copy.
const std::filesystem::path kData = std::filesystem::path(PC_SOURCE_DIR) / "data";

// Gives each test a fresh copy of the data to damage. The process id in the path keeps test
// processes running at the same time apart, and the constructor clears whatever an earlier run
// with the same id left behind.
struct ContentCheckTest : ::testing::Test {
  std::filesystem::path copy =
      std::filesystem::temp_directory_path() / ("pc_content_" + std::to_string(getpid()));
  ContentCheckTest() {
    std::filesystem::remove_all(copy);
    std::filesystem::copy(kData, copy, std::filesystem::copy_options::recursive);
  }
  ~ContentCheckTest() override { std::filesystem::remove_all(copy); }
};

TEST_F(ContentCheckTest, TheShippedContentIsComplete) {
  const auto problems = CheckContent(kData);
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(ContentCheckTest, AMissingMalformedOrCutFileIsNamed) {
  // One way of damaging one file per row. A null text deletes the file, while an empty string
  // leaves it in place with no bytes; the expected text is a fragment of the one problem reported.
  const struct {
    const char* what;
    const char* file;
    const char* text;  // null: removed
    const char* expected;
  } cases[] = {
      {"the city is missing", "city/city.json", nullptr, "city.json is missing"},
      {"the cars are not JSON", "cars/cars.json", "{\"cars\": [", "cars.json is malformed"},
      {"a recorded sound is empty", "sounds/crash.ogg", "", "crash.ogg is empty"},
      {"the font named is not there", "fonts/fonts.json",
       R"({"ui": {"file": "/nowhere/Font.ttf"}})", "/nowhere/Font.ttf"},
  };
  // Each round damages a file, expects exactly one problem, puts the file back and checks that the
  // copy is complete again, so no row can influence the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path file = copy / c.file;
    // Reading inside a lambda closes the stream before the same file is rewritten or removed;
    // binary mode keeps the bytes exact for the restore.
    const std::string saved = [&] {
      std::ifstream in(file, std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    if (c.text)
      std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
    else
      std::filesystem::remove(file);
    const auto problems = CheckContent(copy);
    // Fatal on purpose, since problems[0] is read next. Leaving early is no trouble, as the
    // fixture deletes the copy anyway.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(c.expected), std::string::npos) << problems[0];
    // Opening for output also recreates the file in the row that removed it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << saved;
    EXPECT_TRUE(CheckContent(copy).empty());
  }
}

// A content table's bad entry stops the game at start with the file, the entry and the field,
// as does a mission or a level placed off the city's grid; a table file that is missing is
// named like any other.
TEST_F(ContentCheckTest, ABadTableEntryIsNamedByFileEntryAndField) {
  // Each row changes a single value of a valid file. The pointers count from 0, but the messages
  // mostly count from 1: /levels/2 is reported as level 3 and /cars/4 as car 5, whereas
  // /missions/4 stays mission 4.
  const struct {
    const char* what;
    const char* file;
    const char* where;  // JSON pointer; null: the file is removed
    // Replaces the value at the pointer. A null value with a pointer present instead erases that
    // array element, as in the row that drops a car.
    nlohmann::json value;
    // All of these fragments must occur in the same message.
    std::vector<const char*> expected;
  } cases[] = {
      {"the missions are gone",
       "missions/missions.json",
       nullptr,
       nullptr,
       {"missions.json is missing"}},
      {"a mission's kind",
       "missions/missions.json",
       "/missions/4/kind",
       "chase",
       {"missions.json", "mission 4", "'kind'"}},
      {"a mission off the grid",
       "missions/missions.json",
       "/missions/4/finish",
       nlohmann::json::array({1, 9}),
       {"missions.json", "mission 4", "'finish' [1, 9] is off the city's grid"}},
      {"the missions cut short",
       "missions/missions.json",
       "/missions",
       nlohmann::json::array({}),
       {"missions.json", "'missions' must be a list of 25 entries"}},
      {"a level's kills",
       "levels/levelset.json",
       "/levels/2/kills",
       "many",
       {"levelset.json", "level 3", "'kills'"}},
      {"a level's crossing off the grid",
       "levels/levelset.json",
       "/levels/0/carStart",
       25,
       {"levelset.json", "level 1", "'carStart' 25 is not one of the city's 25 crossings"}},
      {"the level set empty",
       "levels/levelset.json",
       "/levels",
       nlohmann::json::array({}),
       {"levelset.json", "'levels' must be a list of 20 entries"}},
      {"a parking bay count", "missions/parking.json", "/bays", 0, {"parking.json", "'bays'"}},
      {"a suspect's colour",
       "suspects/suspects.json",
       "/onFoot/2/legs",
       nlohmann::json::array({0, 0}),
       {"suspects.json", "outfit 3", "'legs'"}},
      {"a car's price", "cars/cars.json", "/cars/4/price", -5, {"cars.json", "car 5", "'price'"}},
      {"a traffic kind's size",
       "city/traffic.json",
       "/kinds/1/size",
       nlohmann::json::array({2, 0, 5}),
       {"traffic.json", "kind 2", "'size'"}},
      {"the traffic's activation tag misspelt",
       "city/traffic.json",
       "/activation/tag",
       "BotcarEnable",
       {"traffic.json", "activation", "'tag' must be \"BotCarEnable\""}},
      {"traffic slower at most than at least",
       "city/traffic.json",
       "/cars/minSpeed",
       20,
       {"traffic.json", "'minSpeed' is above 'maxSpeed'"}},
      {"a car too few",
       "cars/cars.json",
       "/cars/12",
       nullptr,
       {"cars.json lists 12 cars, the game has 13"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path file = copy / c.file;
    const std::string saved = [&] {
      std::ifstream in(file, std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    if (!c.where) {
      std::filesystem::remove(file);
    } else {
      // Editing the parsed document keeps everything else valid, so the one problem expected below
      // can come only from this change.
      nlohmann::json doc = nlohmann::json::parse(saved);
      if (c.value.is_null()) {
        // For /cars/12 the parent pointer is /cars and the last token is the text "12". It has to
        // become a number, because erase with a string looks for an object key and throws on an
        // array. Thirteen cars become twelve.
        const nlohmann::json::json_pointer at(c.where);
        doc[at.parent_pointer()].erase(std::stoul(at.back()));
      } else {
        doc[nlohmann::json::json_pointer(c.where)] = c.value;
      }
      // dump lays the whole file out anew, so the restore below writes back the saved text and not
      // a re-edited document.
      std::ofstream(file, std::ios::binary | std::ios::trunc) << doc.dump(2);
    }
    const auto problems = CheckContent(copy);
    // Exactly one, so a single mistake may not be reported twice or set off follow-on problems.
    // The message copes with an empty list and otherwise shows the first and last entries.
    ASSERT_EQ(problems.size(), 1u)
        << (problems.empty() ? "" : problems[0] + " | " + problems.back());
    for (const char* e : c.expected)
      EXPECT_NE(problems[0].find(e), std::string::npos) << problems[0];
    std::ofstream(file, std::ios::binary | std::ios::trunc) << saved;
    EXPECT_TRUE(CheckContent(copy).empty());
  }
}

// Compares four sources: the clip library's recordings, the list of required files, the credits
// and the sounds directory. A new recording has to be entered in all of them.
TEST_F(ContentCheckTest, EveryRecordingIsRequiredCreditedAndNoOtherSoundFileShips) {
  const nlohmann::json credits = nlohmann::json::parse(std::ifstream(kData / "credits.json"));
  std::set<std::string> credited;
  for (const auto& section : credits["sections"])
    for (const auto& entry : section["entries"]) {
      // The default turns an absent author into an empty string, so it fails this check instead of
      // throwing.
      EXPECT_FALSE(entry.value("author", "").empty());
      EXPECT_FALSE(entry.value("licence", "").empty());
      for (const auto& f : entry["files"]) credited.insert(f.get<std::string>());
    }
  const auto required = RequiredContentFiles();
  std::set<std::string> recordings;
  // Names without a recording return an empty file name and are skipped. The set counts a
  // recording shared by several names once.
  for (std::string_view name : ClipLibrary::Names())
    if (auto file = ClipLibrary::RecordingOf(name); !file.empty()) {
      recordings.insert(std::string(file));
      EXPECT_TRUE(credited.count(std::string(file)))
          << file << " has no author and licence in credits.json";
      EXPECT_NE(std::find(required.begin(), required.end(), std::filesystem::path(file)),
                required.end())
          << file;
    }
  // Pins the number of distinct files, so adding or dropping a recording means changing this
  // number too.
  EXPECT_EQ(recordings.size(), 5u);
  // The reverse direction: a file lying in the directory that no clip name refers to fails. The
  // "sounds/" prefix matches the form RecordingOf returns, relative to the data directory.
  for (const auto& f : std::filesystem::directory_iterator(kData / "sounds"))
    EXPECT_TRUE(recordings.count("sounds/" + f.path().filename().string()))
        << f.path() << " is played by nothing";
}

TEST_F(ContentCheckTest, EveryModelFileIsCreditedWithItsAuthorAndLicence) {
  const nlohmann::json credits = nlohmann::json::parse(std::ifstream(kData / "credits.json"));
  std::set<std::string> credited;
  for (const auto& section : credits["sections"])
    for (const auto& entry : section["entries"])
      for (const auto& f : entry["files"]) credited.insert(f.get<std::string>());
  std::size_t models = 0;
  // Every file in the directory needs a credit, models.json included, but only .obj files add to
  // the count.
  for (const auto& f : std::filesystem::directory_iterator(kData / "models")) {
    const std::string file = "models/" + f.path().filename().string();
    EXPECT_TRUE(credited.count(file)) << file << " has no author and licence in credits.json";
    models += f.path().extension() == ".obj";
  }
  EXPECT_GE(models, 9u) << "four vehicles, the lamp, bench, cone, bin and tree";
  // Each model's author, as the conversion wrote it into models.json, is the one credited.
  const nlohmann::json index =
      nlohmann::json::parse(std::ifstream(kData / "models" / "models.json"));
  for (const auto& [name, model] : index["models"].items()) {
    SCOPED_TRACE(name);
    // The checks inside the loops run only on a match, so without this flag an uncredited model
    // would pass unnoticed.
    bool found = false;
    for (const auto& section : credits["sections"])
      for (const auto& entry : section["entries"])
        for (const auto& f : entry["files"])
          if (f == model["file"]) {
            found = true;
            // The credited author may hold more text than the index gives, so a substring is
            // enough; the licence must match exactly.
            EXPECT_NE(entry.value("author", "").find(model["author"].get<std::string>()),
                      std::string::npos)
                << entry.value("author", "");
            EXPECT_EQ(entry.value("licence", ""), model["licence"].get<std::string>());
          }
    EXPECT_TRUE(found);
  }
}

TEST_F(ContentCheckTest, ABinaryInTheBuildTreeReadsTheSourceTreesData) {
  // A value set in the developer's shell would otherwise decide the result.
  unsetenv("PATROLCITY_CONTENT_DIR");
  const ContentSearch inBuild = FindContentDirectory(std::filesystem::path(PC_BINARY_DIR) / "app");
  EXPECT_EQ(inBuild.directory, kData);
  EXPECT_EQ(inBuild.origin, "source tree");
  // An installed binary reads its own share/patrolcity, and nothing else.
  const std::filesystem::path prefix = copy.string() + "_prefix";
  std::filesystem::create_directories(prefix / "bin");
  std::filesystem::create_directories(prefix / "share");
  const ContentSearch lost = FindContentDirectory(prefix / "bin");
  EXPECT_TRUE(lost.directory.empty())
      << "an installed binary without its content does not borrow the source tree's";
  // A single place tried shows that the search did not go on to the source tree.
  ASSERT_EQ(lost.tried.size(), 1u);
  EXPECT_EQ(lost.tried[0], (prefix / "share" / "patrolcity").string());
  // Moves the fixture's copy away; its destructor then finds nothing there, which remove_all
  // accepts.
  std::filesystem::rename(copy, prefix / "share" / "patrolcity");
  const ContentSearch installed = FindContentDirectory(prefix / "bin");
  EXPECT_EQ(installed.directory, prefix / "share" / "patrolcity");
  EXPECT_EQ(installed.origin, "installed");
  std::filesystem::remove_all(prefix);
  // The override wins over both.
  setenv("PATROLCITY_CONTENT_DIR", "/somewhere/else", 1);
  // Nothing here creates this directory, yet it is returned as given.
  EXPECT_EQ(FindContentDirectory(std::filesystem::path(PC_BINARY_DIR) / "app").directory,
            "/somewhere/else");
  // The environment belongs to the whole process, so tests run later would inherit the override.
  unsetenv("PATROLCITY_CONTENT_DIR");
}

}  // namespace
}  // namespace pc
