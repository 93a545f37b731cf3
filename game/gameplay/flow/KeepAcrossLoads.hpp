#pragma once
// Moves an object into the persistent scene (it survives scene loads) one frame after
// the caller's creation step. A component created while the engine activates a scene must
// not move its root out of that scene at once: the engine walks the new scene's roots by
// position while it runs their creation steps, and would skip the root after the moved
// one. The next frame is still before any later scene switch, which happens only at the
// end of a frame. `keep` decides at that moment (false: leave the object where it is).
#include <functional>

#include "engine/core/Handle.hpp"
#include "engine/core/Sequence.hpp"

namespace pc {

class SceneObject;

Sequence KeepAcrossLoadsNextFrame(Ref<SceneObject> object, std::function<bool()> keep);

}  // namespace pc
