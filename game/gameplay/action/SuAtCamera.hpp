#pragma once
// The water-cannon camera of the chosen patrol car, switched on and off by two buttons.
// Cars with index 0 to 9 carry it at "Cars/test/PoliceCar<n + 1>/SuAt/Camera"; for another
// "whichCar" the camera set in the scene is kept. Handing the screen over from the other
// cameras is the camera switcher's job. Main thread only.
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/SceneObject.hpp"

namespace pc {

class SuAtCamera : public Component {
 public:
  PC_COMPONENT(SuAtCamera)
  SuAtCamera();

  Ref<SceneObject> waterCam;  // the water-cannon camera object

  void WaterCamYes();  // shows `waterCam`
  void WaterCamNo();   // hides it

  void Inspect(Inspection& out) const override;

 protected:
  void OnStart() override;
};

}  // namespace pc
