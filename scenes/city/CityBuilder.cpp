/*
 * Builds the city as scene objects from a CityLayout: ground and river, the road grid, its blocks,
 * and a motorway to the south. The work is done by one short-lived Builder whose methods share the
 * scene, the layout, a seeded random generator and a CityInfo. As each part is placed, the methods
 * also record in that CityInfo what later code needs, such as crossings, walking loops, car routes
 * and the station's exit. Build fixes the order: parent objects come first, since the other
 * methods attach to them, and the traffic lights and street props receive the CityInfo only after
 * the parts before them have added to it.
 */
#include "scenes/city/CityBuilder.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/core/Math.hpp"
#include "engine/core/Random.hpp"
#include "engine/nav/NavSurface.hpp"
#include "engine/physics/Collider.hpp"
#include "game/core/Tags.hpp"
#include "scenes/city/StreetFurniture.hpp"
#include "scenes/city/StreetProps.hpp"
#include "scenes/city/TrafficLights.hpp"
#include "scenes/kit/Props.hpp"

namespace pc {
namespace {

using kit::Box;
using kit::Looks;
using kit::Marker;
using kit::Post;
using kit::Solid;

// Marks are 0.02 thick and centred here, so they span 0.002 to 0.022. That also clears the
// motorway's carriageway, whose top is at 0.012.
constexpr float kMarkY = 0.012f;  // paint sits just above the asphalt

// Holds the scene and layout by reference, so both must outlive it. Run Build once per Builder: a
// second run would append to the same info and create another "City".
struct Builder {
  Scene& s;
  const CityLayout& c;
  // Drawn from only in Buildings. An added, removed or reordered draw there changes each building
  // that comes after it, even with the same seed.
  Random rng;
  CityInfo info;
  SceneObject* root = nullptr;

  MaterialPtr asphalt = Looks::Lit("Asphalt", {0.16f, 0.165f, 0.18f, 1.f});
  MaterialPtr motorwayAsphalt = Looks::Lit("MotorwayAsphalt", {0.12f, 0.12f, 0.13f, 1.f});
  MaterialPtr pavement = Looks::Lit("Pavement", {0.56f, 0.56f, 0.54f, 1.f});
  MaterialPtr grass = Looks::Lit("Grass", {0.28f, 0.45f, 0.22f, 1.f});
  MaterialPtr paint = Looks::Glow("Paint", {0.86f, 0.86f, 0.82f, 1.f});
  MaterialPtr yellowPaint = Looks::Glow("YellowPaint", {0.85f, 0.68f, 0.12f, 1.f});
  MaterialPtr building = Looks::Lit("Building", {1.f, 1.f, 1.f, 1.f});
  MaterialPtr roof = Looks::Lit("Roof", {0.3f, 0.3f, 0.32f, 1.f});
  MaterialPtr metal = Looks::Lit("Metal", {0.35f, 0.36f, 0.38f, 1.f});
  MaterialPtr stationWall = Looks::Lit("StationWall", {0.9f, 0.92f, 0.95f, 1.f});
  MaterialPtr stationBlue = Looks::Lit("StationBlue", {0.1f, 0.25f, 0.6f, 1.f});
  MaterialPtr water = Looks::Glass("Water", {0.15f, 0.35f, 0.55f, 0.85f});
  MaterialPtr rail = Looks::Lit("GuardRail", {0.7f, 0.7f, 0.72f, 1.f});

  Builder(Scene& scene, const CityLayout& layout) : s(scene), c(layout), rng(layout.seed) {}

  // Centre line of north-south road i. Valid indices run from 0 to columns inclusive, as a row of
  // blocks has a road on both ends.
  float RoadX(int i) const { return c.pitch() * static_cast<float>(i); }
  float RoadZ(int j) const { return c.pitch() * static_cast<float>(j); }
  // The river's west edge, where the city slab ends.
  float RiverX() const { return c.width() + c.riverGap; }
  // Centre line of the motorway, on the negative side of z = 0. With a gap of 20 and a width of 16
  // it is -28, which puts the near edge at -20.
  float MotorwayZ() const { return -(c.motorwayGap + c.motorwayWidth * 0.5f); }

