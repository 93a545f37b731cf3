/*
 * Checks that the "screen" command reports what a player could see and nothing else. The fixture
 * builds one canvas with visible widgets and with widgets hidden in different ways, a canvas that
 * is switched off, and a canvas on top that covers some of them. Tests send a command through the
 * runner and look widgets up by path in the JSON answer. Positions are set in canvas units with y
 * up and answered in pixels with y down, so the expected rectangles are flipped against the screen
 * height of 1080.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/automation/ScriptRunner.hpp"
#include "engine/ui/HeldButton.hpp"
#include "engine/ui/Text.hpp"
#include "tests/engine/ui/UiTestScene.hpp"

namespace pc {
namespace {

using nlohmann::json;
using test::UiTest;

// A 1920x1080 screen: widgets a player sees, and others a player cannot see for one reason
// each (canvas units, y up; pixels in the answer, y down).
struct ScreenCommandTest : UiTest {
  std::ostringstream out;
  ScriptRunner runner{engine, out, 1.0 / 60.0};

  ScreenCommandTest() {
    // Spans x 400 to 600 and y 450 to 550, which lies wholly inside Cover further down, so the
    // panel is visible only once Cover is gone.
    Box("Panel", {500.f, 500.f}, {200.f, 100.f}, nullptr, {0.1f, 0.1f, 0.1f, 0.8f});
    Button& ok = MakeButton("Ok", {1000.f, 200.f});
    Label(ok.object(), "Caption", "OK");
    MakeButton("Greyed", {1400.f, 200.f}).SetInteractable(false);
    Box("Pedal", {1700.f, 150.f}, {200.f, 200.f}).Add<HeldButton>().SetControl("throttle");
    // Label stretches the text over its parent; Place then gives this one a fixed rectangle of its
    // own.
    Label(*canvasObject, "Distance", "162 m")
        .object()
        .Get<UiRect>()
        ->Place(Vec2(0.f), {960.f, 900.f}, {300.f, 60.f});

    Box("Inactive", {300.f, 300.f}, {50.f, 50.f}).SetActive(false);
    Box("Clear", {300.f, 400.f}, {50.f, 50.f}, nullptr, {1.f, 1.f, 1.f, 0.f});
    Label(*canvasObject, "Empty", "");
    Box("OffScreen", {-400.f, -400.f}, {100.f, 100.f});
    SceneObject& greyGraphic = Box("NoGraphic", {300.f, 600.f}, {50.f, 50.f});
    // The object stays active and only its image is disabled, so this case differs from Inactive
    // above.
    greyGraphic.Get<UiImage>()->SetEnabled(false);

    // A second canvas that is switched off: nothing on it shows.
    SceneObject& offCanvas = engine.CreateObject("OffCanvas");
    offCanvas.Add<Canvas>().SetEnabled(false);
    Box("OnOffCanvas", {960.f, 540.f}, {100.f, 100.f}, &offCanvas);

    // A canvas on top: a translucent shade hides nothing, an opaque box hides what lies
    // wholly under it (the panel), not what sticks out (the OK button's right half).
    SceneObject& top = engine.CreateObject("Top");
    top.Add<Canvas>().sortOrder = 5;
    Box("Shade", {960.f, 540.f}, {1920.f, 1080.f}, &top, {0.f, 0.f, 0.f, 0.5f});
    // Spans x 350 to 850 and y 200 to 600 at full opacity.
    Box("Cover", {600.f, 400.f}, {500.f, 400.f}, &top, {0.f, 0.f, 0.f, 1.f});
    // Spans x 740 to 960 over the button's 900 to 1100, so part of the button sticks out and it
    // must still be listed.
    Box("Half", {850.f, 200.f}, {220.f, 140.f}, &top, {0.f, 0.f, 0.f, 1.f});
    Frame();
  }

  Text& Label(SceneObject& parent, const std::string& name, const std::string& text) {
    SceneObject& o = engine.CreateObject(name, &parent);
    o.Add<UiRect>().Stretch();
    return o.Add<Text>(text);
  }

  json Screen(const std::string& line = "screen") { return runner.Execute(line); }
  // Returns a pointer into the answer, or null when the path is not listed. The answer must
  // outlive it, so tests keep the answer in a variable before calling this.
  static const json* Widget(const json& answer, const std::string& path) {
    for (const json& w : answer["widgets"])
      if (w["path"] == path) return &w;
    return nullptr;
  }
  // Keeps the order of the answer, which lets a test compare draw order as well as content.
  static std::vector<std::string> Paths(const json& answer) {
    std::vector<std::string> paths;
    for (const json& w : answer["widgets"]) paths.push_back(w["path"]);
    return paths;
  }
};

TEST_F(ScreenCommandTest, ListsWhatIsDrawnWithItsPixelRectangleInDrawOrder) {
  const json a = Screen();
  ASSERT_TRUE(a["ok"]) << a.dump();
  EXPECT_EQ(a["size"], json::array({1920.0, 1080.0}));
  // Top comes last because its sort order is 5. Within a canvas a parent comes before its child,
  // so Ok precedes its caption.
  EXPECT_EQ(Paths(a), (std::vector<std::string>{"Canvas/Ok", "Canvas/Ok/Caption", "Canvas/Greyed",
                                                "Canvas/Pedal", "Canvas/Distance", "Top/Shade",
                                                "Top/Cover", "Top/Half"}));
  // Canvas (1000, 200) with size 200 x 100 is pixels x 900..1100, y 830..930.
  const json* ok = Widget(a, "Canvas/Ok");
  ASSERT_NE(ok, nullptr);
  // The button's top edge is at canvas y 250, and 1080 - 250 = 830. Its centre at y 200 becomes
  // 880.
  EXPECT_EQ((*ok)["rect"], json::array({900.0, 830.0, 200.0, 100.0}));
  EXPECT_EQ((*ok)["center"], json::array({1000.0, 880.0}));
  EXPECT_EQ((*ok)["name"], "Ok");
}

TEST_F(ScreenCommandTest, TellsTextsButtonsAndWhetherTheyTakePresses) {
  const json a = Screen();
  const json* ok = Widget(a, "Canvas/Ok");
  const json* greyed = Widget(a, "Canvas/Greyed");
  const json* pedal = Widget(a, "Canvas/Pedal");
  const json* distance = Widget(a, "Canvas/Distance");
  // A missing widget is a null pointer, so the test must stop here before the lines below
  // dereference it.
  ASSERT_TRUE(ok && greyed && pedal && distance) << a.dump();
  EXPECT_EQ((*ok)["button"], true);
  EXPECT_EQ((*ok)["interactable"], true);
  // The button carries the text of its child label as its caption, and the label is listed as a
  // widget of its own too.
  EXPECT_EQ((*ok)["caption"], "OK");
  EXPECT_EQ((*Widget(a, "Canvas/Ok/Caption"))["text"], "OK");
  EXPECT_EQ((*greyed)["button"], true);
  EXPECT_EQ((*greyed)["interactable"], false);
  EXPECT_EQ((*pedal)["hold"], true);
  EXPECT_EQ((*pedal)["pressed"], false);
  EXPECT_EQ((*distance)["text"], "162 m");
  EXPECT_FALSE(distance->contains("button"));
}

TEST_F(ScreenCommandTest, GivesNothingAPlayerCannotSee) {
  const json a = Screen();
  // Only what is read off the screen: no world positions, no component state.
  const std::set<std::string> allowed{"path",    "name",         "rect",   "center",
                                      "text",    "caption",      "button", "hold",
                                      "pressed", "interactable", "control"};
  for (const json& w : a["widgets"])
    for (const auto& [key, value] : w.items())
      EXPECT_TRUE(allowed.count(key)) << key << " in " << w.dump();
  // Hidden, transparent, empty, off screen, not drawn, on a canvas that is off, or under an
  // opaque box.
  for (const char* path : {"Canvas/Inactive", "Canvas/Clear", "Canvas/Empty", "Canvas/OffScreen",
                           "Canvas/NoGraphic", "OffCanvas/OnOffCanvas", "Canvas/Panel"})
    EXPECT_EQ(Widget(a, path), nullptr) << path;
}

TEST_F(ScreenCommandTest, FollowsTheScreenAsItChanges) {
  // Shade still lies over the panel, but being translucent it does not hide it. No frame is run
  // before the command, so the answer must follow the new state at once.
  engine.Find("Top/Cover")->SetActive(false);
  engine.Find("Canvas/Ok")->SetActive(false);
  const json a = Screen();
  EXPECT_NE(Widget(a, "Canvas/Panel"), nullptr) << "uncovered";
  EXPECT_EQ(Widget(a, "Canvas/Ok/Caption"), nullptr) << "its button is hidden";
  screen.size = Vec2(2340.f, 1080.f);
  EXPECT_EQ(Screen()["size"], json::array({2340.0, 1080.0}));
}

TEST_F(ScreenCommandTest, ListsOnlyWidgetsBelowTheGivenPaths) {
  // A bare name selects the widget itself and what lies below it. With several paths the results
  // are joined.
  EXPECT_EQ(Paths(Screen("screen Ok")),
            (std::vector<std::string>{"Canvas/Ok", "Canvas/Ok/Caption"}));
  EXPECT_EQ(Paths(Screen("screen /Canvas/Distance Top/Half")),
            (std::vector<std::string>{"Canvas/Distance", "Top/Half"}));
  EXPECT_TRUE(Screen("screen Nowhere")["widgets"].empty());
}

TEST(ScreenCommandWithoutUi, FailsWithAReason) {
  // A plain engine without the canvas that the fixture sets up.
  Engine engine;
  std::ostringstream out;
  ScriptRunner runner(engine, out, 0.02);
  const json a = runner.Execute("screen");
  EXPECT_FALSE(a["ok"]);
  EXPECT_EQ(a["cmd"], "screen");
  // value() with a default turns a missing error text into a failed check.
  EXPECT_NE(a.value("error", std::string()).find("user interface"), std::string::npos);
}

}  // namespace
}  // namespace pc
