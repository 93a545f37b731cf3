// The target marker and the target arrow.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/input/ScreenSize.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiImage.hpp"
#include "engine/ui/UiRect.hpp"
#include "game/gameplay/missions/MissionWaypoint.hpp"
#include "game/gameplay/missions/TargetArrow.hpp"

namespace pc {
namespace {

constexpr double kDt = 0.02;

// A camera at the origin looking along +Z carries the marker component; the marker is a
// 100 x 50 image on a canvas at the headless 1920 x 1080 screen (scale 1).
struct WaypointTest : ::testing::Test {
  Engine engine;
  SceneObject& cameraObject = engine.CreateObject("Main Camera");
  SceneObject& target = engine.CreateObject("Target");
  UiImage* image = nullptr;
  Text* meter = nullptr;
  MissionWaypoint* waypoint = nullptr;

  WaypointTest() {
    cameraObject.SetTag("MainCamera");
    cameraObject.Add<Camera>();
    auto& canvas = engine.CreateObject("Canvas");
    canvas.Add<Canvas>();
    auto& marker = engine.CreateObject("Marker", &canvas);
    marker.Add<UiRect>().Place({0.2f, 0.7f}, {0.f, 0.f}, {100.f, 50.f});
    image = &marker.Add<UiImage>();
    meter = &engine.CreateObject("Meter", &canvas).Add<Text>();
    waypoint = &cameraObject.Add<MissionWaypoint>();
    waypoint->img = image;
    waypoint->target = &target;
    waypoint->meter = meter;
  }
  // The marker's centre on screen, origin bottom-left, y up.
  Vec2 MarkerCentre() const {
    const UiBox box = image->rect()->ScreenBox();
    return {box.center().x, kHeadlessScreenSize.y - box.center().y};
  }
};

struct MarkerCase {
  const char* name;
  Vec3 target;
  Vec2 expected;  // pixels, origin bottom-left
};

class MarkerPlacementTest : public WaypointTest,
                            public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(MarkerPlacementTest, SitsOnTheTargetInsideTheScreenOrAtTheOppositeEdge) {
  target.SetPosition(GetParam().target);
  engine.RunFrames(1, kDt);
  EXPECT_NEAR(waypoint->markerPosition().x, GetParam().expected.x, 0.5f);
  EXPECT_NEAR(waypoint->markerPosition().y, GetParam().expected.y, 0.5f);
  EXPECT_NEAR(MarkerCentre().x, GetParam().expected.x, 0.5f) << "the image itself moved there";
  EXPECT_NEAR(MarkerCentre().y, GetParam().expected.y, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, MarkerPlacementTest,
    ::testing::Values(MarkerCase{"Ahead", {0.f, 0.f, 20.f}, {960.f, 540.f}},
                      MarkerCase{"FarRight", {1000.f, 0.f, 10.f}, {1870.f, 540.f}},
                      MarkerCase{"FarUp", {0.f, 1000.f, 10.f}, {960.f, 1055.f}},
                      MarkerCase{"FarDownLeft", {-1000.f, -1000.f, 10.f}, {50.f, 25.f}},
                      // Behind, a little to the left: the mirrored projection lands right of
                      // the centre, so the marker goes to the left edge, and the other way.
                      MarkerCase{"BehindLeft", {-2.f, 0.f, -20.f}, {50.f, 540.f}},
                      MarkerCase{"BehindRight", {2.f, 0.f, -20.f}, {1870.f, 540.f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WaypointTest, DistanceIsShownInWholeMetresWithTheUnitWithoutTheOffset) {
  target.SetPosition({0.f, 0.f, 12.5f});
  waypoint->offset = {0.f, 5.f, 0.f};
  engine.RunFrames(1, kDt);
  EXPECT_EQ(meter->text(), "13 m");
  target.SetPosition({3.f, 0.f, 4.f});
  engine.RunFrames(1, kDt);
  EXPECT_EQ(meter->text(), "5 m");
  target.SetPosition({0.f, 0.f, 161.6f});
  engine.RunFrames(1, kDt);
  EXPECT_EQ(meter->text(), "162 m");
  waypoint->unit = "";
  engine.RunFrames(1, kDt);
  EXPECT_EQ(meter->text(), "162") << "a translation may drop the unit";
}

TEST_F(WaypointTest, OffsetRaisesTheProjectedPoint) {
  target.SetPosition({0.f, 0.f, 20.f});
  waypoint->offset = {0.f, 2.f, 0.f};
  engine.RunFrames(1, kDt);
  EXPECT_NEAR(waypoint->markerPosition().x, 960.f, 0.5f);
  EXPECT_GT(waypoint->markerPosition().y, 560.f);
}

TEST_F(WaypointTest, FollowsTheCameraThatIsSwitchedOnLater) {
  cameraObject.Get<Camera>()->SetEnabled(false);
  auto& other = engine.CreateObject("Chase Camera");
  other.SetPosition({0.f, 0.f, 0.f});
  other.SetRotation(Euler(0.f, 90.f, 0.f));  // looking along +X
  other.Add<Camera>();
  target.SetPosition({20.f, 0.f, 0.f});
  engine.RunFrames(1, kDt);
  EXPECT_NEAR(waypoint->markerPosition().x, 960.f, 0.5f) << "projected by the camera that is on";
  EXPECT_NEAR(waypoint->markerPosition().y, 540.f, 0.5f);
}

TEST_F(WaypointTest, WithoutATargetNothingMoves) {
  waypoint->target.reset();
  const Vec2 before = MarkerCentre();
  meter->SetText("scene text");
  engine.RunFrames(2, kDt);
  EXPECT_EQ(MarkerCentre(), before);
  EXPECT_EQ(meter->text(), "scene text");
}

// The HUD's marker: a 64 x 64 icon at the canvas's bottom-left with the distance hanging
// under it, as the gameplay scene builds it.
struct HudMarkerTest : WaypointTest {
  Text* label = nullptr;
  HudMarkerTest() {
    SceneObject& marker = image->object();
    marker.Get<UiRect>()->Place({0.f, 0.f}, {0.f, 0.f}, {64.f, 64.f});
    SceneObject& l = engine.CreateObject("Meters", &marker);
    l.Add<UiRect>().Place({0.5f, 0.f}, {0.f, -28.f}, {190.f, 44.f});
    label = &l.Add<Text>();
    waypoint->meter = label;
  }
  // The screen box (pixels, origin top-left) of the marker and its distance together.
  UiBox Drawn() const {
    const UiBox a = image->rect()->ScreenBox(), b = label->rect()->ScreenBox();
    return {glm::min(a.min, b.min), glm::max(a.max, b.max)};
  }
};

TEST_F(HudMarkerTest, TheDistanceStaysOnTheScreenWithTheMarkerAtEveryEdge) {
  for (const Vec3 at :
       {Vec3(-1000.f, -1000.f, 10.f), Vec3(0.f, -1000.f, 10.f), Vec3(1000.f, -1000.f, 10.f),
        Vec3(1000.f, 0.f, 10.f), Vec3(1000.f, 1000.f, 10.f), Vec3(0.f, 1000.f, 10.f),
        Vec3(-1000.f, 1000.f, 10.f), Vec3(-1000.f, 0.f, 10.f), Vec3(-2.f, 0.f, -20.f),
        Vec3(2.f, 0.f, -20.f)}) {
    target.SetPosition(at);
    engine.RunFrames(1, kDt);
    const UiBox box = Drawn();
    SCOPED_TRACE(std::to_string(at.x) + "," + std::to_string(at.y) + "," + std::to_string(at.z));
    EXPECT_GE(box.min.x, 0.f);
    EXPECT_GE(box.min.y, 0.f);
    EXPECT_LE(box.max.x, kHeadlessScreenSize.x);
    EXPECT_LE(box.max.y, kHeadlessScreenSize.y);
    EXPECT_TRUE(box.min.x < 0.5f || box.min.y < 0.5f || box.max.x > kHeadlessScreenSize.x - 0.5f ||
                box.max.y > kHeadlessScreenSize.y - 0.5f)
        << "pinned to an edge";
  }
}

TEST_F(HudMarkerTest, TheMarkerSlidesAlongItsEdgeOffTheWidgetsItAvoids) {
  // A tall panel at the middle of the left edge, like a stick: 300 pixels high.
  SceneObject& panel = engine.CreateObject("Stick", engine.Find("Canvas"));
  panel.Add<UiRect>().Place({0.f, 0.5f}, {120.f, 0.f}, {240.f, 300.f});
  panel.Add<UiImage>();
  waypoint->avoid.emplace_back(panel.Get<UiRect>());
  target.SetPosition({-1000.f, 0.f, 10.f});  // far left, at the middle's height
  engine.RunFrames(1, kDt);
  const UiBox box = Drawn(), stick = panel.Get<UiRect>()->ScreenBox();
  EXPECT_NEAR(box.min.x, 0.f, 0.5f) << "still at the left edge";
  EXPECT_TRUE(box.max.y <= stick.min.y || box.min.y >= stick.max.y) << "above or below the panel";
  EXPECT_LT(std::fabs(box.center().y - 540.f), 260.f) << "the nearest free place along the edge";

  panel.SetActive(false);  // a hidden widget is no obstacle
  engine.RunFrames(1, kDt);
  EXPECT_NEAR(waypoint->markerPosition().y, 540.f, 1.f);
}

TEST_F(WaypointTest, BehindMeansBehindTheCameraWhateverWayTheCarrierFaces) {
  // The marker's waypoint rides on a car that faces the camera (a player on foot looking
  // back at it): a target in front of the camera is on the screen where it projects.
  waypoint->SetEnabled(false);
  SceneObject& car = engine.CreateObject("Car");
  car.SetPosition({0.f, 0.f, 5.f});
  car.SetRotation(Euler(0.f, 180.f, 0.f));
  MissionWaypoint& onCar = car.Add<MissionWaypoint>();
  onCar.img = image;
  onCar.target = &target;
  target.SetPosition({0.f, 0.f, 40.f});
  engine.RunFrames(1, kDt);
  EXPECT_NEAR(onCar.markerPosition().x, 960.f, 0.5f);
  EXPECT_NEAR(onCar.markerPosition().y, 540.f, 0.5f);
}

TEST(TargetArrowTest, TurnsItsForwardTowardsTheTargetEveryFrame) {
  Engine engine;
  auto& arrow = engine.CreateObject("Arrow");
  arrow.SetPosition({1.f, 2.f, 3.f});
  auto& target = engine.CreateObject("Target");
  auto& c = arrow.Add<TargetArrow>();
  c.target = &target;
  for (const Vec3 to : {Vec3(11.f, 2.f, 3.f), Vec3(1.f, 2.f, -7.f), Vec3(4.f, 6.f, 3.f)}) {
    target.SetPosition(to);
    engine.RunFrames(1, kDt);
    const Vec3 want = glm::normalize(to - arrow.position());
    EXPECT_NEAR(glm::dot(arrow.forward(), want), 1.f, 1e-5f) << to.x << "," << to.y << "," << to.z;
  }
  target.SetPosition(arrow.position());  // nowhere to point: keeps the last heading
  const Quat before = arrow.rotation();
  engine.RunFrames(1, kDt);
  EXPECT_EQ(arrow.rotation(), before);
}

TEST(TargetArrowTest, TiltsItsFaceToTheCameraWhenItPointsAcrossTheViewAndStaysLevelOtherwise) {
  Engine engine;
  auto& cam = engine.CreateObject("Camera");
  cam.SetTag("MainCamera");
  cam.Add<Camera>();
  cam.SetPosition({0.f, 3.f, -8.f});  // behind and above, as a chase camera
  auto& arrow = engine.CreateObject("Arrow");
  arrow.SetPosition({0.f, 2.f, 0.f});
  auto& target = engine.CreateObject("Target");
  auto& c = arrow.Add<TargetArrow>();
  c.target = &target;

  target.SetPosition({100.f, 2.f, 0.f});  // across the view
  engine.RunFrames(1, kDt);
  EXPECT_NEAR(glm::dot(arrow.forward(), Vec3(1.f, 0.f, 0.f)), 1.f, 1e-4f) << "still points at it";
  const Vec3 toCam = glm::normalize(cam.position() - arrow.position());
  EXPECT_GT(glm::dot(arrow.up(), toCam), glm::dot(Up(), toCam) + 0.3f)
      << "its face turned to the camera";
  EXPECT_LE(std::acos(glm::dot(arrow.up(), Up())) * 57.29578f, c.maxRollDegrees + 0.1f);

  target.SetPosition({0.f, 2.f, 100.f});  // straight away from the camera
  engine.RunFrames(1, kDt);
  EXPECT_NEAR(glm::dot(arrow.up(), Up()), 1.f, 1e-3f) << "level";
}

}  // namespace
}  // namespace pc
