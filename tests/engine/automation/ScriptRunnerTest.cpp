/*
 * Runs script commands against a small scene and checks both the JSON answers and their effects on
 * the engine, the store and the input feed. Most tests call Execute with one line; two pass a
 * whole script to Run, which writes one answer a line to the stream and returns the number of
 * failed commands. A recording feed and a component that counts its presses stand in for a real
 * interface. The last test uses a navigation mesh, where a placed object must still be in place
 * after more frames.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/automation/ScriptRunner.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Platform.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/nav/NavAgent.hpp"
#include "engine/nav/NavMesh.hpp"
#include "engine/nav/NavSurface.hpp"
#include "engine/store/PersistentStore.hpp"

namespace pc {
namespace {

using nlohmann::json;

// A widget stand-in: tells its screen centre and counts the pointer presses it sees.
struct FakeFeed : InputFeed {
  // Holds every call as one line of text in order of arrival, so a test can compare the full
  // history and notice an event that should not be there.
  std::vector<std::string> events;
  void PointerDown(int id, Vec2 p) override {
    events.push_back(fmt::format("down {} {} {}", id, p.x, p.y));
  }
  void PointerMove(int id, Vec2 p) override {
    // The pointer id comes first here but last in the command: "pointer move 3 4 2" is recorded as
    // "move 2 3 4".
    events.push_back(fmt::format("move {} {} {}", id, p.x, p.y));
  }
  void PointerUp(int id, Vec2 p) override {
    events.push_back(fmt::format("up {} {} {}", id, p.x, p.y));
  }
  void KeyDown(std::string_view k) override { events.push_back("keydown " + std::string(k)); }
  void KeyUp(std::string_view k) override { events.push_back("keyup " + std::string(k)); }
  void TextInput(std::string_view t) override { events.push_back("text " + std::string(t)); }
};

struct Panel : Component {
  PC_COMPONENT(Panel)
  int presses = 0;
  std::string lastArg;
  Panel() {
    Handler("Press", [this] { ++presses; });
    // Records which type the argument arrived as: the word 42 comes in as an int and gives
    // "int:42", while quoted words come in as a string. get_if returns null for the other types,
    // so at most one line applies.
    Handler("Name", HandlerFn([this](const HandlerArg& a) {
              if (auto* s = std::get_if<std::string>(&a)) lastArg = *s;
              if (auto* i = std::get_if<int>(&a)) lastArg = "int:" + std::to_string(*i);
            }));
  }
  // The single line that the log test expects after loading the scene.
  void OnStart() override { log::Info("panel ready"); }
  void Inspect(Inspection& out) const override {
    out.Add("text", std::string("Pressed ") + std::to_string(presses));
    // "click" presses at this point, so it must match the 100 50 in the recorded events.
    out.Add("screenCenter", Vec2(100.f, 50.f));
  }
};

// The scene is registered but not loaded, so a test that needs it starts with "load Test".
struct ScriptRunnerTest : ::testing::Test {
  MemoryStore store;
  FakeFeed feed;
  Engine engine;
  std::ostringstream out;
  ScriptRunner runner{engine, out, 0.02};
  ScriptRunnerTest() {
    engine.SetStore(&store);
    engine.SetService<InputFeed>(&feed);
    engine.RegisterScene("Test", [](Scene& s) {
      auto& ui = s.CreateObject("UI");
      s.CreateObject("Button", &ui).Add<Panel>();
      s.CreateObject("Hidden", &ui).SetActive(false);
    });
  }
  json Run(std::string_view line) { return runner.Execute(line); }
};

TEST_F(ScriptRunnerTest, SplitsWordsAndKeepsQuotedText) {
  // Inside quotes, a backslash before a quote or another backslash gives that character alone, and
  // spaces do not split the word.
  EXPECT_EQ(SplitCommand(R"(store set "a key" string "say \"hi\" \\ ok")"),
            (std::vector<std::string>{"store", "set", "a key", "string", R"(say "hi" \ ok)"}));
  // Empty quotes must give an empty word. If it were dropped, an empty string could not be stored.
  EXPECT_EQ(SplitCommand(R"(store set k string "")"),
            (std::vector<std::string>{"store", "set", "k", "string", ""}));
  EXPECT_TRUE(SplitCommand("   ").empty());
}

TEST_F(ScriptRunnerTest, LoadsStepsAndAdvancesGameTime) {
  EXPECT_TRUE(Run("load Test")["ok"]);
  EXPECT_EQ(engine.activeSceneName(), "Test");
  json j = Run("advance 1");
  EXPECT_TRUE(j["ok"]);
  // The load runs one frame, 0.02 s, and the advance adds 50 more. That makes frame 51, and five
  // further steps give 56.
  EXPECT_NEAR(j["time"].get<double>(), 1.02, 1e-6);
  EXPECT_EQ(Run("step 5")["frame"], 56);
  EXPECT_FALSE(Run("load Nowhere")["ok"]);
  Run("timescale 0");
  EXPECT_FALSE(Run("advance 1")["ok"]) << "paused game time cannot advance";
}

TEST_F(ScriptRunnerTest, CallsHandlersAndQueriesObjects) {
  Run("load Test");
  EXPECT_TRUE(Run("call UI/Button Press")["ok"]);
  EXPECT_TRUE(Run("call UI/Button Name 42")["ok"]);
  EXPECT_TRUE(Run(R"(call UI/Button Name "two words")")["ok"]);
  json q = Run("query UI/Button");
  EXPECT_TRUE(q["found"]);
  // Fields from Inspect appear at the top level of the answer. The two Name calls do not count as
  // presses.
  EXPECT_EQ(q["text"], "Pressed 1");
  EXPECT_EQ(q["components"][0]["type"], "Panel");
  // The second call replaced the "int:42" left by the first.
  EXPECT_EQ(engine.FindFirst<Panel>()->lastArg, "two words");

  json hidden = Run("query UI/Hidden");
  EXPECT_TRUE(hidden["found"]) << "queries see inactive objects";
  EXPECT_FALSE(hidden["active"]);
  EXPECT_FALSE(Run("query Nope/Nothing")["found"]);
  EXPECT_FALSE(Run("call UI/Button Missing")["ok"]);
  EXPECT_FALSE(Run("call Nope Press")["ok"]);
}

TEST_F(ScriptRunnerTest, ClickPressesAtTheWidgetCentreAndPointerAndKeysReachTheFeed) {
  Run("load Test");
  // One click is a down and an up with pointer id 0 at the widget's screenCenter.
  EXPECT_TRUE(Run("click UI/Button")["ok"]);
  EXPECT_FALSE(Run("click UI/Hidden")["ok"]) << "an inactive widget cannot be clicked";
  Run("pointer move 3 4 2");
  Run("key down Space");
  // The exact list also shows that the refused click on UI/Hidden sent nothing.
  EXPECT_EQ(feed.events, (std::vector<std::string>{"down 0 100 50", "up 0 100 50", "move 2 3 4",
                                                   "keydown Space"}));
  EXPECT_FALSE(Run("pointer sideways 1 2")["ok"]);
}

TEST_F(ScriptRunnerTest, PlaceMovesAnObjectAndTextReachesTheFeed) {
  Run("load Test");
  json placed = Run("place UI/Hidden 1 2.5 -3");
  EXPECT_TRUE(placed["ok"]) << "inactive objects can be placed too";
  // These coordinates are exact in binary floating point, so they can be compared without a
  // tolerance.
  EXPECT_EQ(placed["position"], json::array({1.0, 2.5, -3.0}));
  EXPECT_FALSE(Run("place UI/Hidden 1 2")["ok"]);
  EXPECT_FALSE(Run("place Nope 1 2 3")["ok"]);
  EXPECT_TRUE(Run(R"(text "Ayşe Çınar")")["ok"]);
  EXPECT_EQ(feed.events.back(), "text Ayşe Çınar");
}

TEST_F(ScriptRunnerTest, ObjectsAreFoundByComponentTypeAndPlacedFacingATarget) {
  Run("load Test");
  json q = Run("query @Panel");
  EXPECT_TRUE(q["found"]);
  EXPECT_EQ(q["name"], "Button");
  EXPECT_FALSE(Run("query @Nothing")["found"]);
  EXPECT_EQ(Run("query @Nothing|@Panel")["name"], "Button") << "alternatives are tried in turn";
  EXPECT_TRUE(Run("wait active @Panel 1")["ok"]);

  SceneObject& probe = engine.CreateObject("Probe");
  probe.SetActive(false);  // inactive objects can be placed too
  Run("place Probe 0 1 0");
  // Button has no offset from UI, so the panel is now at (10, 5, 0).
  Run("place UI 10 5 0");  // the panel's parent; the panel moves with it
  // Seen from (0, 1, 0) the target is 10 m away along x when height is left out. Stopping 4 m
  // short gives x = 6, and y stays 1.
  json placed = Run("place Probe facing @Panel 4");
  ASSERT_TRUE(placed["ok"]) << placed.dump();
  EXPECT_EQ(placed["position"], json::array({6.0, 1.0, 0.0})) << "4 m short, at its own height";
  EXPECT_NEAR(probe.forward().x, 1.f, 1e-5f) << "facing the target";
  // With "ahead" the distance is measured along the target's own forward direction: z becomes 0 +
  // 3, and the probe turns back to face -Z.
  json ahead = Run("place Probe facing @Panel 3 ahead");  // the panel faces +Z
  EXPECT_EQ(ahead["position"], json::array({10.0, 1.0, 3.0})) << "in front of it";
  EXPECT_NEAR(probe.forward().z, -1.f, 1e-5f) << "turned towards it";
  EXPECT_FALSE(Run("place Probe facing Nope 4")["ok"]);
  EXPECT_FALSE(Run("place Probe facing @Panel -1")["ok"]);
}

TEST_F(ScriptRunnerTest, WaitFieldRunsFramesUntilAComponentShowsTheValue) {
  Run("load Test");
  Panel* panel = engine.FindFirst<Panel>();
  // A sequence presses the panel after one second of game time.
  panel->StartSequence([](Panel* p) -> Sequence {
    co_await WaitSeconds(1.f);
    ++p->presses;
  }(panel));
  json waited = Run(R"(wait field UI/Button text "Pressed 1" 5)");
  EXPECT_TRUE(waited["ok"]) << waited.dump();
  // The wait must end when the text changes, well before its limit of 5 s; the tolerance is two
  // and a half frames.
  EXPECT_NEAR(waited["time"].get<double>(), 1.0, 0.05);
  EXPECT_TRUE(Run("wait field UI/Button screenCenter [100,50] 1")["ok"]) << "JSON values compare";
  // Nothing presses the panel again, so the text stays at "Pressed 1" and the wait runs out.
  json timedOut = Run(R"(wait field UI/Button text "Pressed 9" 0.5)");
  EXPECT_FALSE(timedOut["ok"]);
  EXPECT_FALSE(Run("wait field UI/Button text")["ok"]) << "the value is needed";
}

TEST_F(ScriptRunnerTest, StoreCommandsReadWriteAndDelete) {
  EXPECT_TRUE(Run("store set coin int 12500")["ok"]);
  EXPECT_EQ(Run("store get coin")["value"], 12500);
  EXPECT_TRUE(Run("store set GameVolume float 0.5")["ok"]);
  // The type has to be named to read a float; "store get coin" above reads an int without one.
  EXPECT_FLOAT_EQ(Run("store get GameVolume float")["value"].get<float>(), 0.5f);
  // Quotes, semicolons and letters outside ASCII must come back exactly as they were written.
  EXPECT_TRUE(Run(R"(store set name string "Ayşe'; DROP TABLE x;--")")["ok"]);
  EXPECT_EQ(Run("store get name string")["value"], "Ayşe'; DROP TABLE x;--");
  EXPECT_TRUE(Run("store del coin")["ok"]);
  EXPECT_FALSE(Run("store has coin")["has"]);
  EXPECT_FALSE(Run("store set coin int 99999999999")["ok"]) << "outside 32 bits";
  // The whole word must be a number, so digits followed by letters are refused, not cut short.
  EXPECT_FALSE(Run("store set coin int 12abc")["ok"]);
  EXPECT_FALSE(Run("store get coin double")["ok"]);
}

TEST_F(ScriptRunnerTest, LogReturnsOnlyNewLines) {
  Run("load Test");
  Run("step 1");
  json first = Run("log");
  ASSERT_EQ(first["lines"].size(), 1u);
  EXPECT_EQ(first["lines"][0]["text"], "panel ready");
  EXPECT_TRUE(Run("log")["lines"].empty());
}

TEST_F(ScriptRunnerTest, ABadCommandAnswersAnErrorAndTheRunGoesOn) {
  // The comment and the blank line get no answer and are not errors. The step after quit must not
  // run.
  std::istringstream script(
      "# a comment\n\nbogus\nload Test\nstep x\nscreenshot a.png\nquit\nstep 1\n");
  EXPECT_EQ(runner.Run(script), 3);  // bogus, step x, screenshot without a renderer
  std::vector<json> answers;
  std::istringstream lines(out.str());
  for (std::string l; std::getline(lines, l);) answers.push_back(json::parse(l));
  ASSERT_EQ(answers.size(), 5u) << "one answer a command, nothing after quit";
  EXPECT_EQ(answers[0]["cmd"], "bogus");
  EXPECT_FALSE(answers[0]["ok"]);
  EXPECT_TRUE(answers[1]["ok"]);
  EXPECT_EQ(answers[4]["cmd"], "quit");
}

TEST_F(ScriptRunnerTest, InvalidUtf8InAnAnswerIsReplacedNotFatal) {
  // The bytes ff and fe cannot occur in UTF-8, and the JSON library throws on them by default when
  // it writes text. Both commands must still succeed and be answered.
  std::istringstream script("store set bad string \xff\xfe\nstore get bad string\n");
  EXPECT_EQ(runner.Run(script), 0);
  EXPECT_NE(out.str().find("\"value\""), std::string::npos);
}

}  // namespace
}  // namespace pc

namespace pc {
namespace {

// `place` on an object that walks the navigation mesh: the crowd writes its position every
// frame, so a plain move would be answered "ok" and undone at the next frame.
TEST(ScriptRunnerPlaceTest, AnAgentOnTheNavigationMeshIsWarpedAndStaysWhereItWasPlaced) {
  Engine engine;
  NavMesh nav;
  // Installed before the scene is loaded, so the mesh service is there when the surface and the
  // agent are created.
  nav.Install(engine);
  std::ostringstream out;
  ScriptRunner runner{engine, out, 0.02};
  engine.RegisterScene("Nav", [](Scene& s) {
    s.CreateObject("Ground").Add<NavSurface>().SetPlane({40.f, 40.f});
    s.CreateObject("Walker").Add<NavAgent>();
  });
  ASSERT_TRUE(runner.Execute("load Nav")["ok"]);
  runner.Execute("step 2");
  json placed = runner.Execute("place Walker 12 0 -7");
  ASSERT_TRUE(placed["ok"]) << placed.dump();
  // These frames give the crowd time to write its own position; a move it did not know about would
  // be lost here.
  runner.Execute("step 5");
  const Vec3 at = engine.Find("Walker")->position();
  EXPECT_NEAR(at.x, 12.f, 0.05f);
  EXPECT_NEAR(at.z, -7.f, 0.05f);
  // The plane is 40 m wide around the origin, so it ends at x = 20. The placement must be refused,
  // not moved to the nearest edge.
  json off = runner.Execute("place Walker 100 0 0");
  EXPECT_FALSE(off["ok"]) << "the mesh ends 80 m short of it";
  EXPECT_NE(off["error"].get<std::string>().find("navigation mesh"), std::string::npos);
  // One more frame shows that the refused placement left no target behind that would pull the
  // agent away.
  runner.Execute("step");
  EXPECT_NEAR(engine.Find("Walker")->position().x, 12.f, 0.05f) << "and it stays put";
}

}  // namespace
}  // namespace pc
