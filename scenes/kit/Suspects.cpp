/*
 * Builds the look and the parts of suspects on foot and in vehicles. SuspectOnFoot and
 * SuspectVehicle return templates whose callbacks run later on a given root, add the visible
 * pieces and hand these to the controller's fields. Marker, arrest sign and arrest sound come from
 * the same helpers for both kinds. What a callback needs is captured by value or as a Ref, since
 * the caller's arguments may be gone by the time it runs.
 */
#include "scenes/kit/Suspects.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/anim/Animation.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/ClipLibrary.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/Primitives.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/dispatch/calls/MarkerBob.hpp"
#include "game/dispatch/onfoot/SuspectRagdoll.hpp"
#include "game/dispatch/vehicles/AICarController.hpp"
#include "game/dispatch/vehicles/HealthBarView.hpp"
#include "scenes/kit/Props.hpp"

namespace pc {

namespace kit {
namespace {

// Searches depth first and returns the first match, or null. The starting object itself is not
// tested.
SceneObject* FindBelow(SceneObject& o, std::string_view name) {
  for (const auto& ch : o.children()) {
    if (ch->name() == name) return ch.get();
    if (SceneObject* f = FindBelow(*ch, name)) return f;
  }
  return nullptr;
}

}  // namespace

// Gives each ragdoll bone a capsule that copies its collider, so the visible body matches the
// physical one. The bones must exist already; one that is missing or has no capsule collider is
// passed over silently.
void DressRagdoll(SceneObject& root, const SuspectLook& look) {
  const MaterialPtr cloth = Looks::Lit("Cloth", {1.f, 1.f, 1.f, 1.f});
  for (const char* name : kRagdollBoneNames) {
    SceneObject* bone = FindBelow(root, name);
    auto* cap = bone ? bone->Get<CapsuleCollider>() : nullptr;
    if (!cap) continue;
    SceneObject& part = root.scene()->CreateObject("Look", bone);
    part.SetLocalPosition(cap->center());
    // A capsule is at least as high as its two round ends, so a smaller height is raised to the
    // diameter.
    const float r = cap->radius(), h = std::max(cap->height(), 2.f * r);
    // The mesh stands along y. A quarter turn about the forward axis lays it along x, and one
    // about the right axis lays it along z; a y capsule needs none.
    if (cap->axis() == CapsuleCollider::Axis::X) part.SetLocalRotation(AngleAxis(90.f, Forward()));
    if (cap->axis() == CapsuleCollider::Axis::Z) part.SetLocalRotation(AngleAxis(90.f, Right()));
    // The unit capsule is 1 across and 2 high, so radius 0.1 and height 0.5 give a scale of (0.2,
    // 0.25, 0.2).
    part.SetLocalScale(Vec3(2.f * r, h * 0.5f, 2.f * r));
    const std::string_view n = name;
    // Every bone shares the white cloth material and takes its colour from the renderer's tint.
    // Names containing \"Leg\" get the trouser colour, and the rest, apart from the head, the
    // top's.
    const Color c =
        n == "Head" ? look.skin : (n.find("Leg") != std::string_view::npos ? look.legs : look.top);
    part.Add<MeshRenderer>(Primitives::Capsule(), cloth, c);
  }
}

SceneObject& SuspectMarker(Scene& s, SceneObject& parent, float height) {
  SceneObject& m = s.CreateObject("Marker", &parent);
  m.SetLocalPosition({0.f, height, 0.f});
  SceneObject& gem = Box(s, &m, "Gem", Vec3(0.f), {0.5f, 0.5f, 0.5f},
                         Looks::Glow("SuspectRed", {1.f, 0.15f, 0.1f, 1.f}));
  // The turn is on the gem, not on the marker, so the bobbing parent keeps upright axes.
  gem.SetLocalRotation(Euler(45.f, 0.f, 45.f));
  m.Add<MarkerBob>();
  return m;
}

Animation& ArrestNotice(Scene& s, SceneObject& parent, float height) {
  SceneObject& sign = s.CreateObject("Arrested", &parent);
  sign.SetLocalPosition({0.f, height, 0.f});
  // At zero scale the sign is invisible until a clip plays, and playAutomatically is off so that
  // it does not pop up on spawn.
  sign.SetLocalScale(Vec3(0.f));
  Box(s, &sign, "Plate", Vec3(0.f), {1.6f, 0.6f, 0.1f},
      Looks::Glow("ArrestBlue", {0.15f, 0.35f, 1.f, 1.f}));
  Animation& anim = sign.Add<Animation>();
  anim.playAutomatically = false;
  AnimationClip up("tutuklandi");
  // Grows to 1.2 times its size in 0.3 s and settles at 1 by 0.4 s. The second clip starts from
  // that 1 and shrinks back to zero, so it belongs after the first.
  up.Scale("", {{0.f, Vec3(0.f)}, {0.3f, Vec3(1.2f)}, {0.4f, Vec3(1.f)}});
  AnimationClip down("tutuklandiTers");
  down.Scale("", {{0.f, Vec3(1.f)}, {0.4f, Vec3(0.f)}});
  anim.AddClip(std::move(up));
  anim.AddClip(std::move(down));
  return anim;
}

AudioSource& ArrestSound(SceneObject& o) {
  AudioSource& a = o.Add<AudioSource>(ClipLibrary::Get("arrest"));
  a.playOnAwake = false;
  return a;
}

ObjectTemplate SuspectOnFoot(std::string name, const SuspectLook& look, SceneObject* route,
                             Text* rewardLabel) {
  // Held as Refs, not raw pointers, because the template can outlive the route or the label.
  Ref<SceneObject> loop = route;
  Ref<Text> label = rewardLabel;
  return SuspectOnFootTemplate(std::move(name),
                               [look, loop, label](SceneObject& root, KarakterHareket& k) {
                                 Scene& s = *root.scene();
                                 DressRagdoll(root, look);
                                 k.waypointsContainer = loop;
                                 k.target = &SuspectMarker(s, root, 2.5f);
                                 k.tutuklandi = &ArrestNotice(s, root, 2.3f);
                                 k.tutuklanmaSes = &ArrestSound(root);
                                 k.kazanilanParaText = label;
                               });
}

namespace {
constexpr float kTyreRadius = 0.35f;  // m
}  // namespace

// Height of the vehicle's origin above the ground: the collider is centred on the origin, so half
// its height lies below.
float RideHeight(const VehicleLook& look) {
  return look.size.y * 0.5f;
}

void DressSuspectVehicle(SceneObject& frame, const VehicleLook& look, AICarController& ai,
                         Text* rewardLabel) {
  Scene& s = *frame.scene();
  const MaterialPtr paint = Looks::Lit("SuspectPaint", {1.f, 1.f, 1.f, 1.f});
  const MaterialPtr glass = Looks::Lit("SuspectGlass", {0.1f, 0.12f, 0.16f, 1.f});
  const MaterialPtr tyre = Looks::Lit("Tyre", {0.05f, 0.05f, 0.05f, 1.f});
  const Vec3 sz = look.size;
  // One box of the full size collides for the whole vehicle; the body, cabin and wheels are for
  // show and add no colliders.
  frame.Add<BoxCollider>(sz);
  // The body fills -0.5 to 0.2 of the height and the cabin 0.15 to 0.55, so they overlap slightly
  // and no gap shows.
  Box(s, &frame, "Body", {0.f, -sz.y * 0.15f, 0.f}, {sz.x, sz.y * 0.7f, sz.z}, paint, Solid::None,
      look.body);
  // Longer than 6 m counts as a truck: its cabin is short and sits at the front, from 0.17 to 0.47
  // of the length. On a car it covers half the length, just behind the middle.
  Box(s, &frame, "Cabin", {0.f, sz.y * 0.35f, sz.z > 6.f ? sz.z * 0.32f : -sz.z * 0.05f},
      {sz.x * 0.92f, sz.y * 0.4f, sz.z > 6.f ? sz.z * 0.3f : sz.z * 0.5f}, glass);
  // The tyres' underside level with the collider's, RideHeight below the origin.
  const float wx = sz.x * 0.5f, wz = sz.z * 0.34f, wy = kTyreRadius - RideHeight(look);
  SceneObject* wheels[4];
  int i = 0;
  // The order is front left, front right, rear left, rear right (x is the side, y the front or
  // rear) and must match the assignments to the controller below.
  for (const Vec2 d : {Vec2(-1.f, 1.f), Vec2(1.f, 1.f), Vec2(-1.f, -1.f), Vec2(1.f, -1.f)}) {
    SceneObject& w = s.CreateObject(fmt::format("Wheel{}", i), &frame);
    // With a height of 1.4, wy is 0.35 - 0.7 = -0.35, so the tyre reaches down to -0.7, the
    // collider's underside.
    w.SetLocalPosition({d.x * wx, wy, d.y * wz});
    SceneObject& tyreObj = s.CreateObject("Tyre", &w);
    // The cylinder is laid on its side in a child object, which leaves the wheel's own rotation
    // free. The mesh is 2 high, so a scale of 0.15 makes the tyre 0.3 m wide.
    tyreObj.SetLocalRotation(AngleAxis(90.f, Forward()));
    tyreObj.SetLocalScale({2.f * kTyreRadius, 0.15f, 2.f * kTyreRadius});
    tyreObj.Add<MeshRenderer>(Primitives::Cylinder(), tyre);
    wheels[i++] = &w;
  }
  ai.frontLeftWheel = wheels[0];
  ai.frontRightWheel = wheels[1];
  ai.rearLeftWheel = wheels[2];
  ai.rearRightWheel = wheels[3];
  // The health bar over the roof: a dark back and a fill that shrinks with the health.
  SceneObject& bar = s.CreateObject("HealthBar", &frame);
  bar.SetLocalPosition({0.f, sz.y + 0.7f, 0.f});
  Box(s, &bar, "Back", Vec3(0.f), {2.1f, 0.3f, 0.05f},
      Looks::Glow("BarBack", {0.1f, 0.1f, 0.1f, 1.f}));
  // Set 0.04 towards -z, so its face stands in front of the back plate's instead of flickering in
  // the same plane.
  SceneObject& fill = Box(s, &bar, "Fill", {0.f, 0.f, -0.04f}, {2.f, 0.22f, 0.05f},
                          Looks::Glow("BarFill", {0.9f, 0.15f, 0.1f, 1.f}));
  Slider& slider = bar.Add<Slider>();
  HealthBarView& view = bar.Add<HealthBarView>();
  view.slider = &slider;
  view.fill = &fill;
  // Two different things despite the names: slider takes the whole bar object, healthSlider the
  // Slider component on it.
  ai.slider = &bar;
  ai.healthSlider = &slider;
  ai.tutuklandi = &ArrestNotice(s, frame, sz.y + 2.2f);
  ai.tutuklanmaSes = &ArrestSound(frame);
  ai.kazanilanParaText = rewardLabel;
}

ObjectTemplate SuspectVehicle(std::string name, const VehicleLook& look,
                              std::vector<Ref<SceneObject>> route, Text* rewardLabel) {
  // The route is moved into the template and copied to each vehicle, so the template can be used
  // again.
  return ObjectTemplate{std::move(name), [look, wps = std::move(route),
                                          label = Ref<Text>(rewardLabel)](SceneObject& root) {
                          // The same 6 m limit that decides the cabin's shape also decides the
                          // mass: 4000 for a truck, 1300 for a car.
                          Rigidbody& rb = root.Add<Rigidbody>(look.size.z > 6.f ? 4000.f : 1300.f);
                          rb.SetInterpolation(Interpolation::Interpolate);
                          auto& ai = root.Add<AICarController>();
                          ai.anaObje = &root;
                          ai.waypoints = wps;
                          ai.maxSpeed = look.speed;
                          DressSuspectVehicle(root, look, ai, label.get());
                          // The marker hangs at height + 1.6, between the health bar at height +
                          // 0.7 and the arrest sign at height + 2.2.
                          ai.Target = &SuspectMarker(*root.scene(), root, look.size.y + 1.6f);
                        }};
}

}  // namespace kit
}  // namespace pc