  void Ground() {
    // One solid slab for the city and the motorway, another beyond the river; the river bed
    // lies between them, lower.
    const float west = -c.roadWidth - 40.f;
    // The slab runs 30 m past the motorway's far edge.
    const float south = MotorwayZ() - c.motorwayWidth * 0.5f - 30.f;
    const float north = c.depth() + c.roadWidth + 40.f;
    const float east = RiverX();
    auto& g = Box(s, root, "Ground", {(west + east) * 0.5f, -0.5f, (south + north) * 0.5f},
                  {east - west, 1.f, north - south}, asphalt, Solid::Static);
    g.Add<NavSurface>().SetBox(Vec3(1.f));  // walked on top; size follows the object's scale
    const float farEast = east + c.riverWidth;
    Box(s, root, "FarBank", {farEast + 60.f, -0.5f, (south + north) * 0.5f},
        {120.f, 1.f, north - south}, grass, Solid::Static);
    // The bed's top is at -3, while the banks are at 0 and the water's surface is at -0.65.
    Box(s, root, "RiverBed", {east + c.riverWidth * 0.5f, -3.5f, (south + north) * 0.5f},
        {c.riverWidth, 1.f, north - south}, pavement, Solid::Static);
    Box(s, root, "River", {east + c.riverWidth * 0.5f, -0.7f, (south + north) * 0.5f},
        {c.riverWidth, 0.1f, north - south}, water);
    // Railings on both banks, open where the bridge crosses.
    const float bridgeZ = RoadZ(c.rows / 2);
    // Comparing floats with == works here because bank is a plain copy of east or farEast. Each
    // rail stands 0.3 m back from the water, on its own bank.
    for (float bank : {east, farEast}) {
      const float x = bank == east ? bank - 0.3f : bank + 0.3f;
      // The opening is exactly one road wide: for a bridge at z = 100 and a 12 m road it runs from
      // 94 to 106.
      const float gapLo = bridgeZ - c.roadWidth * 0.5f, gapHi = bridgeZ + c.roadWidth * 0.5f;
      Box(s, root, "RiverRail", {x, 0.5f, (south + gapLo) * 0.5f}, {0.3f, 1.f, gapLo - south}, rail,
          Solid::Static);
      Box(s, root, "RiverRail", {x, 0.5f, (gapHi + north) * 0.5f}, {0.3f, 1.f, north - gapHi}, rail,
          Solid::Static);
    }
    // One metre longer than the river at each end, so it overlaps both banks. Its top is at 0,
    // level with them.
    auto& bridge = Box(s, root, "Bridge", {east + c.riverWidth * 0.5f, -0.25f, bridgeZ},
                       {c.riverWidth + 2.f, 0.5f, c.roadWidth}, asphalt, Solid::Static);
    bridge.Add<NavSurface>().SetBox(Vec3(1.f));
    for (float side : {-1.f, 1.f})
      Box(s, root, "BridgeRail",
          {east + c.riverWidth * 0.5f, 0.5f, bridgeZ + side * (c.roadWidth * 0.5f + 0.2f)},
          {c.riverWidth + 2.f, 1.f, 0.3f}, rail, Solid::Static);
  }

  // Dashed centre lines between two points on one axis, skipping crossings.
  void Dashes(SceneObject* parent, bool alongZ, float fixed, float from, float to,
              const std::vector<float>& skips, float skipHalf) {
    // Only whole dashes are laid: with a dash of 3 and a gap of 4, a line from 0 to 20 gets dashes
    // at 0, 7 and 14. Dash plus gap must be above zero or the loop never ends.
    for (float t = from; t + c.dash <= to; t += c.dash + c.gap) {
      const float mid = t + c.dash * 0.5f;
      bool skip = false;
      // Tests the middle of the dash, so its end may still reach into the cleared stretch by up to
      // half its length.
      for (float k : skips) skip |= std::fabs(mid - k) < skipHalf;
      if (skip) continue;
      const Vec3 p = alongZ ? Vec3(fixed, kMarkY, mid) : Vec3(mid, kMarkY, fixed);
      const Vec3 size = alongZ ? Vec3(0.18f, 0.02f, c.dash) : Vec3(c.dash, 0.02f, 0.18f);
      Box(s, parent, "Dash", p, size, paint);
    }
  }

