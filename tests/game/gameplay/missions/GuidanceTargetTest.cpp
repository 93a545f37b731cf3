// What the guidance points at: suspects, fire, gates and finishes, in that order, while they
// show, and nothing once the mission is over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiImage.hpp"
#include "engine/ui/UiRect.hpp"
#include "game/gameplay/missions/GuidanceTarget.hpp"
#include "game/gameplay/missions/MissionWaypoint.hpp"
#include "game/gameplay/missions/TargetArrow.hpp"

namespace pc {
namespace {

constexpr double kDt = 0.02;

// The car at the origin carries the marker's waypoint and the arrow; a camera looks on.
struct GuidanceTargetTest : ::testing::Test {
  Engine engine;
  SceneObject& car = engine.CreateObject("Car");
  SceneObject& arrowObject = engine.CreateObject("Arrow", &car);
  SceneObject& banner = engine.CreateObject("FireBanner");
  SceneObject& markerObject = engine.CreateObject("Marker", &engine.CreateObject("Canvas"));
  MissionWaypoint& waypoint = car.Add<MissionWaypoint>();
  TargetArrow& arrow = arrowObject.Add<TargetArrow>();
  GuidanceTarget& guidance = engine.CreateObject("Guidance").Add<GuidanceTarget>();

  GuidanceTargetTest() {
    SceneObject& cam = engine.CreateObject("Camera");
    cam.SetTag("MainCamera");
    cam.Add<Camera>();
    markerObject.parent()->Add<Canvas>();
    markerObject.Add<UiRect>().Place(Vec2(0.f), Vec2(0.f), Vec2(64.f));
    waypoint.img = &markerObject.Add<UiImage>();
    guidance.marker = &waypoint;
    guidance.arrow = &arrow;
    guidance.fireBanner = &banner;
    banner.SetActive(false);
  }
  SceneObject& Thing(const std::string& name, const Vec3& at) {
    SceneObject& o = engine.CreateObject(name);
    o.SetPosition(at);
    return o;
  }
  void Step(int n = 1) { engine.RunFrames(n, kDt); }
  bool Shown() const { return markerObject.activeSelf() && arrowObject.activeSelf(); }
};

TEST_F(GuidanceTargetTest, WithNothingToFindTheMarkerAndTheArrowHide) {
  Step();
  EXPECT_EQ(guidance.kind(), GuidanceKind::None);
  EXPECT_FALSE(markerObject.activeSelf());
  EXPECT_FALSE(arrowObject.activeSelf());
  EXPECT_FALSE(banner.activeSelf());
}

// Each row adds candidates of one more kind; the highest kind present wins.
TEST_F(GuidanceTargetTest, ASuspectComesFirstThenTheFireThenTheNextGateThenTheFinish) {
  SceneObject& finish = Thing("Finish", {0.f, 0.f, 200.f});
  guidance.finishes.emplace_back(&finish);
  Step();
  EXPECT_EQ(guidance.kind(), GuidanceKind::Finish);
  EXPECT_EQ(waypoint.target.get(), &finish);
  EXPECT_EQ(arrow.target.get(), &finish);
  EXPECT_TRUE(Shown());

  SceneObject& gate1 = Thing("Gate1", {0.f, 0.f, 35.f});
  SceneObject& gate2 = Thing("Gate2", {0.f, 0.f, 70.f});
  gate1.SetActive(false);  // passed
  guidance.gates = {Ref<SceneObject>(&gate1), Ref<SceneObject>(&gate2)};
  Step();
  EXPECT_EQ(guidance.kind(), GuidanceKind::Gate);
  EXPECT_EQ(waypoint.target.get(), &gate2) << "the first gate in run order that shows";

  SceneObject& fire = Thing("Spot", {50.f, 0.f, 0.f});
  guidance.fire.emplace_back(&fire);
  Step();
  EXPECT_EQ(guidance.kind(), GuidanceKind::Fire);
  EXPECT_TRUE(banner.activeSelf()) << "the banner says a fire burns";

  SceneObject& suspect = Thing("SuspectMarker", {-80.f, 2.5f, 0.f});
  guidance.AddSuspect(suspect);
  Step();
  EXPECT_EQ(guidance.kind(), GuidanceKind::Suspect);
  EXPECT_EQ(waypoint.target.get(), &suspect);
  EXPECT_FALSE(banner.activeSelf());

  // And back down as each goes: caught, put out, passed.
  engine.Destroy(&suspect);
  Step(2);
  EXPECT_EQ(guidance.kind(), GuidanceKind::Fire);
  fire.SetActive(false);
  Step();
  EXPECT_EQ(guidance.kind(), GuidanceKind::Gate);
  EXPECT_FALSE(banner.activeSelf());
  gate2.SetActive(false);
  Step();
  EXPECT_EQ(guidance.kind(), GuidanceKind::Finish);
}

TEST_F(GuidanceTargetTest, TheNearestSuspectStillFreeFromTheCar) {
  SceneObject& far = Thing("Far", {0.f, 0.f, 300.f});
  SceneObject& near = Thing("Near", {0.f, 0.f, -120.f});
  guidance.AddSuspect(far);
  guidance.AddSuspect(near);
  Step();
  EXPECT_EQ(waypoint.target.get(), &near);
  car.SetPosition({0.f, 0.f, 250.f});
  Step();
  EXPECT_EQ(waypoint.target.get(), &far) << "measured from where the car is now";
  far.SetActive(false);  // its marker hides when the arrest starts
  Step();
  EXPECT_EQ(waypoint.target.get(), &near);
}

// The player rides off on the motorbike and leaves the car parked: the nearest suspect and
// the distance shown count from the bike while it is ridden, from the car again once not.
TEST_F(GuidanceTargetTest, WhileTheMotorbikeIsRiddenTheNearestSuspectAndTheDistanceCountFromIt) {
  SceneObject& meterObject = engine.CreateObject("Meters", markerObject.parent());
  meterObject.Add<UiRect>().Place(Vec2(0.f), Vec2(0.f), Vec2(120.f, 40.f));
  Text& meters = meterObject.Add<Text>();
  waypoint.meter = &meters;
  SceneObject& bike = Thing("Bike", {0.f, 0.f, 250.f});
  SceneObject& riderInput = engine.CreateObject("RiderInput", &bike);
  riderInput.SetActive(false);  // parked
  waypoint.otherVehicles.push_back({&bike, &riderInput});
  SceneObject& byTheCar = Thing("ByTheCar", {0.f, 0.f, -120.f});
  SceneObject& byTheBike = Thing("ByTheBike", {0.f, 0.f, 290.f});
  guidance.AddSuspect(byTheCar);
  guidance.AddSuspect(byTheBike);
  Step(2);
  EXPECT_EQ(waypoint.target.get(), &byTheCar) << "the bike stands parked: from the car";
  EXPECT_EQ(meters.text(), "120 m");

  // The marker may show a new target's distance a frame after the guidance chose it.
  riderInput.SetActive(true);  // the officer gets on
  Step(2);
  EXPECT_EQ(waypoint.target.get(), &byTheBike);
  EXPECT_EQ(meters.text(), "40 m") << "from the bike, not from the car 290 m back";
  bike.SetPosition({0.f, 0.f, 200.f});
  Step();
  EXPECT_EQ(meters.text(), "90 m") << "and from where the bike is now";

  riderInput.SetActive(false);  // off the bike again
  Step(2);
  EXPECT_EQ(waypoint.target.get(), &byTheCar);
  EXPECT_EQ(meters.text(), "120 m");
}
TEST_F(GuidanceTargetTest, SuspectsFromASourceThatKeepsItsOwnListCountToo) {
  SceneObject& a = Thing("LevelSuspect", {10.f, 0.f, 10.f});
  std::vector<Ref<SceneObject>> list{Ref<SceneObject>(&a)};
  guidance.moreSuspects = [&list](std::vector<SceneObject*>& out) {
    for (const Ref<SceneObject>& r : list) out.push_back(r.get());
  };
  Step();
  EXPECT_EQ(waypoint.target.get(), &a);
  list.clear();
  Step();
  EXPECT_EQ(guidance.kind(), GuidanceKind::None);
}

TEST_F(GuidanceTargetTest, TheFireIsFoundByItsTagsWhenTheGuidanceStartsAndTheNearestSpotLeads) {
  // The scene manager copies the fire at creation: it is there before any first frame.
  SceneObject& fire = Thing("FireNew", {100.f, 0.f, 0.f});
  SceneObject& spot1 = engine.CreateObject("Spot1", &fire);
  spot1.SetTag("NewFireGenel");
  SceneObject& spot2 = engine.CreateObject("Spot2", &fire);
  spot2.SetTag("NewFireGenel2");
  spot2.SetLocalPosition({-3.f, 0.f, 0.f});
  guidance.fireTags = {"NewFireGenel", "NewFireGenel2", "NewFireGenel3"};
  Step();
  EXPECT_EQ(guidance.kind(), GuidanceKind::Fire);
  EXPECT_EQ(waypoint.target.get(), &spot2);
  engine.Destroy(&spot2);  // out
  Step(2);
  EXPECT_EQ(waypoint.target.get(), &spot1);
  engine.Destroy(&spot1);
  Step(2);
  EXPECT_EQ(guidance.kind(), GuidanceKind::None);
  EXPECT_FALSE(banner.activeSelf());
}

TEST_F(GuidanceTargetTest, AnEndScreenLeavesNothingToFind) {
  SceneObject& finish = Thing("Finish", {0.f, 0.f, 200.f});
  SceneObject& timeOver = Thing("TimeOver", Vec3(0.f));
  timeOver.SetActive(false);
  guidance.finishes.emplace_back(&finish);
  guidance.endScreens.emplace_back(&timeOver);
  Step();
  ASSERT_TRUE(Shown());
  timeOver.SetActive(true);
  Step();
  EXPECT_EQ(guidance.kind(), GuidanceKind::None);
  EXPECT_FALSE(markerObject.activeSelf());
  EXPECT_FALSE(arrowObject.activeSelf());
}

TEST_F(GuidanceTargetTest, EachKindHasItsOwnColourAndHeightOverItsTarget) {
  SceneObject& finish = Thing("Finish", {0.f, 0.f, 200.f});
  guidance.finishes.emplace_back(&finish);
  Step();
  const Color finishColour = waypoint.img->color();
  const Vec3 finishOffset = waypoint.offset;
  SceneObject& suspect = Thing("Suspect", {0.f, 0.f, 50.f});
  guidance.AddSuspect(suspect);
  Step();
  EXPECT_NE(waypoint.img->color(), finishColour);
  EXPECT_NE(waypoint.offset, finishOffset);
  EXPECT_EQ(waypoint.offset,
            guidance.looks[static_cast<std::size_t>(GuidanceKind::Suspect)].offset);
}

TEST_F(GuidanceTargetTest, SomethingElseShowingTheArrowWithoutATargetIsUndone) {
  Step();
  arrowObject.SetActive(true);  // the fire mission shows its way back by itself
  Step();
  EXPECT_FALSE(arrowObject.activeSelf());
}

}  // namespace
}  // namespace pc
