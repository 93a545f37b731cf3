#pragma once
// Tuning of a walking character and the controls struct that drives it. The character
// reads `WalkControls` each physics step; whatever drives it (the player's controls, an
// on-screen stick relay, a script) writes that struct and nothing else.
namespace pc {

struct WalkControls {
  float moveX = 0.f;  // -1..1, right is positive, relative to the view's heading
  float moveY = 0.f;  // -1..1, forward (away from the camera) is positive
  bool run = false;   // run speed instead of walking speed
  bool jump = false;  // held; a jump starts when it goes on while standing on the ground
};

struct WalkSettings {
  float walkSpeed = 2.0f;     // m/s at full stick
  float runSpeed = 5.5f;      // m/s at full stick with run held
  float acceleration = 25.f;  // m/s^2: how fast the ground speed follows the stick
  float airControl = 0.2f;    // share of `acceleration` left while airborne
  float turnSpeed = 720.f;    // deg/s towards the walking direction
  float deadZone = 0.1f;      // stick deflection below this is no input

  // The body: a capsule that floats `stepHeight` above the feet, held there by a ground
  // probe, so kerbs and steps lower than that pass under it and lift it; anything taller
  // meets the capsule and blocks.
  float radius = 0.3f;         // m
  float height = 1.8f;         // m, feet to the top of the head
  float stepHeight = 0.4f;     // m
  float mass = 80.f;           // kg; what a car feels when it hits the officer
  float groundSnap = 0.5f;     // m below the feet within which a walker on the ground stays on it
                               // (above stepHeight: a step it climbs up it also walks down)
  float settleTime = 0.06f;    // s: how fast the body rises onto a step or settles down
  float maxSettleSpeed = 6.f;  // m/s, the fastest rise or drop the probe asks for
  float maxSlope = 50.f;       // degrees; steeper ground does not hold the character
  float jumpSpeed = 4.5f;      // m/s upwards at the start of a jump
};

}  // namespace pc
