/*
 * Assembles the walking officer from simple shapes in one call: a root with the walking body, a
 * model child holding the visible parts, a trigger sphere and a separate camera rig. The limbs
 * hang from joint pivots that the walk cycle receives together with the walker. Root and rig refer
 * to each other, the follow camera to its target and the walker to its view, so the second link
 * can be made only once the rig exists.
 */
#include "scenes/officer/Officer.hpp"

#include "engine/character/WalkCycle.hpp"
#include "engine/core/Math.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/Primitives.hpp"
#include "game/core/Tags.hpp"
#include "scenes/kit/Props.hpp"

namespace pc {
namespace {

// Uniform colours: a dark navy shirt and cap, darker trousers, black belt and shoes.
struct UniformLooks {
  // These initialisers run when BuildOfficer constructs the struct, not at program start.
  MaterialPtr shirt = kit::Looks::Lit("officer-shirt", {0.09f, 0.14f, 0.32f, 1.f});
  MaterialPtr trousers = kit::Looks::Lit("officer-trousers", {0.06f, 0.08f, 0.18f, 1.f});
  MaterialPtr leather = kit::Looks::Lit("officer-leather", {0.04f, 0.04f, 0.05f, 1.f});
  MaterialPtr skin = kit::Looks::Lit("officer-skin", {0.87f, 0.67f, 0.52f, 1.f});
  MaterialPtr badge = kit::Looks::Glow("officer-badge", {0.95f, 0.78f, 0.25f, 1.f});
};

// Heights on a 1.8 m officer, feet at 0.
constexpr float kHip = 0.95f;
constexpr float kShoulder = 1.52f;
constexpr float kLegLength = 0.85f;
constexpr float kArmLength = 0.58f;

// A limb: a pivot at the joint, its look hung below it so that turning the pivot swings it.
SceneObject& Leg(Scene& s, SceneObject& model, const char* name, float side,
                 const UniformLooks& l) {
  SceneObject& pivot = kit::Marker(s, &model, name, {side * 0.11f, kHip, 0.f});
  kit::Box(s, &pivot, "Trouser", {0.f, -kLegLength * 0.5f, 0.f}, {0.17f, kLegLength, 0.19f},
           l.trousers);
  // The pivot sits at kHip, so -kHip + 0.05 puts the shoe's centre 0.05 above the ground and its
  // sole at 0. The trouser ends at 0.95 - 0.85 = 0.1, just where the shoe's top begins.
  kit::Box(s, &pivot, "Shoe", {0.f, -kHip + 0.05f, 0.05f}, {0.16f, 0.1f, 0.29f}, l.leather);
  return pivot;
}

SceneObject& Arm(Scene& s, SceneObject& model, const char* name, float side,
                 const UniformLooks& l) {
  SceneObject& pivot = kit::Marker(s, &model, name, {side * 0.29f, kShoulder, 0.f});
  // Raised by 0.04, the sleeve reaches from 0.04 above the joint to 0.54 below it; the hand's box
  // spans 0.54 to 0.66 below, so the two meet without a gap when the arm swings.
  kit::Box(s, &pivot, "Sleeve", {0.f, -kArmLength * 0.5f + 0.04f, 0.f}, {0.13f, kArmLength, 0.15f},
           l.shirt);
  kit::Box(s, &pivot, "Hand", {0.f, -kArmLength - 0.02f, 0.f}, {0.1f, 0.12f, 0.11f}, l.skin);
  return pivot;
}

}  // namespace

OfficerHandles BuildOfficer(Scene& scene, const Vec3& position, const Quat& rotation) {
  const UniformLooks looks;
  OfficerHandles h;

  SceneObject& root = scene.CreateObject("Karakter");
  root.SetTag(tags::kOyuncu);
  root.SetPositionAndRotation(position, rotation);
  WalkingCharacter& walker = WalkingCharacter::AddTo(root);
  h.root = &root;
  h.walker = &walker;

  SceneObject& model = kit::Marker(scene, &root, "Model", Vec3(0.f));
  walker.model = &model;
  kit::Box(scene, &model, "Torso", {0.f, 1.26f, 0.f}, {0.46f, 0.62f, 0.27f}, looks.shirt);
  kit::Box(scene, &model, "Belt", {0.f, 0.98f, 0.f}, {0.48f, 0.08f, 0.29f}, looks.leather);
  kit::Box(scene, &model, "Badge", {0.12f, 1.43f, 0.14f}, {0.07f, 0.08f, 0.02f}, looks.badge);
  kit::Box(scene, &model, "Neck", {0.f, 1.6f, 0.f}, {0.12f, 0.08f, 0.12f}, looks.skin);
  SceneObject& head = kit::Marker(scene, &model, "Head", {0.f, 1.71f, 0.f});
  // The scale is uneven, so the cap and its badge are children of the model instead; under the
  // head they would be squashed with it.
  head.SetLocalScale(Vec3(0.23f, 0.25f, 0.24f));
  head.Add<MeshRenderer>(Primitives::Sphere(), looks.skin);
  kit::Post(scene, &model, "Cap", {0.f, 1.78f, 0.f}, 0.135f, 0.08f, looks.shirt);
  kit::Box(scene, &model, "CapPeak", {0.f, 1.785f, 0.15f}, {0.2f, 0.02f, 0.1f}, looks.leather);
  kit::Box(scene, &model, "CapBadge", {0.f, 1.82f, 0.134f}, {0.05f, 0.04f, 0.01f}, looks.badge);

  WalkCycle& cycle = model.Add<WalkCycle>();
  cycle.walker = &walker;
  cycle.leftLeg = &Leg(scene, model, "LeftLeg", -1.f, looks);
  cycle.rightLeg = &Leg(scene, model, "RightLeg", 1.f, looks);
  cycle.leftArm = &Arm(scene, model, "LeftArm", -1.f, looks);
  cycle.rightArm = &Arm(scene, model, "RightArm", 1.f, looks);

  // Follows the body, so the car's body meets it wherever he walks.
  SceneObject& zone = kit::Marker(scene, &root, "BoardZone", {0.f, 1.f, 0.f});
  // The centre is 1 m up, so at ground level the 2 m sphere reaches only about 1.73 m from him.
  zone.Add<SphereCollider>(kOfficerBoardRadius).SetTrigger(true);
  h.boardZone = &zone;

  SceneObject& rig = scene.CreateObject("KarakterCamera");
  WalkCamera& follow = rig.Add<WalkCamera>();
  follow.target = &root;
  follow.yaw = Yaw(rotation * Forward());
  Camera& camera = rig.Add<Camera>();
  camera.nearClip = 0.1f;  // the rig comes close to walls
  h.listener = &rig.Add<AudioListener>();
  h.camera = &rig;
  h.follow = &follow;
  // Done last because the rig is created after the walker.
  walker.view = &rig;
  return h;
}

}  // namespace pc
