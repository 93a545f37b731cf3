#include "scenes/kit/Suspects.hpp"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animation.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/ClipLibrary.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/Primitives.hpp"
#include "engine/ui/Text.hpp"
#include "game/dispatch/onfoot/SuspectRagdoll.hpp"
#include "scenes/kit/Props.hpp"

namespace pc {

void MarkerBob::OnStart() { base_ = object().localPosition(); }

void MarkerBob::OnFrame() {
  t_ += engine().time().deltaTime;
  object().SetLocalPosition(base_ + Vec3(0.f, std::sin(t_ * speed) * height, 0.f));
  object().SetLocalRotation(AngleAxis(t_ * 90.f, Up()));
}

namespace kit {
namespace {

SceneObject* FindBelow(SceneObject& o, std::string_view name) {
  for (const auto& ch : o.children()) {
    if (ch->name() == name) return ch.get();
    if (SceneObject* f = FindBelow(*ch, name)) return f;
  }
  return nullptr;
}

}  // namespace

void DressRagdoll(SceneObject& root, const SuspectLook& look) {
  const MaterialPtr cloth = Looks::Lit("Cloth", {1.f, 1.f, 1.f, 1.f});
  for (const char* name : kRagdollBoneNames) {
    SceneObject* bone = FindBelow(root, name);
    auto* cap = bone ? bone->Get<CapsuleCollider>() : nullptr;
    if (!cap) continue;
    SceneObject& part = root.scene()->CreateObject("Look", bone);
    part.SetLocalPosition(cap->center());
    const float r = cap->radius(), h = std::max(cap->height(), 2.f * r);
    if (cap->axis() == CapsuleCollider::Axis::X) part.SetLocalRotation(AngleAxis(90.f, Forward()));
    if (cap->axis() == CapsuleCollider::Axis::Z) part.SetLocalRotation(AngleAxis(90.f, Right()));
    part.SetLocalScale(Vec3(2.f * r, h * 0.5f, 2.f * r));
    const std::string_view n = name;
    const Color c = n == "Head" ? look.skin : (n.find("Leg") != std::string_view::npos ? look.legs : look.top);
    part.Add<MeshRenderer>(Primitives::Capsule(), cloth, c);
  }
}

SceneObject& SuspectMarker(Scene& s, SceneObject& parent, float height) {
  SceneObject& m = s.CreateObject("Marker", &parent);
  m.SetLocalPosition({0.f, height, 0.f});
  SceneObject& gem = Box(s, &m, "Gem", Vec3(0.f), {0.5f, 0.5f, 0.5f}, Looks::Glow("SuspectRed", {1.f, 0.15f, 0.1f, 1.f}));
  gem.SetLocalRotation(Euler(45.f, 0.f, 45.f));
  m.Add<MarkerBob>();
  return m;
}

Animation& ArrestNotice(Scene& s, SceneObject& parent, float height) {
  SceneObject& sign = s.CreateObject("Arrested", &parent);
  sign.SetLocalPosition({0.f, height, 0.f});
  sign.SetLocalScale(Vec3(0.f));
  Box(s, &sign, "Plate", Vec3(0.f), {1.6f, 0.6f, 0.1f}, Looks::Glow("ArrestBlue", {0.15f, 0.35f, 1.f, 1.f}));
  Animation& anim = sign.Add<Animation>();
  anim.playAutomatically = false;
  AnimationClip up("tutuklandi");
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

ObjectTemplate SuspectOnFoot(std::string name, const SuspectLook& look, SceneObject* route, Text* rewardLabel) {
  Ref<SceneObject> loop = route;
  Ref<Text> label = rewardLabel;
  return SuspectOnFootTemplate(std::move(name), [look, loop, label](SceneObject& root, KarakterHareket& k) {
    Scene& s = *root.scene();
    DressRagdoll(root, look);
    k.waypointsContainer = loop;
    k.target = &SuspectMarker(s, root, 2.5f);
    k.tutuklandi = &ArrestNotice(s, root, 2.3f);
    k.tutuklanmaSes = &ArrestSound(root);
    k.kazanilanParaText = label;
  });
}

}  // namespace kit
}  // namespace pc
