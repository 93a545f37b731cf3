#include "scenes/city/TrafficLights.hpp"

#include <array>
#include <string>

#include <fmt/format.h>

#include "engine/core/Math.hpp"
#include "game/city/TrafikIsik.hpp"
#include "game/core/Tags.hpp"
#include "scenes/kit/Props.hpp"

namespace pc {

CrossingArms ArmsOfCrossing(const CityLayout& layout, int i, int j) {
  CrossingArms a;
  a.north = j < layout.rows;
  a.south = true;  // the grid's southmost road has openings on to the motorway
  a.east = i < layout.columns || j == layout.rows / 2;  // the bridge
  a.west = i > 0;
  return a;
}

namespace {

using kit::Box;
using kit::Looks;
using kit::Marker;
using kit::Post;
using kit::Solid;

// A signal head: a dark housing with three lenses stacked red, yellow, green from the top.
// Each lens is a dim box that is always there and a glowing one around it that the light
// switches, so a lamp that is off shows a dark lens. Both run through the housing and show
// on its front and its back.
constexpr float kPoleHeight = 4.2f;
constexpr float kHeadY = 4.9f;                // centre of the head, m
constexpr Vec3 kHousing{0.5f, 1.45f, 0.34f};  // across, up, through
constexpr float kLensStep = 0.45f;            // m between lens centres
constexpr Vec3 kDarkLens{0.32f, 0.32f, kHousing.z + 0.03f};
constexpr Vec3 kLitLens{0.36f, 0.36f, kHousing.z + 0.05f};  // encloses the dark one
constexpr float kCornerPastKerb = 0.8f;                     // m from the road's edge

struct Colour {
  const char* field;  // the lamp's name: what the light's field is called
  Color lit, dark;
};
constexpr std::array<Colour, 3> kColours{{
    {"red", {1.f, 0.12f, 0.08f, 1.f}, {0.22f, 0.05f, 0.04f, 1.f}},
    {"yellow", {1.f, 0.72f, 0.05f, 1.f}, {0.24f, 0.18f, 0.04f, 1.f}},
    {"green", {0.1f, 1.f, 0.35f, 1.f}, {0.04f, 0.2f, 0.08f, 1.f}},
}};

struct LightBuilder {
  Scene& s;
  const CityLayout& c;
  LightVolumes volumes;
  MaterialPtr metal = Looks::Lit("Metal", {0.35f, 0.36f, 0.38f, 1.f});
  MaterialPtr housing = Looks::Lit("SignalHousing", {0.08f, 0.08f, 0.09f, 1.f});
  std::array<MaterialPtr, 3> litLook, darkLook;

  LightBuilder(Scene& scene, const CityLayout& layout) : s(scene), c(layout) {
    for (std::size_t k = 0; k < kColours.size(); ++k) {
      const std::string name = kColours[k].field;
      litLook[k] = Looks::Glow("Signal_" + name, kColours[k].lit);
      darkLook[k] = Looks::Lit("SignalDark_" + name, kColours[k].dark);
    }
  }

  // The right-hand side of a car that comes in along the approach `away` (a unit vector
  // from the crossing out along the road): +Y up, +Z forward, +X right.
  static Vec3 LaneSide(const Vec3& away) { return {-away.z, 0.f, away.x}; }

  // A head on the kerb corner at the right of the cars coming in along `away`, facing them
  // (and, from its back, the cars of the opposite approach). Returns the lit lenses, red,
  // yellow, green.
  std::array<SceneObject*, 3> Head(SceneObject& light, const std::string& name, const Vec3& away) {
    const float corner = c.roadWidth * 0.5f + kCornerPastKerb;
    const Vec3 base = (away + LaneSide(away)) * corner;
    Post(s, &light, name + "Pole", base, 0.1f, kPoleHeight, metal, Solid::Static);
    auto& head = Marker(s, &light, name, base + Vec3(0.f, kHeadY, 0.f));
    head.SetLocalRotation(LookRotation(away));
    Box(s, &head, "Housing", Vec3(0.f), kHousing, housing);
    std::array<SceneObject*, 3> lit{};
    for (std::size_t k = 0; k < kColours.size(); ++k) {
      const Vec3 at(0.f, kLensStep * (1.f - static_cast<float>(k)), 0.f);
      const std::string lamp = kColours[k].field;
      Box(s, &head, lamp + "Lens", at, kDarkLens, darkLook[k]);
      lit[k] = &Box(s, &head, lamp, at, kLitLens, litLook[k]);
    }
    return lit;
  }

  // One volume box across the lane that comes in along `away`, between `from` and `to`
  // metres past the road's half width.
  void Volume(SceneObject& holder, const Vec3& away, float from, float to) {
    const float half = c.roadWidth * 0.5f;
    const float mid = half + (from + to) * 0.5f, length = to - from;
    const Vec3 at =
        away * mid + LaneSide(away) * (c.roadWidth * 0.25f) + Vec3(0.f, volumes.height * 0.5f, 0.f);
    const bool alongX = away.x != 0.f;
    const Vec3 size =
        alongX ? Vec3(length, volumes.height, half) : Vec3(half, volumes.height, length);
    Box(s, &holder, "Volume", at, size, nullptr, Solid::Trigger).SetTag(holder.tag());
  }

  template <class L>
  SceneObject& Light(SceneObject& crossing, const char* name, const Vec3& away, bool near,
                     bool far) {
    auto& obj = s.CreateObject(name, &crossing);
    std::array<SceneObject*, 3> one = Head(obj, "Head", away);
    std::array<SceneObject*, 3> two = Head(obj, "Head2", -away);
    auto& stop = s.CreateObject("TrafikDur", &obj);
    stop.SetTag(tags::kTrafikDur);
    auto& go = s.CreateObject("TrafikGec", &obj);
    go.SetTag(tags::kTrafikGec);
    for (const auto& [arm, on] : {std::pair{away, near}, std::pair{-away, far}}) {
      if (!on) continue;  // no road, no traffic coming in
      Volume(stop, arm, volumes.stopFrom, volumes.stopTo);
      Volume(go, arm, volumes.goFrom, volumes.goTo);
    }
    // Both volumes off, as the old poles' stop volumes were: the light's first step sets
    // them.
    stop.SetActive(false);
    go.SetActive(false);
    auto& light = obj.Add<L>();
    light.red = one[0];
    light.yellow = one[1];
    light.green = one[2];
    light.red2 = two[0];
    light.yellow2 = two[1];
    light.green2 = two[2];
    light.TrafikDur = &stop;
    light.TrafikGec = &go;
    return obj;
  }
};

}  // namespace

void BuildTrafficLights(Scene& scene, const CityLayout& layout, SceneObject& parent,
                        CityInfo& info) {
  LightBuilder b(scene, layout);
  int n = 0;
  for (int i = 0; i <= layout.columns; ++i)
    for (int j = 0; j <= layout.rows; ++j) {
      const CrossingArms arms = ArmsOfCrossing(layout, i, j);
      if (!arms.lit()) continue;
      auto& crossing = scene.CreateObject(fmt::format("Crossing{}", n++), &parent);
      crossing.SetLocalPosition(
          {layout.pitch() * static_cast<float>(i), 0.f, layout.pitch() * static_cast<float>(j)});
      info.trafficLights.push_back(
          &b.Light<TrafikIsik>(crossing, "TrafikIsik", Forward(), arms.north, arms.south));
      info.trafficLights.push_back(
          &b.Light<TrafikIsik2>(crossing, "TrafikIsik2", Right(), arms.east, arms.west));
    }
}

}  // namespace pc
