#pragma once
// The garage's showroom camera turned by the player: CameraLookAtCar on the room's camera,
// circling the car on show, and the touch panel a drag must begin on: a clear panel over the
// whole screen on a canvas of its own ("ShowroomTouch/TouchPanel"), drawn under the garage's
// screen, so that every widget of the garage lies over it and a drag that begins on one of
// them never turns the view. The turntable stops while the view is turned by hand.
#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"
#include "game/garage/CameraLookAtCar.hpp"
#include "scenes/garage/GarageRoom.hpp"

namespace pc {

struct ShowroomCameraView {
  CameraLookAtCar* camera = nullptr;  // on "ShowroomCamera"
  SceneObject* touchPanel = nullptr;  // "ShowroomTouch/TouchPanel"
};

// The framing: the camera 8.5 m from the platform's axis (inside the hall whichever way it
// faces: the back wall is 10 m away), its eye 2.5 m above the floor, aimed at the middle of
// a car's body, with a 43-degree view; it starts where the garage has always shown the car
// from, front right.
ShowroomCameraView BuildShowroomCamera(Scene& scene, const GarageRoom& room);

}  // namespace pc