  void Roads() {
    auto& roads = s.CreateObject("Roads", root);
    std::vector<float> xs, zs;
    for (int i = 0; i <= c.columns; ++i) xs.push_back(RoadX(i));
    for (int j = 0; j <= c.rows; ++j) zs.push_back(RoadZ(j));
    // The zebra stripes reach 2.7 m past the road's edge (1.5 to their centre plus half of 2.4),
    // so the centre lines stop about 3 m out.
    const float skipHalf = c.roadWidth * 0.5f + 3.f;
    for (float x : xs) Dashes(&roads, true, x, 0.f, c.depth(), zs, skipHalf);
    for (float z : zs) Dashes(&roads, false, z, 0.f, c.width(), xs, skipHalf);
    // Crossings: zebra stripes on every approach that leads into the grid.
    auto& crossings = s.CreateObject("Crossings", root);
    for (float x : xs)
      for (float z : zs) {
        // Stored column by column: crossing (i, j) is at index i * (rows + 1) + j.
        info.intersections.push_back({x, 0.f, z});
        const float off = c.roadWidth * 0.5f + 1.5f;
        for (int k = 0; k < 5; ++k) {
          // Spreads five stripes evenly, the outer two centred 1 m in from the road's edges. A 12
          // m road gives -5, -2.5, 0, 2.5 and 5.
          const float across =
              -c.roadWidth * 0.5f + 1.f + static_cast<float>(k) * (c.roadWidth - 2.f) / 4.f;
          // These four tests drop the sides that face out of the grid. At z = 0, for example, z -
          // off is negative and no southern crossing is painted.
          if (z + off < c.depth())
            Box(s, &crossings, "Zebra", {x + across, kMarkY, z + off}, {0.6f, 0.02f, 2.4f}, paint);
          if (z - off > 0.f)
            Box(s, &crossings, "Zebra", {x + across, kMarkY, z - off}, {0.6f, 0.02f, 2.4f}, paint);
          if (x + off < c.width())
            Box(s, &crossings, "Zebra", {x + off, kMarkY, z + across}, {2.4f, 0.02f, 0.6f}, paint);
          if (x - off > 0.f)
            Box(s, &crossings, "Zebra", {x - off, kMarkY, z + across}, {2.4f, 0.02f, 0.6f}, paint);
        }
      }
  }

