#include "scenes/cars/CarLook.hpp"

#include <algorithm>
#include <string>

#include "engine/anim/Animation.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/core/Tags.hpp"
#include "game/vehicle/CarClips.hpp"
#include "game/vehicle/Lamps2.hpp"
#include "scenes/kit/Props.hpp"

namespace pc::cars {
namespace {

using kit::Box;
using kit::Looks;
using kit::Marker;

constexpr float kClearance = 0.32f;  // m from the road to the underside
// The dipped beam; the equipment panel widens and narrows the spots from here.
constexpr float kSpotRange = 10.f;
constexpr float kSpotAngle = 84.6f;

struct Palette {
  MaterialPtr paint = Looks::Lit("car-paint", {1.f, 1.f, 1.f, 1.f});  // tinted per car
  MaterialPtr trim = Looks::Lit("car-trim", {0.08f, 0.08f, 0.09f, 1.f});
  MaterialPtr glass = Looks::Glass("car-glass", {0.12f, 0.16f, 0.22f, 0.6f});
  MaterialPtr tyre = Looks::Lit("car-tyre", {0.1f, 0.1f, 0.1f, 1.f});
  MaterialPtr rim = Looks::Lit("car-rim", {0.72f, 0.72f, 0.74f, 1.f});
  MaterialPtr lensRed = Looks::Lit("car-lens-red", {0.35f, 0.04f, 0.04f, 1.f});
  MaterialPtr lensBlue = Looks::Lit("car-lens-blue", {0.04f, 0.07f, 0.38f, 1.f});
  MaterialPtr red = Looks::Glow("lamp-red", {1.f, 0.1f, 0.08f, 1.f});
  MaterialPtr blue = Looks::Glow("lamp-blue", {0.15f, 0.35f, 1.f, 1.f});
  MaterialPtr amber = Looks::Glow("lamp-amber", {1.f, 0.6f, 0.05f, 1.f});
  MaterialPtr white = Looks::Glow("lamp-white", {1.f, 0.97f, 0.88f, 1.f});
  MaterialPtr tail = Looks::Glow("lamp-tail", {0.55f, 0.03f, 0.03f, 1.f});
  MaterialPtr green = Looks::Glow("lamp-green", {0.1f, 1.f, 0.2f, 1.f});
  MaterialPtr seat = Looks::Lit("car-seat", {0.13f, 0.13f, 0.14f, 1.f});
  MaterialPtr uniform = Looks::Lit("officer-uniform", {0.1f, 0.14f, 0.32f, 1.f});
  MaterialPtr skin = Looks::Lit("officer-skin", {0.85f, 0.66f, 0.5f, 1.f});
};

const Palette& Colours() {
  static const Palette p;
  return p;
}

// Tell-tales are coloured through their renderer by the equipment panel (green, blue or a
// dim black), so their material adds no light of its own.
const MaterialPtr& TellTaleMaterial() {
  static const MaterialPtr m = [] {
    MaterialPtr t = MakeMaterial({1.f, 1.f, 1.f, 1.f}, "car-telltale");
    t->unlit = true;
    return t;
  }();
  return m;
}
constexpr Color kDim{0.f, 0.f, 0.f, 0.30588236f};

Light& PointLight(SceneObject& o, Color color, float range, float intensity) {
  Light& l = o.Add<Light>(LightType::Point);
  l.color = color;
  l.range = range;
  l.intensity = intensity;
  return l;
}

Animation& Player(SceneObject& o, std::shared_ptr<const AnimationClip> clip, bool automatic) {
  Animation& a = o.Add<Animation>();
  a.playAutomatically = automatic;
  a.AddClip(std::move(clip));
  return a;
}

void BuildBody(Scene& s, SceneObject& ch, const CarEntry& e, const CarShape& k) {
  const Palette& c = Colours();
  const float bodyH = k.beltline - k.bottom;
  const float cabinH = k.roof - k.beltline;
  const float cabinY = k.beltline + cabinH * 0.5f;
  Box(s, &ch, "Body", {0.f, k.bottom + bodyH * 0.5f, 0.f}, {k.width, bodyH, k.length}, c.paint,
      kit::Solid::None, e.body);
  Box(s, &ch, "Cabin", {0.f, cabinY, k.cabinZ}, {k.width * 0.86f, cabinH, k.cabinLength}, c.paint,
      kit::Solid::None, e.body);
  Box(s, &ch, "Windshield", {0.f, cabinY, k.cabinFront() + 0.01f},
      {k.width * 0.78f, cabinH * 0.75f, 0.04f}, c.glass);
  Box(s, &ch, "RearWindow", {0.f, cabinY, k.cabinRear() - 0.01f},
      {k.width * 0.78f, cabinH * 0.7f, 0.04f}, c.glass);
  for (float side : {-1.f, 1.f}) {
    const std::string n = side < 0.f ? "L" : "R";
    Box(s, &ch, "Window" + n, {side * (k.width * 0.43f + 0.01f), cabinY, k.cabinZ},
        {0.04f, cabinH * 0.7f, k.cabinLength * 0.85f}, c.glass);
    Box(s, &ch, "Stripe" + n, {side * (k.width * 0.5f + 0.01f), k.bottom + bodyH * 0.55f, 0.f},
        {0.02f, 0.14f, k.length * 0.82f}, c.paint, kit::Solid::None, e.stripe);
    Box(s, &ch, "Mirror" + n,
        {side * (k.width * 0.5f + 0.08f), k.beltline + 0.05f, k.cabinFront() - 0.1f},
        {0.16f, 0.1f, 0.06f}, c.trim);
  }
  Box(s, &ch, "BumperFront", {0.f, k.bottom + 0.12f, k.length * 0.5f + 0.04f},
      {k.width * 0.98f, 0.2f, 0.12f}, c.trim);
  Box(s, &ch, "BumperRear", {0.f, k.bottom + 0.12f, -k.length * 0.5f - 0.04f},
      {k.width * 0.98f, 0.2f, 0.12f}, c.trim);
  Box(s, &ch, "Grille", {0.f, k.bottom + bodyH * 0.62f, k.length * 0.5f + 0.005f},
      {k.width * 0.46f, 0.16f, 0.02f}, c.trim);
  Box(s, &ch, "LightBarBase", {0.f, k.roof + 0.04f, k.cabinZ}, {k.width * 0.62f, 0.08f, 0.26f},
      c.trim);
}

// The light bar: dark lenses, with the lit red and blue halves that the siren clip shows
// in turn (off at rest, like the clip's first frame).
void BuildLightBar(Scene& s, SceneObject& ch, const CarShape& k) {
  const Palette& c = Colours();
  SceneObject& bar = Marker(s, &ch, "LightBar", {0.f, k.roof + 0.13f, k.cabinZ});
  bar.SetTag(tags::kAracSiren);
  Player(bar, SirenClip(), false);
  const Vec3 half{k.width * 0.28f, 0.09f, 0.22f};
  const float x = k.width * 0.15f;
  Box(s, &bar, "RedLens", {-x, 0.f, 0.f}, half, c.lensRed);
  Box(s, &bar, "BlueLens", {x, 0.f, 0.f}, half, c.lensBlue);
  SceneObject& red = Box(s, &bar, "RedOn", {-x, 0.f, 0.f}, half + Vec3(0.01f), c.red);
  PointLight(red, {1.f, 0.1f, 0.08f, 1.f}, 9.f, 2.f);
  red.SetActive(false);
  SceneObject& blue = Box(s, &bar, "BlueOn", {x, 0.f, 0.f}, half + Vec3(0.01f), c.blue);
  PointLight(blue, {0.2f, 0.35f, 1.f, 1.f}, 9.f, 2.f);
  blue.SetActive(false);
}

void BuildGrilleFlashers(Scene& s, SceneObject& ch, const CarShape& k) {
  const Palette& c = Colours();
  SceneObject& g =
      Marker(s, &ch, "GrilleLamps",
             {0.f, k.bottom + (k.beltline - k.bottom) * 0.62f, k.length * 0.5f + 0.02f});
  g.SetTag(tags::kAracLamp);
  Player(g, LampClip(), false);
  Box(s, &g, "Left", {-k.width * 0.15f, 0.f, 0.f}, {0.18f, 0.07f, 0.03f}, c.red).SetActive(false);
  Box(s, &g, "Right", {k.width * 0.15f, 0.f, 0.f}, {0.18f, 0.07f, 0.03f}, c.blue).SetActive(false);
}

// One indicator side: a front and a rear amber lamp that blink by themselves while the
// group is enabled.
void BuildIndicator(Scene& s, SceneObject& lights, const std::string& name, float side,
                    const CarShape& k) {
  const Palette& c = Colours();
  SceneObject& g = Marker(s, &lights, name, {0.f, 0.f, 0.f});
  Player(g, IndicatorBlinkClip(), true);
  const float x = side * (k.width * 0.5f - 0.12f);
  const float y = k.beltline - 0.12f;
  SceneObject& front =
      Box(s, &g, "Front", {x, y, k.length * 0.5f + 0.01f}, {0.2f, 0.07f, 0.03f}, c.amber);
  PointLight(front, {1.f, 0.6f, 0.05f, 1.f}, 4.f, 1.5f);
  Box(s, &g, "Rear", {x, y, -k.length * 0.5f - 0.01f}, {0.2f, 0.07f, 0.03f}, c.amber);
}

void BuildLights(Scene& s, SceneObject& ch, const CarShape& k) {
  const Palette& c = Colours();
  SceneObject& lights = Marker(s, &ch, "Lights", {0.f, 0.f, 0.f});
  BuildIndicator(s, lights, "SinyalSol", -1.f, k);
  BuildIndicator(s, lights, "SinyalSag", 1.f, k);

  // Red lamps on the rear shelf, steady while the group is on.
  SceneObject& lamps = Marker(s, &lights, "Lamps", {0.f, k.roof - 0.1f, k.cabinRear() + 0.12f});
  for (float side : {-1.f, 1.f}) {
    SceneObject& l = Box(s, &lamps, side < 0.f ? "RedL" : "RedR",
                         {side * k.width * 0.22f, 0.f, 0.f}, {0.26f, 0.06f, 0.06f}, c.red);
    PointLight(l, {1.f, 0.1f, 0.08f, 1.f}, 6.f, 1.5f);
  }

  // A row of three red, three blue and two small lamps on the push bar: the light-bar chase
  // runs them in turn when its component is on this group.
  SceneObject& lamps2 =
      Marker(s, &lights, "Lamps2", {0.f, k.bottom + 0.3f, k.length * 0.5f + 0.1f});
  for (int i = 0; i < 3; ++i) {
    const float x = 0.22f + 0.15f * static_cast<float>(i);
    Box(s, &lamps2, "Red" + std::to_string(i + 1), {-x, 0.f, 0.f}, {0.12f, 0.06f, 0.04f}, c.red);
    Box(s, &lamps2, "Blue" + std::to_string(i + 1), {x, 0.f, 0.f}, {0.12f, 0.06f, 0.04f}, c.blue);
  }
  Box(s, &lamps2, "RedSmall", {-0.07f, 0.f, 0.f}, {0.06f, 0.04f, 0.04f}, c.red);
  Box(s, &lamps2, "BlueSmall", {0.07f, 0.f, 0.f}, {0.06f, 0.04f, 0.04f}, c.blue);
  Lamps2& chase = lamps2.Add<Lamps2>();
  chase.redLight1 = lamps2.FindChild("Red1");
  chase.redLight2 = lamps2.FindChild("Red2");
  chase.redLight3 = lamps2.FindChild("Red3");
  chase.blueLight1 = lamps2.FindChild("Blue1");
  chase.blueLight2 = lamps2.FindChild("Blue2");
  chase.blueLight3 = lamps2.FindChild("Blue3");
  chase.redLightSmall = lamps2.FindChild("RedSmall");
  chase.blueLightSmall = lamps2.FindChild("BlueSmall");

  // Headlights and tail lights; the spots are what the headlight cycle widens and narrows.
  SceneObject& isiklar = Marker(s, &lights, "Isiklar", {0.f, 0.f, 0.f});
  const float headY = k.beltline - 0.1f;
  for (float side : {-1.f, 1.f}) {
    const std::string n = side < 0.f ? "L" : "R";
    const float x = side * k.width * 0.33f;
    Box(s, &isiklar, "Head" + n, {x, headY, k.length * 0.5f + 0.01f}, {0.3f, 0.12f, 0.03f},
        c.white);
    Box(s, &isiklar, "Tail" + n, {x, headY, -k.length * 0.5f - 0.01f}, {0.3f, 0.1f, 0.03f}, c.tail);
    SceneObject& spot = Marker(s, &isiklar, "Spot" + n, {x, headY, k.length * 0.5f + 0.05f});
    spot.SetTag(tags::kSpotlights);
    spot.SetLocalRotation(Euler(6.f, 0.f, 0.f));  // a little down onto the road
    Light& l = spot.Add<Light>(LightType::Spot);
    l.color = {1.f, 0.95f, 0.85f, 1.f};
    l.intensity = 1.6f;
    l.range = kSpotRange;
    l.spotAngle = kSpotAngle;
  }
}

// Brake and reversing lamps, each its own object: the brake lights switch them one by one.
void BuildRearLamps(Scene& s, SceneObject& ch, const CarShape& k) {
  const Palette& c = Colours();
  SceneObject& rear = Marker(s, &ch, "Rear", {0.f, k.beltline - 0.24f, -k.length * 0.5f - 0.015f});
  struct Lamp {
    const char* name;  // also its tag
    float x;
    const MaterialPtr* look;
  };
  const Lamp lamps[] = {{tags::kSolFren, -0.3f, &c.red},
                        {tags::kSagFren, 0.3f, &c.red},
                        {tags::kSolReverse, -0.14f, &c.white},
                        {tags::kSagReverse, 0.14f, &c.white}};
  for (const Lamp& l : lamps) {
    const float x = l.x * k.width;
    SceneObject& o = Box(s, &rear, l.name, {x, 0.f, 0.f}, {0.16f, 0.08f, 0.03f}, *l.look);
    o.SetTag(l.name);
  }
}

// Tell-tales on the dashboard, seen from the interior cameras.
void BuildDash(Scene& s, SceneObject& ch, const CarShape& k) {
  const Palette& c = Colours();
  SceneObject& dash =
      Marker(s, &ch, "Dash", {-k.width * 0.22f, k.beltline + 0.08f, k.cabinFront() - 0.35f});
  struct Arrow {
    const char* name;
    const char* tag;
    float x;
  };
  for (const Arrow& a : {Arrow{"ArrowLeft", tags::kAracSinyalSol, -0.09f},
                         Arrow{"ArrowRight", tags::kAracSinyalSol2, 0.09f}}) {
    SceneObject& o = Marker(s, &dash, a.name, {a.x, 0.f, 0.f});
    o.SetTag(a.tag);
    Player(o, ArrowLightClip(), false);
    Box(s, &o, "Arrow", {0.f, 0.f, 0.f}, {0.035f, 0.02f, 0.005f}, c.green).SetActive(false);
  }
  for (const Arrow& a : {Arrow{"FarLamp", tags::kAracFar, -0.03f},
                         Arrow{"FarUzunLamp", tags::kAracFarUzun, 0.03f}}) {
    SceneObject& o = Box(s, &dash, a.name, {a.x, 0.f, 0.f}, {0.03f, 0.02f, 0.005f},
                         TellTaleMaterial(), kit::Solid::None, kDim);
    o.SetTag(a.tag);
  }
}

// The seven wheel sets' rims on one wheel, "Rim0" (the standard silver) to "Rim6"; only the
// standard one shows until the wheel-set choice says otherwise.
void BuildRims(Scene& s, SceneObject& wheel, float r, const Quat& axle) {
  struct Rim {
    Color colour;
    float size;  // of the tyre's radius
  };
  static const Rim rims[kWheelSets] = {
      {{0.72f, 0.72f, 0.74f, 1.f}, 0.6f}, {{0.08f, 0.08f, 0.09f, 1.f}, 0.64f},
      {{0.85f, 0.66f, 0.2f, 1.f}, 0.66f}, {{0.7f, 0.1f, 0.08f, 1.f}, 0.6f},
      {{0.12f, 0.25f, 0.7f, 1.f}, 0.66f}, {{0.95f, 0.95f, 0.97f, 1.f}, 0.72f},
      {{0.55f, 0.36f, 0.2f, 1.f}, 0.62f},
  };
  for (int i = 0; i < kWheelSets; ++i) {
    const Rim& k = rims[i];
    static const MaterialPtr rimLook = Looks::Lit("car-rim-set", {1.f, 1.f, 1.f, 1.f});
    SceneObject& hub = kit::Post(s, &wheel, "Rim" + std::to_string(i), {0.f, -0.13f, 0.f},
                                 r * k.size, 0.26f, rimLook);
    hub.SetLocalPosition(Vec3(0.f));
    hub.SetLocalRotation(axle);
    if (MeshRenderer* m = hub.Get<MeshRenderer>()) m->color = k.colour;
    hub.SetActive(i == 0);
  }
}

}  // namespace

CarShape CarShape::From(const Vec3& size) {
  CarShape k;
  k.width = std::max(size.x, 1.2f);
  k.length = std::max(size.z, 3.f);
  const float height = std::max(size.y, 1.f);
  k.bottom = kClearance - kRideHeight;
  const float visible = height - kClearance;
  k.beltline = k.bottom + visible * 0.55f;
  k.roof = height - kRideHeight;
  // Tall cars (vans, off-roaders) carry their cabin further back and longer.
  const bool tall = height > 1.7f;
  k.cabinLength = k.length * (tall ? 0.62f : 0.48f);
  k.cabinZ = -k.length * (tall ? 0.1f : 0.06f);
  return k;
}

SceneObject& BuildChassis(Scene& scene, SceneObject& car, const CarEntry& entry,
                          const CarShape& shape) {
  SceneObject& ch = Marker(scene, &car, "Chassis", {0.f, 0.f, 0.f});
  BuildBody(scene, ch, entry, shape);
  BuildLightBar(scene, ch, shape);
  BuildGrilleFlashers(scene, ch, shape);
  BuildLights(scene, ch, shape);
  BuildRearLamps(scene, ch, shape);
  BuildDash(scene, ch, shape);
  return ch;
}

std::vector<SceneObject*> BuildWheels(Scene& scene, SceneObject& car, const CarSettings& settings) {
  const Palette& c = Colours();
  SceneObject& holder = Marker(scene, &car, "Wheels", {0.f, 0.f, 0.f});
  std::vector<SceneObject*> out;
  const float r = settings.wheelRadius;
  for (std::size_t i = 0; i < settings.wheels.size(); ++i) {
    const WheelSettings& w = settings.wheels[i];
    const std::string name =
        std::string(w.connection.z >= 0.f ? "F" : "R") + (w.connection.x < 0.f ? "L" : "R");
    SceneObject& wheel = Marker(scene, &holder, "Wheel" + name + std::to_string(i + 1),
                                w.connection - Vec3(0.f, settings.suspensionRest * 0.75f, 0.f));
    // The unit cylinder stands on Y; the wheel's axle is its X axis.
    const Quat axle = AngleAxis(90.f, Forward());
    SceneObject& tyre = kit::Post(scene, &wheel, "Tyre", {0.f, -0.12f, 0.f}, r, 0.24f, c.tyre);
    tyre.SetLocalPosition(Vec3(0.f));
    tyre.SetLocalRotation(axle);
    BuildRims(scene, wheel, r, axle);
    out.push_back(&wheel);
  }
  return out;
}

void BuildInterior(Scene& scene, SceneObject& car, const CarShape& k) {
  const Palette& c = Colours();
  const float seatZ = k.cabinZ + k.cabinLength * 0.08f;
  // People sit low in the body; in a low car the officer is drawn smaller so that his head
  // stays under the roof (0.85 m is his sitting height from the cushion).
  const float cushion = k.bottom + (k.beltline - k.bottom) * 0.45f;
  const float f = std::min(1.f, (k.roof - 0.04f - cushion) / 0.85f);
  SceneObject& ic = Marker(scene, &car, "polisIc", {0.f, 0.f, 0.f});
  ic.SetTag(tags::kPolisIc);
  for (float side : {-1.f, 1.f}) {
    const std::string n = side < 0.f ? "L" : "R";
    Box(scene, &ic, "Seat" + n, {side * k.width * 0.22f, cushion - 0.06f, seatZ - 0.1f},
        {0.5f, 0.12f, 0.5f}, c.seat);
    Box(scene, &ic, "SeatBack" + n, {side * k.width * 0.22f, cushion + 0.3f * f, seatZ - 0.38f},
        {0.5f, 0.6f * f, 0.1f}, c.seat);
  }
  // The officer at the wheel, on the left seat.
  const float x = -k.width * 0.22f;
  const float headY = cushion + 0.72f * f;
  Box(scene, &ic, "Torso", {x, cushion + 0.3f * f, seatZ - 0.2f}, {0.4f, 0.6f * f, 0.24f},
      c.uniform);
  Box(scene, &ic, "Head", {x, headY, seatZ - 0.2f}, {0.2f * f, 0.24f * f, 0.22f * f}, c.skin);
  SceneObject& wheel =
      kit::Post(scene, &ic, "SteeringWheel", {0.f, 0.f, 0.f}, 0.18f, 0.04f, c.trim);
  wheel.SetLocalPosition({x, cushion + 0.4f * f, k.cabinFront() - 0.45f});
  wheel.SetLocalRotation(Euler(-70.f, 0.f, 0.f));

  // The dashboard as seen from inside; the outside views do not show it.
  SceneObject& block = Marker(scene, &car, "BlockIcCamera", {0.f, 0.f, 0.f});
  block.SetTag(tags::kBlockIcCamera);
  Box(scene, &block, "Dashboard", {0.f, k.beltline + 0.02f, k.cabinFront() - 0.25f},
      {k.width * 0.8f, 0.14f, 0.3f}, c.trim);

  // Interior cameras: the driver's eye first (the one the interior view uses), then the
  // passenger, the back seat, the dashboard looking back and the roof.
  struct View {
    const char* tag;
    Vec3 at;
    float yaw;
  };
  const float eye = headY + 0.04f * f;
  const View views[] = {
      {tags::kIcCameras[0], {x, eye, seatZ - 0.15f}, 0.f},
      {tags::kIcCameras[1], {-x, eye, seatZ - 0.15f}, 0.f},
      {tags::kIcCameras[2], {0.f, eye, k.cabinRear() + 0.2f}, 0.f},
      {tags::kIcCameras[3], {0.f, eye - 0.1f, k.cabinFront() - 0.2f}, 180.f},
      {tags::kIcCameras[4], {0.f, k.roof - 0.05f, seatZ}, 0.f},
  };
  for (const View& v : views) {
    SceneObject& o = Marker(scene, &car, v.tag, v.at);
    o.SetTag(v.tag);
    o.SetLocalRotation(Euler(6.f, v.yaw, 0.f));
    Camera& cam = o.Add<Camera>();
    cam.fieldOfView = 70.f;
    cam.nearClip = 0.05f;
    cam.depth = -1;  // below the chase camera, which draws over it while both are on
  }
}

}  // namespace pc::cars
