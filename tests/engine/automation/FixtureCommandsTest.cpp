// The commands that set up and observe a test's world: children, count, set, sounds and
// device, and "any:" names that reach inactive objects.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/ClipLibrary.hpp"
#include "engine/automation/ScriptRunner.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Format.hpp"
#include "engine/core/Log.hpp"
#include "engine/device/DeviceServices.hpp"

namespace pc {
namespace {

using nlohmann::json;

// A day of a reward calendar: a few fields of each kind, settable, and one only readable.
struct Day : Component {
  // Gives the type the name that @Day, count type Day and set ... Day use in the tests below.
  PC_COMPONENT(Day)
  bool claimable = false;
  // The starting value lies inside the 0 to 100000 range bound in Settable, so a refused write can
  // be told from an accepted one by reading the field.
  int64_t reward = 100;
  double wait = 0.0;
  std::string label = "DAY 1";
  int64_t presses = 0;
  Day() {
    // The link service is looked up on each call, so the handler does nothing in an engine without
    // one. DeviceCommandTest registers device.links as that service, which is how the opened
    // address reaches "device links".
    Handler("OpenPrivacy", [this] {
      if (auto* links = engine().service<LinkOpener>()) links->Open("https://example.org/privacy");
    });
  }
  // These are the names and values that can be read back. presses is added here but has no setter
  // below, which makes it the readable field that "set" must refuse.
  void Inspect(Inspection& out) const override {
    out.Add("claimable", claimable);
    out.Add("reward", reward);
    out.Add("wait", wait);
    out.Add("label", label);
    out.Add("presses", presses);
  }
  // Pairs a field name with a typed setter, so the command can check the word before the setter
  // runs. The order matters to a test: the error for an unknown field lists claimable, reward,
  // wait, label in this order.
  void Settable(SettableFields& out) override {
    out.Bool("claimable", [this](bool v) { claimable = v; });
    // The two numbers are the bounds of the value: 150 is written, while 100001 is refused before
    // the lambda is called and reward stays as it was.
    out.Int(
        "reward", [this](int64_t v) { reward = v; }, 0, 100000);
    // A fraction such as 0.5 is accepted here, unlike for the Int field above, which refuses 1.5.
    // A negative value is below the lower bound.
    out.Number(
        "wait", [this](double v) { wait = v; }, 0.0, 86400.0);
    out.Text("label", [this](std::string_view v) { label = v; });
  }
};

// A second component type with no fields, so that lookups by type and alternatives such as
// @Nothing|@Lamp have something other than Day to find.
struct Lamp : Component {
  PC_COMPONENT(Lamp)
};

// Each test gets its own engine with the scene below already loaded. Members are built in
// declaration order, and the runner's initializer uses engine and out, so both must stay above it.
struct FixtureCommandsTest : ::testing::Test {
  Engine engine;
  std::ostringstream out;
  std::unique_ptr<ScriptRunner> runner = std::make_unique<ScriptRunner>(engine, out, 0.02);
  FixtureCommandsTest() {
    // UI
    //   Calendar       Day
    //   Panel          (inactive)
    //     Popup        Lamp, tag "People"
    //     Day2         Day
    //   Walker         tag "People"
    // Street          Lamp
    engine.RegisterScene("Test", [](Scene& s) {
      // Creation order is part of the expectations: Popup is made before Walker, and the list of
      // paths for the tag People must come back in that order.
      auto& ui = s.CreateObject("UI");
      s.CreateObject("Calendar", &ui).Add<Day>();
      auto& panel = s.CreateObject("Panel", &ui);
      auto& popup = s.CreateObject("Popup", &panel);
      popup.Add<Lamp>();
      popup.SetTag("People");
      s.CreateObject("Day2", &panel).Add<Day>().label = "DAY 2";
      // Only Panel's own flag is cleared. Popup and Day2 stay active themselves but are inactive
      // in the hierarchy, so Day, Lamp and the tag People have one active and one inactive match
      // each.
      panel.SetActive(false);
      s.CreateObject("Walker", &ui).SetTag("People");
      s.CreateObject("Street").Add<Lamp>();
    });
    Run("load Test");
  }
  json Run(std::string_view line) { return runner->Execute(line); }
};

TEST_F(FixtureCommandsTest, ChildrenAreListedWithWhetherEachIsActive) {
  const json j = Run("children UI");
  ASSERT_TRUE(j["ok"]) << j.dump();
  EXPECT_EQ(j["path"], "UI");
  ASSERT_EQ(j["children"].size(), 3u);
  // The whole object is compared, so an added or missing key fails too. The inner "children" is a
  // count, here 0, not a list.
  EXPECT_EQ(
      j["children"][0],
      (json{{"name", "Calendar"}, {"active", true}, {"activeInHierarchy", true}, {"children", 0}}));
  EXPECT_EQ(j["children"][1]["name"], "Panel");
  EXPECT_EQ(j["children"][1]["active"], false);
  // Popup and Day2 are counted although their parent is inactive.
  EXPECT_EQ(j["children"][1]["children"], 2);
  const json inside = Run("children UI/Panel");
  ASSERT_TRUE(inside["ok"]) << "an inactive object's children are listed too";
  EXPECT_EQ(inside["children"][0]["active"], true);
  EXPECT_EQ(inside["children"][0]["activeInHierarchy"], false)
      << "active itself, under an inactive parent";
  // An object without children is a success with an empty list; an unknown object and a missing
  // name are errors.
  EXPECT_TRUE(Run("children Street")["children"].empty());
  EXPECT_FALSE(Run("children Nowhere")["ok"]);
  EXPECT_FALSE(Run("children")["ok"]);
}

TEST_F(FixtureCommandsTest, ObjectsAreCountedByNameTypeAndTagActiveOnlyUnlessAsked) {
  // count is the number of matches the command must report, and active is how many of those are
  // active when --inactive widens the search.
  struct Case {
    const char* command;
    int count;
    int active;  // -1: not in the answer
  };
  // For Day, Calendar counts in both rows and Day2 only with --inactive, giving 1 and then 2 with
  // 1 active. Popup gives 0 without the option because its parent is off, even though its own flag
  // is on.
  const Case cases[] = {
      {"count type Day", 1, -1},
      {"count type Day --inactive", 2, 1},
      {"count type Lamp", 1, -1},
      {"count type Lamp --inactive", 2, 1},
      {"count tag People", 1, -1},
      {"count tag People --inactive", 2, 1},
      {"count name Popup", 0, -1},
      {"count name Popup --inactive", 1, 0},
      {"count name Nothing --inactive", 0, 0},
  };
  for (const Case& c : cases) {
    const json j = Run(c.command);
    ASSERT_TRUE(j["ok"]) << c.command << ": " << j.dump();
    EXPECT_EQ(j["count"], c.count) << c.command;
    EXPECT_EQ(j["paths"].size(), static_cast<std::size_t>(c.count)) << c.command;
    // The "active" key must be absent, not merely zero, when inactive objects were not asked for.
    if (c.active < 0) {
      EXPECT_FALSE(j.contains("active")) << c.command;
    } else {
      EXPECT_EQ(j["active"], c.active) << c.command;
    }
  }
  EXPECT_EQ(Run("count tag People --inactive")["paths"],
            (json::array({"UI/Panel/Popup", "UI/Walker"})));
  // In turn: no kind, no value, an unknown kind, an unknown option, and a word left over after a
  // valid option.
  for (const char* bad : {"count", "count type", "count colour red", "count type Day --all",
                          "count type Day --inactive x"})
    EXPECT_FALSE(Run(bad)["ok"]) << bad;
}

TEST_F(FixtureCommandsTest, AnyReachesInactiveObjectsWhatPlainNamesStillDoNot) {
  // Without "any:" nothing changes: types and bare names find active objects only.
  EXPECT_EQ(Run("query @Day")["name"], "Calendar");
  EXPECT_FALSE(Run("query @Nothing|@Lamp")["found"] == false) << "the active lamp is found";
  // Popup also has a Lamp and comes earlier in the scene, but a plain type lookup passes over it
  // because it is inactive.
  EXPECT_EQ(Run("query @Lamp")["name"], "Street");
  EXPECT_FALSE(Run("query Popup")["found"]);
  EXPECT_TRUE(Run("query UI/Panel/Popup")["found"])
      << "full paths from a root found inactive objects before";

  struct Case {
    const char* name;
    const char* path;  // "" when nothing is found
  };
  // The Lamp row is the one that proves active matches win: Popup comes before Street in the
  // scene, yet Street is expected. In the Day row Calendar is both first and active. A slash right
  // after "any:" ties the path to a root, so /Panel finds nothing while Panel/Day2 does.
  const Case cases[] = {
      {"any:Popup", "UI/Panel/Popup"},      // a bare name below an inactive parent
      {"any:Panel/Day2", "UI/Panel/Day2"},  // a path starting below a root
      {"any:/UI/Panel/Day2", "UI/Panel/Day2"},
      {"any:@Day", "UI/Calendar"},  // an active match comes first
      {"any:@Nothing|@Lamp", "Street"},
      {"any:/Panel", ""},  // anchored: not a root
      {"any:@Nothing", ""},
      {"any:", ""},
  };
  for (const Case& c : cases) {
    const json j = Run(std::string("query ") + c.name);
    EXPECT_EQ(j["found"], *c.path != '\0') << c.name;
    if (*c.path != '\0') {
      // The full path is read through "children", which takes the same name, so this also shows
      // that "any:" works for a command other than query.
      const json kids = Run(std::string("children ") + c.name);
      EXPECT_EQ(kids["path"], c.path) << c.name;
    }
  }
  // Now both Day objects are inactive, so scene order alone decides and Calendar still comes
  // before Day2.
  engine.Find("UI/Calendar")->SetActive(false);
  EXPECT_EQ(Run("children any:@Day")["path"], "UI/Calendar")
      << "the first in scene order once none is active";
  EXPECT_FALSE(Run("query @Day")["found"]);

  // A wait on "any:" asks whether something is there at all, active or not.
  EXPECT_TRUE(Run("wait active any:Popup 0.1")["ok"]);
  EXPECT_FALSE(Run("wait active Popup 0.1")["ok"]);
  EXPECT_TRUE(Run("wait inactive Popup 0.1")["ok"]);
  // With "any:" Popup is found for as long as it exists, so the wait for it to be inactive runs
  // out. The limit of 0.1 s is five frames at 0.02 s.
  EXPECT_FALSE(Run("wait inactive any:Popup 0.1")["ok"]);
}

TEST_F(FixtureCommandsTest, SetWritesASettableFieldAndAnswersItAsItNowReads) {
  struct Case {
    const char* command;
    // A nullptr in the table becomes a JSON null, which marks the row as one that must fail with
    // an error text.
    json value;  // null: refused
  };
  // The rows run in order on the same Day, and what they write stays. Refused writes follow
  // accepted ones on purpose: reward is set to 150, then 1.5 and 100001 must leave it there. The 7
  // written to label is kept as text, not as a number.
  const Case cases[] = {
      {"set UI/Calendar Day claimable true", true},
      {"set UI/Calendar Day reward 150", 150},
      {"set UI/Calendar Day wait 0.5", 0.5},
      {R"(set UI/Calendar Day label "Ödülün Hazır!")", "Ödülün Hazır!"},
      {"set UI/Calendar Day label 7", "7"},
      {"set UI/Calendar Day claimable yes", nullptr},
      {"set UI/Calendar Day reward 1.5", nullptr},
      {"set UI/Calendar Day reward 100001", nullptr},
      {"set UI/Calendar Day wait -1", nullptr},
      {"set UI/Calendar Day presses 3", nullptr},  // readable, not settable
      {"set UI/Calendar Lamp claimable true", nullptr},
      {"set Nowhere Day claimable true", nullptr},
      {"set UI/Calendar Day claimable", nullptr},
  };
  for (const Case& c : cases) {
    const json j = Run(c.command);
    if (c.value.is_null()) {
      EXPECT_FALSE(j["ok"]) << c.command;
      EXPECT_TRUE(j.contains("error")) << c.command;
    } else {
      ASSERT_TRUE(j["ok"]) << c.command << ": " << j.dump();
      EXPECT_EQ(j["value"], c.value) << c.command;
    }
  }
  // Reads the component itself, not the command's answer, to show that the writes arrived and that
  // later refusals such as "yes" for claimable did not undo them.
  const Day* day = engine.Find("UI/Calendar")->Get<Day>();
  EXPECT_TRUE(day->claimable);
  EXPECT_EQ(day->reward, 150) << "a refused value leaves the field as it was";
  EXPECT_EQ(day->label, "7");
  const json missing = Run("set UI/Calendar Day presses 3");
  // presses is missing from this list because only fields bound in Settable are named.
  EXPECT_NE(missing["error"].get<std::string>().find(
                "claimable (bool), reward (int), wait (number), label (text)"),
            std::string::npos)
      << "the error lists what can be set: " << missing.dump();
  // Calendar has no Lamp, so the error names the components it does have.
  EXPECT_NE(Run("set UI/Calendar Lamp x 1")["error"].get<std::string>().find("it has: Day"),
            std::string::npos);

  // On an inactive object, named with "any:".
  EXPECT_FALSE(Run("set Day2 Day claimable true")["ok"]);
  EXPECT_TRUE(Run("set any:Day2 Day claimable true")["ok"]);
  // Day2 lies under the inactive Panel, so the check uses the lookup that includes inactive
  // objects.
  EXPECT_TRUE(engine.FindByPathIncludingInactive("UI/Panel/Day2")->Get<Day>()->claimable);
}

TEST_F(FixtureCommandsTest, TheFirstLogHasTheLinesWrittenBeforeTheScriptStarted) {
  // The capture must exist before the two lines are logged, and it is then handed over to the
  // runner, whose first "log" starts with what the capture already holds.
  auto earlier = std::make_unique<LogCapture>();
  log::Info("Patrol City starting");
  log::Error("save store: moved the damaged save aside");
  ScriptRunner late(engine, out, 0.02, std::move(earlier));
  log::Info("after");
  const json first = late.Execute("log");
  // Two lines from before the runner was made and one from after it.
  ASSERT_EQ(first["lines"].size(), 3u) << first.dump();
  EXPECT_EQ(first["lines"][1],
            (json{{"level", "error"}, {"text", "save store: moved the damaged save aside"}}));
  EXPECT_TRUE(late.Execute("log")["lines"].empty());
  // The fixture's runner was made before these three lines were logged, so it has them as well;
  // reading them through the other runner did not take them away. Loading the scene may have
  // logged more, hence at least three.
  EXPECT_TRUE(Run("log")["lines"].size() >= 3u) << "a runner without one starts its own";
}

TEST(SoundsCommand, ReturnsTheSoundsStartedSinceTheLastCall) {
  Engine engine;
  std::ostringstream out;
  {
    // This runner lives only in the inner block, before the audio system is installed on the same
    // engine.
    ScriptRunner none(engine, out, 0.02);
    EXPECT_FALSE(none.Execute("sounds")["ok"]) << "no audio system, nothing to say";
  }
  const auto audio = AudioSystem::Install(engine, AudioBackend::Silent);
  ScriptRunner runner(engine, out, 0.02);
  engine.RegisterScene("Garage", [](Scene& s) {
    auto& sounds = s.CreateObject("Sounds");
    s.CreateObject("Jingle", &sounds).Add<AudioSource>(ClipLibrary::Get("intro"));
    auto& click = s.CreateObject("Click", &sounds).Add<AudioSource>(ClipLibrary::Get("ui_click"));
    // Jingle starts by itself with the scene. Click must not, so that the two calls below are the
    // only sounds it adds and the total is three.
    click.playOnAwake = false;
  });
  runner.Execute("load Garage");
  runner.Execute("step 10");
  // Both calls go to the same source, so the two entries share the path Sounds/Click and are told
  // apart by clip and oneShot.
  engine.Find("Sounds/Click")->Get<AudioSource>()->Play();
  engine.Find("Sounds/Click")->Get<AudioSource>()->PlayOneShot(ClipLibrary::Get("coin_tick"));
  const json j = runner.Execute("sounds");
  ASSERT_TRUE(j["ok"]) << j.dump();
  ASSERT_EQ(j["sounds"].size(), 3u) << j.dump();
  EXPECT_EQ(j["sounds"][0]["clip"], "intro");
  EXPECT_EQ(j["sounds"][0]["source"], "Sounds/Jingle");
  const json& click = j["sounds"][1];
  EXPECT_EQ(click["clip"], "ui_click");
  EXPECT_EQ(click["source"], "Sounds/Click");
  EXPECT_EQ(click["frame"], 11) << "the load's frame and ten more";
  // Frame 11 at 0.02 s is 0.22 s; the tolerance takes up the rounding of adding the frame time up.
  EXPECT_NEAR(click["time"].get<double>(), 11 * 0.02, 1e-9);
  EXPECT_EQ(click["oneShot"], false);
  EXPECT_EQ(j["sounds"][2]["oneShot"], true);
  EXPECT_FALSE(j.contains("missed"));
  EXPECT_TRUE(runner.Execute("sounds")["sounds"].empty()) << "only the new ones";
  EXPECT_FALSE(runner.Execute("sounds now")["ok"]);
}

struct DeviceCommandTest : ::testing::Test {
  const UtcClock::TimePoint start = std::chrono::sys_days{std::chrono::year{2026} / 1 / 1};
  Engine engine;
  // The clock is the start plus the engine's unscaled time, which is why it goes on at timescale
  // 0. The function reads engine through this, so engine must be declared above device.
  HeadlessDevice device{start, [this] { return engine.time().unscaledTime; }};
  std::ostringstream out;
  ScriptRunner runner{engine, out, 0.02};
  // The culture is shared by the whole process, not held by the engine. It is saved before any
  // command can change it and put back in the destructor, or later tests would format numbers in
  // the last culture set here.
  Culture before = CurrentCulture();
  DeviceCommandTest() {
    // The runner is already built at this point, so it has to find the device when a command runs.
    // The second service is what Day's OpenPrivacy handler asks for.
    engine.SetService<HeadlessDevice>(&device);
    engine.SetService<LinkOpener>(&device.links);
    engine.RegisterScene("Garage", [](Scene& s) { s.CreateObject("Garage").Add<Day>(); });
    runner.Execute("load Garage");
  }
  ~DeviceCommandTest() override { SetCurrentCulture(before); }
  json Run(std::string_view line) { return runner.Execute(line); }
};

TEST_F(DeviceCommandTest, LanguageSetsTheDeviceLocaleAndTheGamesCulture) {
  // The locale is given with a hyphen and answered with an underscore; the language is the part
  // before it.
  json j = Run("device language tr-TR");
  ASSERT_TRUE(j["ok"]) << j.dump();
  EXPECT_EQ(j["language"], "tr");
  EXPECT_EQ(j["locale"], "tr_TR");
  EXPECT_EQ(device.language.IsoLanguage(), "tr");
  EXPECT_EQ(FormatGrouped(12500), "12.500") << "numbers in the device's culture, as at start-up";
  EXPECT_EQ(Run("device language")["locale"], "tr_TR");
  const json bad = Run("device language Turkish");
  EXPECT_FALSE(bad["ok"]);
  EXPECT_EQ(device.language.LocaleName(), "tr_TR") << "a refused locale changes nothing";
  // A language without a region is accepted too, and the grouping mark changes from point to
  // comma.
  EXPECT_TRUE(Run("device language en")["ok"]);
  EXPECT_EQ(FormatGrouped(12500), "12,500");
}

TEST_F(DeviceCommandTest, NumbersSetTheWholeLocaleOfTheGamesCulture) {
  json j = Run("device language de-CH");
  ASSERT_TRUE(j["ok"]) << j.dump();
  EXPECT_EQ(j["culture"], "de_CH");
  // The escape is the right single quotation mark. German grouping would give 1.250.000, so this
  // fails if only the language part reached the culture.
  EXPECT_EQ(FormatGrouped(1250000), "1\u2019250\u2019000") << "Swiss, not German, grouping";
  // Going back to English first makes the language differ from the French numbers set next, so the
  // check that the language stays has something to show.
  j = Run("device language en-US");
  j = Run("device numbers fr-FR");
  ASSERT_TRUE(j["ok"]) << j.dump();
  EXPECT_EQ(j["numbers"], "fr_FR");
  EXPECT_EQ(j["culture"], "fr_FR");
  EXPECT_EQ(device.language.IsoLanguage(), "en") << "the texts' language stays";
  // The decimal mark follows the French locale while the language is still English.
  EXPECT_EQ(FormatFixed(59.8, 1), "59,8");
  EXPECT_EQ(Run("device")["numbers"], "fr_FR");
  EXPECT_FALSE(Run("device numbers French")["ok"]);
  EXPECT_EQ(CurrentCulture(), Culture("fr_FR")) << "a refused locale changes nothing";
}

TEST_F(DeviceCommandTest, TheClockIsSetAdvancedAndRunsWithTheFrames) {
  const json set = Run("device clock set 2026-12-25T10:00:00Z");
  ASSERT_TRUE(set["ok"]) << set.dump();
  EXPECT_EQ(set["clock"], "2026-12-25T10:00:00Z");
  Run("step 50");  // one second of real time at 0.02 s a frame
  EXPECT_EQ(Run("device clock")["clock"], "2026-12-25T10:00:01Z");
  // Stops scaled game time only. The 50 frames that follow still add one second of unscaled time,
  // which the device clock reads.
  Run("timescale 0");
  Run("step 50");
  EXPECT_EQ(Run("device clock")["clock"], "2026-12-25T10:00:02Z")
      << "the device clock runs while the game is paused";
  // 86400 s is one day. Turning back 3600.5 s from 10:00:02 then gives 09:00:01.500, and the
  // fraction is written only when there is one.
  EXPECT_EQ(Run("device clock advance 86400")["clock"], "2026-12-26T10:00:02Z");
  EXPECT_EQ(Run("device clock advance -3600.5")["clock"], "2026-12-26T09:00:01.500Z")
      << "and can be turned back";
  // A date without a time, a day that does not exist, words and numbers that are not finite or far
  // too large in either direction, an unknown action, and a missing value.
  for (const char* bad :
       {"device clock set 2026-12-25", "device clock set 2026-02-30T00:00:00Z",
        "device clock advance soon", "device clock advance nan", "device clock advance 1e300",
        "device clock advance -1e10", "device clock stop 1", "device clock set"})
    EXPECT_FALSE(Run(bad)["ok"]) << bad;
  EXPECT_EQ(Run("device clock")["clock"], "2026-12-26T09:00:01.500Z")
      << "a refused change changes nothing";
}

TEST_F(DeviceCommandTest, NetworkAndLinksAreTheFakes) {
  EXPECT_EQ(Run("device network")["network"], true);
  EXPECT_EQ(Run("device network off")["network"], false);
  // Reads the device object itself, to show that the command changed it and did not only answer
  // so.
  EXPECT_FALSE(device.network.Reachable());
  EXPECT_FALSE(Run("device network down")["ok"]);
  EXPECT_TRUE(Run("device network on")["network"]);

  EXPECT_TRUE(Run("device links")["links"].empty());
  // The press goes through Day's handler to the LinkOpener service, which is device.links, and the
  // next command reads the address from there.
  Run("call Garage OpenPrivacy");
  const json links = Run("device links");
  EXPECT_EQ(links["links"],
            (json::array({json{{"url", "https://example.org/privacy"}, {"accepted", true}}})));
  const json all = Run("device");
  // The bare "device" answer gives the number of links, where "device links" gives the list.
  EXPECT_EQ(all["links"], 1);
  EXPECT_EQ(all["language"], "en");
  EXPECT_EQ(all["network"], true);
  EXPECT_FALSE(Run("device bluetooth")["ok"]);
}

TEST(DeviceCommand, ARunWithoutAFakeDeviceSaysSo) {
  Engine engine;
  std::ostringstream out;
  ScriptRunner runner(engine, out, 0.02);
  // No HeadlessDevice is registered with this engine, so even a well-formed command must fail, and
  // its error must say what is needed.
  const json j = runner.Execute("device network off");
  EXPECT_FALSE(j["ok"]);
  EXPECT_NE(j["error"].get<std::string>().find("fake device"), std::string::npos);
}

}  // namespace
}  // namespace pc