  void Block(int col, int row) {
    const Vec3 centre = c.BlockCenter(col, row);
    auto& block = s.CreateObject(fmt::format("Block_{}_{}", col, row), root);
    // Boxes under the block use positions relative to its centre. The walking loops and car routes
    // hang from roots that are never moved, so their points have the centre added in.
    block.SetLocalPosition(centre);
    const float half = c.blockSize * 0.5f;
    Box(s, &block, "Sidewalk", {0.f, 0.05f, 0.f}, {c.blockSize, 0.1f, c.blockSize}, pavement);
    const float inner = c.blockSize - 2.f * c.sidewalk;
    Box(s, &block, "Yard", {0.f, 0.11f, 0.f}, {inner, 0.02f, inner}, grass);

    // Sidewalk corners: walking loops and places for fires and spawns.
    const float walk = half - c.sidewalk * 0.5f;
    auto& loop = s.CreateObject(fmt::format("Walk_{}_{}", col, row), walkLoopsRoot);
    int w = 0;
    // South-west, north-west, north-east, south-east: clockwise from above, which keeps the block
    // on the right.
    for (const Vec2 d : {Vec2(-1.f, -1.f), Vec2(-1.f, 1.f), Vec2(1.f, 1.f), Vec2(1.f, -1.f)}) {
      const Vec3 p = centre + Vec3(d.x * walk, 0.f, d.y * walk);
      Marker(s, &loop, fmt::format("WP{}", w++), p);
      info.sidewalkPoints.push_back(p);
    }
    info.walkLoops.push_back(&loop);

    // A car route round the block in the lane next to it, the block on the driver's right.
    const float lane = half + c.roadWidth * 0.25f;
    auto& route = s.CreateObject(fmt::format("Route_{}_{}", col, row), carRoutesRoot);
    w = 0;
    for (const Vec2 d : {Vec2(-1.f, -1.f), Vec2(-1.f, 1.f), Vec2(1.f, 1.f), Vec2(1.f, -1.f)})
      Marker(s, &route, fmt::format("WP{}", w++), centre + Vec3(d.x * lane, 0.f, d.y * lane));
    info.carRoutes.push_back(&route);

    // The loop and route are made before this point, so the station and parking blocks have them
    // too. If both settings name the same block, the station wins and parkingCenter is not set.
    if (col == c.stationColumn && row == c.stationRow) return Station(block, centre);
    if (col == c.parkingColumn && row == c.parkingRow) {
      info.parkingCenter = centre;
      Box(s, &block, "ParkingLot", {0.f, 0.12f, 0.f}, {inner, 0.02f, inner}, asphalt);
      return;
    }
    Buildings(block, inner);
  }

  void Buildings(SceneObject& block, float inner) {
    const int n = c.lotsPerSide;
    const float lot = inner / static_cast<float>(n);
    const float foot = lot - 2.f * c.inset;
    // Lots too narrow for a building leave the block as bare yard and use no random numbers.
    if (foot < 2.f) return;
    for (int a = 0; a < n; ++a)
      for (int b = 0; b < n; ++b) {
        const bool edge = a == 0 || b == 0 || a == n - 1 || b == n - 1;
        if (!edge) continue;  // the middle of the block stays a courtyard
        const float tall = rng.Range(0.f, 1.f);
        // A tallShare of 0.2 makes about one building in five tall. With a maxHeight of 40, tall
        // ones are 24 to 40 high and the others at most 18, unless minHeight is greater; std::max
        // then keeps the range from being reversed.
        const float h = tall < c.tallShare
                            ? rng.Range(c.maxHeight * 0.6f, c.maxHeight)
                            : rng.Range(c.minHeight, std::max(c.minHeight, c.maxHeight * 0.45f));
        const float sx = foot * rng.Range(0.8f, 1.f), sz = foot * rng.Range(0.8f, 1.f);
        // Needs a palette with at least one colour, and relies on the integer Range leaving out
        // its upper end.
        const Color tint =
            c.palette[static_cast<std::size_t>(rng.Range(0, static_cast<int>(c.palette.size())))];
        const Vec3 p(-inner * 0.5f + (static_cast<float>(a) + 0.5f) * lot, h * 0.5f,
                     -inner * 0.5f + (static_cast<float>(b) + 0.5f) * lot);
        auto& bld = Box(s, &block, fmt::format("Bina{}", info.buildings++), p, {sx, h, sz},
                        building, Solid::Static, tint);
        bld.SetTag(tags::kBina);
        bld.Add<NavObstacle>(Vec3(1.f));
        // Attached to the block and not to the building, whose scale it would otherwise take.
        Box(s, &block, "Roof", {p.x, h + 0.15f, p.z}, {sx * 0.9f, 0.3f, sz * 0.9f}, roof);
      }
  }

