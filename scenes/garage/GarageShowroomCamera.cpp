#include "scenes/garage/GarageShowroomCamera.hpp"

#include "engine/render/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/UiImage.hpp"
#include "game/garage/Turntable.hpp"
#include "scenes/kit/Ui.hpp"

namespace pc {
namespace {

// Under the garage's screen (order 0) and the officer's name (order -1).
constexpr int kTouchCanvasOrder = -2;

}  // namespace

ShowroomCameraView BuildShowroomCamera(Scene& s, const GarageRoom& room) {
  ShowroomCameraView view;
  SceneObject& canvas = kit::ScreenCanvas(s, "ShowroomTouch", kTouchCanvasOrder);
  // Clear, but a target of the pointer: the hit test finds it where nothing lies over it.
  view.touchPanel = &kit::Backdrop(s, canvas, "TouchPanel", Color{0.f, 0.f, 0.f, 0.f});

  if (!room.camera || !room.carsRoot) return view;
  CameraLookAtCar& camera = room.camera->Add<CameraLookAtCar>();
  camera.targetCar = room.carsRoot;  // the car on show stands at its origin
  camera.stopPanel = view.touchPanel;
  if (room.turntable) camera.turntable = room.turntable->Get<Turntable>();
  // Nearer than the hall's old fixed camera (10.4 m), so a wider view keeps the car as large.
  if (Camera* lens = room.camera->Get<Camera>()) lens->fieldOfView = 43.f;
  camera.distance = 8.5f;
  camera.cameraHeight = 2.3f;      // the eye 2.5 m above the floor
  camera.lookHeightOffset = 0.3f;  // below a car's middle: it sits above the mode buttons
  camera.startRotation = -143.f;   // front right of the car as the platform starts
  view.camera = &camera;
  return view;
}

}  // namespace pc
