#pragma once
// The follow camera of the patrol car: from behind and above the car, its height and its
// turn round the car damped, the turn damping growing with the car's speed (a standing
// car can be turned on the spot without the camera swinging), and the field of view
// widening with speed. Two further modes, chosen by the scene: `hareket` glides the camera
// towards `git`, `ok` only turns it towards `BurayaBak`.
//
// The followed car is the one the player drives: at the start "whichCar" 0 to 12 names
// "Cars/test/PoliceCar1" ... "PoliceCar13" (an active object); for any other value, or
// when that car is not found, the `target` the scene set stays. The car's rigid body is
// taken at the end of the first frame; until then the camera does not follow.
//
// Units: positions in metres (units), speeds in m/s except `speed` (miles per hour),
// angles in degrees, damping factors per second. It moves its object in the after-frame
// step, when the car's body shows its smoothed pose. Main thread only.
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Types.hpp"

namespace pc {

class Camera;
class Rigidbody;

class SmoothFollow final : public Component {
 public:
  PC_COMPONENT(SmoothFollow)
  SmoothFollow();

  bool ok = false;              // look-at mode: only turn towards `BurayaBak`
  Ref<Camera> currentCamera;    // the Camera on this object, taken at the start
  Ref<SceneObject> target;      // the followed car
  float distance = 10.f;        // m behind the aim point, level
  float height = 5.f;           // m above the aim point
  float heightDamping = 2.f;    // 1/s
  float rotationDamping = 3.f;  // 1/s; recomputed every frame from the speed
  Vec3 offset{0.f};             // aim point from the car, turned with its heading
  Ref<Rigidbody> carRigidBody;  // taken one frame after the start
  float minFov = 60.f;          // degrees
  float maxFov = 74.f;          // degrees
  float speed = 0.f;            // mph, the car's speed this frame
  float speedDamp = 30.f;       // 1/s: how fast the field of view follows the speed
  bool hareket = false;         // glide mode: move a tenth of the way to `git` every frame
  Ref<SceneObject> git;
  Ref<SceneObject> BurayaBak;  // what the look-at mode looks at

  // The player's settings, each clamped to its range, applied at once and written to the
  // store (saved with the next save): distance, height over the aim point and the field of
  // view at a standstill (the widest is always 14 degrees more). At the start the stored
  // ones replace the scene's.
  void SetDistance(float metres);
  void SetHeight(float metres);
  void SetFov(float degrees);
  static constexpr float kMinDistance = 3.f, kMaxDistance = 20.f;
  static constexpr float kMinHeight = 0.f, kMaxHeight = 10.f;
  static constexpr float kMinBaseFov = 40.f, kMaxBaseFov = 90.f;
  static constexpr float kFovWidening = 14.f;  // degrees from a standstill to full speed

  // The field of view the camera tends to at `mph`: minFov + |mph| / 15, within the limits.
  float SettledFov(float mph) const;

  void Inspect(Inspection& out) const override;

 protected:
  void OnStart() override;
  void OnLateFrame() override;
};

// The shortest signed turn in degrees from `current` to `wanted`, in [-180, 180]: the
// difference brought into [0, 360) and, above 180, reduced by 360.
float ShortestTurn(float current, float wanted);

}  // namespace pc
