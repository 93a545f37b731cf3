// The minimap on a small street grid, on a real SQLite store: it follows what the player is
// in, routes to the guidance's target only when it must, hides and shows as the player asks
// (remembered) and with the interface, and paints the player, the route and the target.
#include "game/city/Minimap.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/store/SqliteStore.hpp"
#include "game/core/Keys.hpp"
#include "tests/support/TempRoot.hpp"

namespace pc {
namespace {

constexpr double kDt = 0.02;

// What the guidance would point at: set by the test.
class FakeGuidance final : public Component, public CurrentTarget {
 public:
  Ref<SceneObject> target;
  SceneObject* currentTarget() const override { return target.get(); }
  Color currentTargetColor() const override { return {1.f, 0.2f, 0.2f, 1.f}; }
};

// Writes down the shapes that would be drawn.
struct ShapePainter final : UiPainter {
  std::vector<std::vector<Vec2>> lines;
  std::vector<std::vector<Vec2>> fills;
  std::vector<std::pair<Vec2, float>> discs;
  int rects = 0;
  void FillRect(const UiBox&, const Color&) override { ++rects; }
  void Picture(const UiBox&, uint32_t, Vec2, Vec2, const Color&) override {}
  void Label(const UiBox&, std::string_view, float, TextAlign, bool, const Color&) override {}
  void Polyline(std::span<const Vec2> p, float, const Color&) override {
    lines.emplace_back(p.begin(), p.end());
  }
  void ConvexFill(std::span<const Vec2> p, const Color&) override {
    fills.emplace_back(p.begin(), p.end());
  }
  void Disc(Vec2 c, float r, const Color&) override { discs.emplace_back(c, r); }
  std::size_t Shapes() const { return lines.size() + fills.size() + discs.size() + rects; }
};

std::shared_ptr<const CityMap> SmallCity() {
  auto city = std::make_shared<CityMap>();
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      city->roads.AddNode({100.f * static_cast<float>(i), 100.f * static_cast<float>(j)});
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      if (i < 2) city->roads.AddEdge(i * 3 + j, (i + 1) * 3 + j, 14.f);
      if (j < 2) city->roads.AddEdge(i * 3 + j, i * 3 + j + 1, 14.f);
    }
  return city;
}

std::filesystem::path FreshDir() {
  const auto dir = test::TempRoot() /
                   ("pc-minimap-" +
                    std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

struct MinimapTest : ::testing::Test {
  std::filesystem::path dir = FreshDir();
  std::unique_ptr<SqliteStore> store = SqliteStore::Open(dir / "save.db");
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  SceneObject *car = nullptr, *carSeat = nullptr, *bike = nullptr, *rider = nullptr;
  SceneObject *officer = nullptr, *ui = nullptr, *waterAim = nullptr, *target = nullptr;
  Minimap* minimap = nullptr;
  FakeGuidance* guidance = nullptr;

  // The scene as the gameplay builder wires it, the officer on foot at (50, 0) facing east.
  void Build() {
    engine->SetStore(store.get());
    Engine& e = *engine;
    car = &e.CreateObject("PoliceCar1");
    car->SetPosition({20.f, 0.f, 5.f});
    carSeat = &e.CreateObject("Driver", car);
    carSeat->SetActive(false);
    bike = &e.CreateObject("motor");
    bike->SetPosition({20.f, 0.f, -5.f});
    rider = &e.CreateObject("MotorDriver", bike);
    rider->SetActive(false);
    officer = &e.CreateObject("Karakter");
    officer->SetPosition({50.f, 0.f, 0.f});
    officer->SetRotation(LookRotation({1.f, 0.f, 0.f}));
    ui = &e.CreateObject("Canvas1");
    waterAim = &e.CreateObject("Aim", ui);
    waterAim->SetActive(false);
    target = &e.CreateObject("Finish");
    target->SetPosition({200.f, 1.5f, 50.f});
    guidance = &e.CreateObject("Guidance").Add<FakeGuidance>();
    SceneObject& root = e.CreateObject("MinimapCanvas");
    minimap = &root.Add<Minimap>();
    minimap->city = SmallCity();
    minimap->guidance = guidance;
    minimap->follow = {{car, carSeat}, {bike, rider}, {officer, officer}};
    minimap->map = &e.CreateObject("Map", &root);
    minimap->button = &e.CreateObject("MapButton", &root);
    minimap->showWith = ui;
    minimap->hideWhile = {waterAim};
    MinimapView& view = minimap->map->Add<MinimapView>();
    view.source = minimap;
    e.RunFrames(1, kDt);
  }
  void Step(int frames = 1) { engine->RunFrames(frames, kDt); }
  int Computations() const { return minimap->tracker()->computations(); }
};

TEST_F(MinimapTest, ItFollowsWhatThePlayerIsIn) {
  Build();
  struct Case {
    const char* what;
    bool inCar, onBike, onFoot;
    const char* followed;
  };
  for (const Case& c :
       {Case{"on foot", false, false, true, "Karakter"},
        Case{"at the wheel", true, false, false, "PoliceCar1"},
        Case{"on foot again", false, false, true, "Karakter"},
        Case{"riding the motorbike", false, true, false, "motor"},
        Case{"nothing active: the last of the list", false, false, false, "Karakter"}}) {
    SCOPED_TRACE(c.what);
    carSeat->SetActive(c.inCar);
    rider->SetActive(c.onBike);
    officer->SetActive(c.onFoot);
    Step();
    ASSERT_NE(minimap->followed(), nullptr);
    EXPECT_EQ(minimap->followed()->name(), c.followed);
    const Vec3 p = minimap->followed()->position();
    EXPECT_EQ(minimap->playerPosition(), Vec2(p.x, p.z));
  }
  // Its heading too: the car turned to face north.
  officer->SetActive(false);
  carSeat->SetActive(true);
  car->SetRotation(LookRotation({0.f, 0.f, 1.f}));
  Step();
  EXPECT_NEAR(minimap->playerForward().x, 0.f, 1e-4f);
  EXPECT_NEAR(minimap->playerForward().y, 1.f, 1e-4f);
}

TEST_F(MinimapTest, HidingItIsRememberedForTheNextSession) {
  Build();
  EXPECT_TRUE(minimap->wanted()) << "shown on a new save";
  EXPECT_TRUE(minimap->map->activeSelf());
  engine->CallHandler(minimap->object(), "ToggleMinimap");
  EXPECT_FALSE(minimap->map->activeSelf());
  EXPECT_TRUE(minimap->button->activeSelf()) << "the button stays, to show it again";
  EXPECT_EQ(store->GetInt(keys::kMinimap, -1), 0);
  ASSERT_TRUE(store->Save());

  // The next session, on the store read back from its file.
  engine.reset();
  store.reset();
  store = SqliteStore::Open(dir / "save.db");
  engine = std::make_unique<Engine>();
  Build();
  EXPECT_FALSE(minimap->wanted());
  EXPECT_FALSE(minimap->map->activeSelf());
  EXPECT_FALSE(minimap->drawn());
  engine->CallHandler(minimap->object(), "ToggleMinimap");
  EXPECT_TRUE(minimap->map->activeSelf());
  EXPECT_EQ(store->GetInt(keys::kMinimap, -1), 1);
}

TEST_F(MinimapTest, ItHidesWithTheInterfaceAndForTheWaterView) {
  Build();
  ui->SetActive(false);  // the fly-in
  Step();
  EXPECT_FALSE(minimap->map->activeSelf());
  EXPECT_FALSE(minimap->button->activeSelf());
  ui->SetActive(true);
  waterAim->SetActive(true);
  Step();
  EXPECT_FALSE(minimap->map->activeSelf());
  waterAim->SetActive(false);
  Step();
  EXPECT_TRUE(minimap->map->activeSelf());
  EXPECT_TRUE(minimap->button->activeSelf());
  EXPECT_TRUE(minimap->wanted()) << "the player's choice is untouched";
}

TEST_F(MinimapTest, TheRouteIsWorkedOutWhenTheTargetComesAndAgainOnlyWhenThePlayerLeavesIt) {
  Build();
  EXPECT_EQ(minimap->targetPosition(), std::nullopt);
  EXPECT_EQ(Computations(), 0) << "nothing to find, nothing routed";
  guidance->target = target;
  Step();
  ASSERT_EQ(minimap->tracker()->status(), RouteStatus::Found);
  EXPECT_EQ(Computations(), 1);
  EXPECT_NEAR(minimap->remaining(), 50.f + 100.f + 50.f, 1e-3f) << "east, then north";
  // Walking along it, east in the street's north half: no new route.
  for (int i = 0; i < 100; ++i) {
    officer->SetPosition({50.f + static_cast<float>(i), 0.f, 4.f});
    Step();
  }
  EXPECT_EQ(Computations(), 1);
  EXPECT_NEAR(minimap->remaining(), 51.f + 50.f, 1e-3f);
  // Off it: up the middle north-south street, 20 m north of the route's street.
  officer->SetPosition({100.f, 0.f, 20.f});
  Step(5);
  EXPECT_EQ(Computations(), 2);

  // Hidden, it routes nothing; shown again, it catches up at once.
  engine->CallHandler(minimap->object(), "ToggleMinimap");
  target->SetPosition({0.f, 0.f, 200.f});
  Step(5);
  EXPECT_EQ(Computations(), 2);
  engine->CallHandler(minimap->object(), "ToggleMinimap");
  EXPECT_EQ(Computations(), 3);
  EXPECT_EQ(minimap->tracker()->route().points.back(), Vec2(0.f, 200.f));
}

TEST_F(MinimapTest, ThePaintedMapShowsThePlayerHisWayAndATargetBeyondItsEdge) {
  Build();
  target->SetPosition({150.f, 0.f, 200.f});  // on the north street, 300 m of road away
  guidance->target = target;
  Step();
  const MinimapView& view = *minimap->map->Get<MinimapView>();
  // A 230-pixel map showing 300 m: the target lies beyond its edge.
  const UiBox box{{100.f, 100.f}, {330.f, 330.f}};
  const Vec2 anchor = box.center() + Vec2(0.f, minimap->look.playerDrop * 230.f);
  ShapePainter p;
  view.Paint(p, PaintContext{box, 1.f, 0.0});

  // The player's arrow points up from his place on the map.
  ASSERT_GE(p.fills.size(), 2u);
  const std::vector<Vec2>& arrow = p.fills.back();
  ASSERT_EQ(arrow.size(), 3u);
  EXPECT_LT(arrow[0].y, anchor.y);
  EXPECT_NEAR(arrow[0].x, anchor.x, 1e-3f);
  // The route starts under him (he stands on its road) and heads the way he faces: up.
  bool routeFound = false;
  for (const std::vector<Vec2>& line : p.lines)
    if (line.size() == 5 && glm::length(line.front() - anchor) < 0.5f) {
      routeFound = true;
      EXPECT_NEAR(line[1].x, anchor.x, 1e-3f);
      EXPECT_LT(line[1].y, anchor.y) << "east, the way he faces, is up";
      EXPECT_LT(line[2].x, line[1].x) << "then north: to his left";
    }
  EXPECT_TRUE(routeFound);
  // The target's mark is held inside the map.
  ASSERT_FALSE(p.discs.empty());
  bool targetInside = false;
  for (const auto& [c, r] : p.discs)
    if (r == 9.f) targetInside = box.Contains(c - Vec2(r)) && box.Contains(c + Vec2(r));
  EXPECT_TRUE(targetInside);

  // Hidden, it draws nothing at all.
  engine->CallHandler(minimap->object(), "ToggleMinimap");
  ShapePainter hidden;
  view.Paint(hidden, PaintContext{box, 1.f, 0.0});
  EXPECT_EQ(hidden.Shapes(), 0u);
}

}  // namespace
}  // namespace pc
