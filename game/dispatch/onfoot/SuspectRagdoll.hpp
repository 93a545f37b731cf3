#pragma once
// The body of a person on foot as a ragdoll: eleven rigid bodies (hips, chest, head, upper
// and lower arms and legs), each a capsule, joined to its parent bone by a ball joint with
// limits (hinges at the knees and elbows). Every bone object carries the tag "People", so
// that the patrol car's collision reaction (ArabaCrash) hands a hit on any of them to the
// KarakterHareket on the person's root.
//
// The bones are built in their rest pose (standing, arms hanging, facing +Z, feet at the
// root's origin) and kinematic: they follow the root while it runs, and only the ragdoll
// switch lets them fall. While kinematic they push nothing: a car and a running person
// pass through each other, and both still hear of the contact. Build before the copy enters a live
// scene (inside an ObjectTemplate's build), so that the joints take the rest pose as their zero.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.hpp"
#include "engine/anim/AnimatorController.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/nav/NavAgent.hpp"
#include "game/core/Tags.hpp"
#include "game/dispatch/onfoot/KarakterHareket.hpp"

namespace pc {

class Rigidbody;

struct RagdollSettings {
  float mass = 70.f;  // kg, shared out over the bones by their usual proportions
  float scale = 1.f;  // 1 is a person of about 1.8 m
  std::string tag = tags::kPeople;
  bool kinematic = true;  // false: the bones fall at once (a body lying in the street)
};

// The bones in the order they are built (parents before children); the first is the hips.
inline constexpr const char* kRagdollBoneNames[] = {
    "Hips",         "Chest",         "Head",          "LeftUpperLeg",
    "LeftLowerLeg", "RightUpperLeg", "RightLowerLeg", "LeftUpperArm",
    "LeftLowerArm", "RightUpperArm", "RightLowerArm",
};
inline constexpr int kRagdollBoneCount = 11;

// Builds the bones under `root` and returns their bodies in build order.
std::vector<Rigidbody*> BuildRagdoll(SceneObject& root, const RagdollSettings& settings = {});

// An animator controller with the bool "IsRunning" switching between the states "Idle" and
// "Run" (no clips: content may replace it with one that has them).
std::shared_ptr<const AnimatorController> SuspectAnimatorController();

// A template of a fleeing suspect on foot: the ragdoll, an animator with "IsRunning", a
// navigation agent of agent type 0 and a KarakterHareket on the root. `configure` is called
// as configure(SceneObject& root, KarakterHareket&) on each copy to set the scene's fields
// (route, marker, arrest notice, sound, reward label). Instantiate it as a scene root: the
// collision reaction looks for KarakterHareket on the root of the hit bone's hierarchy.
template <class Configure>
ObjectTemplate SuspectOnFootTemplate(std::string name, Configure configure,
                                     RagdollSettings ragdoll = {},
                                     std::shared_ptr<const AnimatorController> controller = {}) {
  if (!controller) controller = SuspectAnimatorController();
  return ObjectTemplate{std::move(name),
                        [configure = std::move(configure), ragdoll = std::move(ragdoll),
                         controller = std::move(controller)](SceneObject& root) {
                          BuildRagdoll(root, ragdoll);
                          root.Add<Animator>(controller);
                          root.Add<NavAgent>(0);
                          configure(root, root.Add<KarakterHareket>());
                        }};
}

}  // namespace pc
