#pragma once
// The follow camera's settings panel of the pause screen: buttons - and + for the distance,
// the height and the field of view, each value shown beside its buttons. A press steps
// the setting through SmoothFollow's own setters (clamped there, written to the store at
// once and so carried into the next gameplay scene), then shows what the camera now holds.
// `Open` hides the pause screen and shows the panel; `Close` does the reverse.
//
// Every reference is optional; a missing one is skipped. Main thread only.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/SceneObject.hpp"

namespace pc {

class SmoothFollow;
class Text;

class FollowSettings final : public Component {
 public:
  PC_COMPONENT(FollowSettings)
  FollowSettings();

  Ref<SmoothFollow> follow;  // the driven car's follow camera
  Ref<SceneObject> panel;    // this panel, shown by Open
  Ref<SceneObject> back;     // the screen it opens from (the pause screen)
  Ref<Text> distanceText, heightText, fovText;
  static constexpr float kDistanceStep = 1.f;  // m
  static constexpr float kHeightStep = 0.5f;   // m
  static constexpr float kFovStep = 5.f;       // degrees

  void Open();
  void Close();
  void Step(float distance, float height, float fov);  // adds to each setting
  void Refresh();                                      // shows the camera's values

  void Inspect(Inspection& out) const override;

 protected:
  void OnEnable() override { Refresh(); }
};

}  // namespace pc