  void Station(SceneObject& block, const Vec3& centre) {
    const float inner = c.blockSize - 2.f * c.sidewalk;
    auto& st = Box(s, &block, "PoliceStation", {0.f, 5.f, inner * 0.2f},
                   {inner * 0.8f, 10.f, inner * 0.45f}, stationWall, Solid::Static);
    st.SetTag(tags::kBina);
    st.Add<NavObstacle>(Vec3(1.f));
    // Sits against the station's south wall: the building's centre less half its depth, then half
    // the stripe's own thickness.
    Box(s, &block, "StationStripe", {0.f, 8.f, inner * 0.2f - inner * 0.225f - 0.05f},
        {inner * 0.8f, 1.2f, 0.1f}, stationBlue);
    Box(s, &block, "StationYard", {0.f, 0.12f, -inner * 0.2f}, {inner * 0.9f, 0.02f, inner * 0.5f},
        asphalt);
    // Cars leave the station south, onto the road below the block.
    info.stationFront =
        centre + Vec3(-c.blockSize * 0.25f, 0.f, -c.blockSize * 0.5f - c.roadWidth * 0.25f);
    info.stationHeading = Vec3(1.f, 0.f, 0.f);
  }

  void Motorway() {
    auto& mw = s.CreateObject("Otoyol", root);
    const float z = MotorwayZ();
    const float west = -c.roadWidth - 30.f, east = RiverX() - 2.f;
    Box(s, &mw, "Carriageway", {(west + east) * 0.5f, 0.006f, z},
        {east - west, 0.012f, c.motorwayWidth}, motorwayAsphalt);
    // One line down the middle of each half, giving two lanes either side of the median. With no
    // skips given, no dash is left out.
    for (float lane : {-0.25f, 0.25f})
      Dashes(&mw, false, z + lane * c.motorwayWidth, west, east, {}, 0.f);
    Box(s, &mw, "Median", {(west + east) * 0.5f, kMarkY, z}, {east - west, 0.02f, 0.25f},
        yellowPaint);
    // Guard rails, open where the grid's north-south roads come down.
    for (float side : {-1.f, 1.f}) {
      const float rz = z + side * (c.motorwayWidth * 0.5f + 0.4f);
      float from = west;
      std::vector<float> openings;
      // Only the north rail faces the grid, so only it gets openings for the roads.
      if (side > 0.f)
        for (int i = 0; i <= c.columns; ++i) openings.push_back(RoadX(i));
      openings.push_back(east + 1000.f);
      for (float o : openings) {
        const float to = o - c.roadWidth * 0.5f;
        if (to > from + 1.f)
          Box(s, &mw, "GuardRail", {(from + to) * 0.5f, 0.45f, rz}, {to - from, 0.9f, 0.25f}, rail,
              Solid::Static);
        from = o + c.roadWidth * 0.5f;
        if (from > east) break;
      }
    }
    // Both ends lie in the southern half, the right-hand side when driving east from start to end.
    info.motorwayStart = {west + 10.f, 0.f, z - c.motorwayWidth * 0.25f};
    info.motorwayEnd = {east - 10.f, 0.f, z - c.motorwayWidth * 0.25f};
  }

  // Null until Build sets them, which must happen before Block runs.
  SceneObject* walkLoopsRoot = nullptr;
  SceneObject* carRoutesRoot = nullptr;

  CityInfo Build() {
    root = &s.CreateObject("City");
    info.root = root;
    walkLoopsRoot = &s.CreateObject("HumanWaypoints", root);
    carRoutesRoot = &s.CreateObject("CarRoutes", root);
    Ground();
    Roads();
    BuildTrafficLights(s, c, s.CreateObject("TrafficLights", root), info);
    // Column first, then row: this order sets the random draws, the building numbers and the
    // indices in walkLoops and carRoutes (col * rows + row).
    for (int col = 0; col < c.columns; ++col)
      for (int row = 0; row < c.rows; ++row) Block(col, row);
    Motorway();
    BuildStreetFurniture(s, *root, c);
    BuildStreetProps(s, c, info);
    return info;
  }
};

}  // namespace

// The returned CityInfo holds pointers to objects in the scene, so it is of use only while those
// objects exist.
CityInfo BuildCity(Scene& scene, const CityLayout& layout) {
  return Builder(scene, layout).Build();
}

}  // namespace pc
