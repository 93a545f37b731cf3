/*
 * Feeds JSON clip descriptions to the loader, as text and from a file, and checks the clips that
 * come back. A well-formed document is read track by track and then played on a small object tree,
 * which ties its paths and keys to real objects. Faulty input is told apart by scope: a bad clip
 * costs only itself and a log line with the source name and the clip's index, while a document
 * that cannot be read gives an empty list. The name passed beside the text is the label used in
 * those log lines.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/anim/Animation.hpp"
#include "engine/anim/ClipLoader.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "tests/engine/anim/AnimTestSupport.hpp"
#include "tests/support/TempRoot.hpp"

namespace pc {
namespace {

using test::LinesWith;

// One track for each property, plus values that make the loader do some work: a missing path, a
// quaternion of length 2, a colour without alpha, and a second clip without a length. CarLamp's
// length of 1 s goes past the last position key at 0.5 s, so the lamp rests at the top until the
// loop starts again.
constexpr const char* kLamp = R"({
  "clips": [
    { "name": "CarLamp", "wrap": "loop", "length": 1.0,
      "tracks": [
        { "path": "Lamps/Left", "property": "position",
          "keys": [ { "t": 0, "v": [0, 0, 0] }, { "t": 0.5, "v": [0, 2, 0] } ] },
        { "property": "euler", "keys": [ { "t": 0, "v": [0, 0, 0] }, { "t": 1, "v": [0, 90, 0] } ] },
        { "property": "rotation", "keys": [ { "t": 0, "v": [0, 0, 0, 2] } ] },
        { "property": "scale", "keys": [ { "t": 0, "v": [1, 1, 1] } ] },
        { "path": "Lamps/Left", "property": "color", "keys": [ { "t": 0, "v": [1, 0, 0] } ] },
        { "path": "Lamps/Left", "property": "active",
          "keys": [ { "t": 0, "v": true }, { "t": 0.5, "v": false } ] }
      ] },
    { "name": "Fade", "wrap": "pingpong",
      "tracks": [ { "property": "position", "keys": [ { "t": 2, "v": [1, 1, 1] } ] } ] }
  ]
})";

TEST(ClipLoader, ReadsEveryPropertyAndWrapMode) {
  const auto clips = LoadClipsFromText(kLamp, "lamp.json");
  ASSERT_EQ(clips.size(), 2u);
  const AnimationClip& lamp = clips[0];
  EXPECT_EQ(lamp.name(), "CarLamp");
  EXPECT_EQ(lamp.wrapMode(), WrapMode::Loop);
  EXPECT_FLOAT_EQ(lamp.length(), 1.f);
  // The checks below go by index, which relies on tracks keeping the order of the document.
  ASSERT_EQ(lamp.tracks().size(), 6u);
  EXPECT_EQ(lamp.tracks()[0].path, "Lamps/Left");
  // A track without a path gets the empty one, which targets the object that plays the clip.
  EXPECT_EQ(lamp.tracks()[1].path, "");
  const TrackProperty props[] = {TrackProperty::LocalPosition, TrackProperty::LocalEuler,
                                 TrackProperty::LocalRotation, TrackProperty::LocalScale,
                                 TrackProperty::Color,         TrackProperty::Active};
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(lamp.tracks()[i].property, props[i]);
  // 0.25 s is halfway between the keys at 0 and 0.5 s, so y is halfway from 0 to 2.
  EXPECT_NEAR(lamp.tracks()[0].Evaluate(0.25f).y, 1.f, 1e-6f);
  EXPECT_EQ(lamp.tracks()[2].Evaluate(0.f), Vec4(0, 0, 0, 1)) << "quaternions are normalised";
  EXPECT_EQ(lamp.tracks()[4].Evaluate(0.f), Vec4(1, 0, 0, 1)) << "alpha defaults to 1";
  // An active track answers in x, 1 for true and 0 for false. 0.6 s is past the last key, which is
  // held.
  EXPECT_EQ(lamp.tracks()[5].Evaluate(0.6f).x, 0.f);
  EXPECT_EQ(clips[1].wrapMode(), WrapMode::PingPong);
  // No length is given, so the time of the latest key, 2 s, is used.
  EXPECT_FLOAT_EQ(clips[1].length(), 2.f);
}

TEST(ClipLoader, LoadedClipPlaysOnItsTargets) {
  Engine engine;
  auto sys = AnimationSystem::Install(engine);
  SceneObject& car = engine.CreateObject("Car");
  // The names must spell the track's path: "Lamps/Left" is looked up from the car, the object that
  // holds the Animation.
  SceneObject& left = engine.CreateObject("Left", &engine.CreateObject("Lamps", &car));
  auto& swatch = left.Add<test::Swatch>();
  auto& anim = car.Add<Animation>();
  // AddClip is handed each clip by move, so the loop variable is a plain reference and not a const
  // one.
  for (auto& c : LoadClipsFromText(kLamp, "lamp.json")) anim.AddClip(std::move(c));
  anim.Play("CarLamp");
  // The first frame shows time 0, which leaves 12 x 0.02 s = 0.24 s. The lamp rises 2 in 0.5 s, so
  // y = 2 x 0.24 / 0.5 = 0.96.
  engine.RunFrames(13, test::kFrame);  // 0.24 s
  test::ExpectVecNear(left.localPosition(), {0, 0.96f, 0});
  EXPECT_EQ(swatch.colour, (Color{1, 0, 0, 1}));
  // 13 + 15 frames are 27 steps, so the clip is past the key at 0.5 s that switches the lamp off.
  engine.RunFrames(15, test::kFrame);  // 0.54 s
  EXPECT_FALSE(left.activeSelf());
}

// what labels a failure message. clip is a single JSON object, without the document around it, so
// that the test can set it beside a good one.
struct BadCase {
  const char* what;
  const char* clip;
};

TEST(ClipLoader, BadClipsAreLeftOutWithALogLineAndTheOthersLoad) {
  // Apart from the one defect named in its row, each clip is complete, so a refusal can be put
  // down to that defect.
  const BadCase cases[] = {
      {"no name",
       R"({ "tracks": [ { "property": "scale", "keys": [ { "t": 0, "v": [1,1,1] } ] } ] })"},
      {"unknown wrap",
       R"({ "name": "x", "wrap": "bounce", "tracks": [ { "property": "scale", "keys": [ { "t": 0, "v": [1,1,1] } ] } ] })"},
      {"no tracks", R"({ "name": "x", "tracks": [] })"},
      {"unknown property",
       R"({ "name": "x", "tracks": [ { "property": "size", "keys": [ { "t": 0, "v": [1,1,1] } ] } ] })"},
      {"no keys", R"({ "name": "x", "tracks": [ { "property": "scale", "keys": [] } ] })"},
      {"short value",
       R"({ "name": "x", "tracks": [ { "property": "scale", "keys": [ { "t": 0, "v": [1,1] } ] } ] })"},
      {"zero quaternion",
       R"({ "name": "x", "tracks": [ { "property": "rotation", "keys": [ { "t": 0, "v": [0,0,0,0] } ] } ] })"},
      {"negative time",
       R"({ "name": "x", "tracks": [ { "property": "scale", "keys": [ { "t": -1, "v": [1,1,1] } ] } ] })"},
      {"decreasing times",
       R"({ "name": "x", "tracks": [ { "property": "scale", "keys": [ { "t": 1, "v": [1,1,1] }, { "t": 0.5, "v": [1,1,1] } ] } ] })"},
      {"active not a bool",
       R"({ "name": "x", "tracks": [ { "property": "active", "keys": [ { "t": 0, "v": 1 } ] } ] })"},
      {"zero length",
       R"({ "name": "x", "length": 0, "tracks": [ { "property": "scale", "keys": [ { "t": 0, "v": [1,1,1] } ] } ] })"},
      {"path not a string",
       R"({ "name": "x", "tracks": [ { "path": 3, "property": "scale", "keys": [ { "t": 0, "v": [1,1,1] } ] } ] })"},
  };
  const std::string good =
      R"({ "name": "Good", "tracks": [ { "property": "scale", "keys": [ { "t": 0, "v": [1,1,1] } ] } ] })";
  for (const BadCase& k : cases) {
    // A new capture for each case keeps the count of one line from taking in the lines of earlier
    // cases.
    LogCapture logs;
    const auto clips =
        LoadClipsFromText(std::string("{\"clips\": [") + k.clip + "," + good + "]}", "bad.json");
    ASSERT_EQ(clips.size(), 1u) << k.what;
    EXPECT_EQ(clips[0].name(), "Good") << k.what;
    EXPECT_EQ(LinesWith(logs, "'bad.json', clip 0"), 1u) << k.what;
  }
}

TEST(ClipLoader, UnreadableDocumentsLoadNothing) {
  // Three failures at different depths: text that is not JSON, JSON whose "clips" is not a list,
  // and a file that does not open. Each gives an empty list and one log line.
  LogCapture logs;
  EXPECT_TRUE(LoadClipsFromText("{ not json", "broken.json").empty());
  EXPECT_TRUE(LoadClipsFromText(R"({"clips": 5})", "odd.json").empty());
  EXPECT_TRUE(LoadClipsFromFile("/nonexistent/clips.json").empty());
  EXPECT_EQ(LinesWith(logs, "broken.json"), 1u);
  EXPECT_EQ(LinesWith(logs, "odd.json"), 1u);
  EXPECT_EQ(LinesWith(logs, "cannot open"), 1u);
}

TEST(ClipLoader, ReadsAFile) {
  const auto path = pc::test::TempRoot() / "pc_cliploader_test.json";
  {
    std::ofstream out(path);
    // The stream must be closed before the file is read, as its text may still be in the buffer.
    // The inner block ends its life in time.
    out << kLamp;
  }
  EXPECT_EQ(LoadClipsFromFile(path).size(), 2u);
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace pc

namespace pc {
namespace {

TEST(ClipLoaderBounds, TimesAndValuesTooLargeForAFloatLeaveTheClipOut) {
  for (
      const char* text :
      {R"({"name": "a", "tracks": [{"property": "localPosition", "keys": [{"t": 1e300, "v": [0, 0, 0]}]}]})",
       R"({"name": "a", "tracks": [{"property": "localPosition", "keys": [{"t": 0, "v": [0, 1e300, 0]}]}]})",
       R"({"name": "a", "length": 1e300, "tracks": [{"property": "active", "keys": [{"t": 0, "v": true}]}]})"}) {
    EXPECT_TRUE(LoadClipsFromText(text, "bad.json").empty()) << text;
  }
}

}  // namespace
}  // namespace pc
