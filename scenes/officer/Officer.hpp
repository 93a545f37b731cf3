#pragma once
// The police officer on foot: the object "Karakter" (tagged "Oyuncu", so that traffic
// stops for him and doors open) with a walking body, a uniformed look of boxes and
// cylinders whose limbs swing as he walks, a trigger volume "BoardZone" around him that
// the patrol car's "Player" body enters when he stands beside it, and a follow camera
// "KarakterCamera", a root of its own with the camera and the officer's audio listener.
//
// For the car switch: the officer and his camera object are on-foot objects (switched off
// when boarding, on when leaving); the listener is the officer's listener; the officer
// object is the one placed beside the car when leaving. The board-button component may
// sit on the officer object: the trigger's events reach it there.
#include "engine/audio/AudioListener.hpp"
#include "engine/character/WalkCamera.hpp"
#include "engine/character/WalkingCharacter.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"

namespace pc {

struct OfficerHandles {
  Ref<SceneObject> root;         // "Karakter", origin at his feet
  Ref<SceneObject> camera;       // "KarakterCamera"
  Ref<AudioListener> listener;   // on the camera object
  Ref<WalkingCharacter> walker;  // on the root
  Ref<WalkCamera> follow;        // on the camera object
  Ref<SceneObject> boardZone;    // the trigger volume, a child of the root
};

inline constexpr float kOfficerBoardRadius = 2.f;  // m around his middle

// Builds the officer standing at `position` (his feet) facing `rotation`'s heading.
OfficerHandles BuildOfficer(Scene& scene, const Vec3& position, const Quat& rotation);

}  // namespace pc
