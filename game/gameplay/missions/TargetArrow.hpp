#pragma once
// An object that turns each frame so that its forward (+Z) points at `target`. Its up is
// the world's up rolled about the forward axis towards the main camera, by at most
// `maxRollDegrees`: an arrow pointing across the view tilts its face to the player instead
// of showing its edge, one pointing away or back (seen end-on) stays level. With no target, or the
// target at the object's own position, the rotation is left as it is. The camera is found
// as the target marker finds it (CurrentMainCamera). Main thread only.
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Mesh.hpp"

namespace pc {

class TargetArrow : public Component {
 public:
  PC_COMPONENT(TargetArrow)
  TargetArrow();

  Ref<SceneObject> target;      // the position to face
  float maxRollDegrees = 60.f;  // 0: always level

 protected:
  void OnFrame() override;

 private:
  Ref<Camera> camera_;
};

// The arrow's solid shape, pointing along +Z with its base at y = 0 (metres at scale 1):
// a broad head and a shaft with a roof-like ridge along the middle, highest at the back of
// the head. Flat faces, so that light tells them apart: seen from behind and above (the
// chase camera's view when the target lies ahead) the back of the head stands up as a
// triangle, seen from the side the arrow's whole outline shows, and neither ever reads
// as a thin bar.
MeshData TargetArrowShape();

}  // namespace pc
