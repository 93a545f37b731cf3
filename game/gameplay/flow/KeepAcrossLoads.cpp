/*
 * After the one-frame wait, `keep` is asked last, so its captures are used only while the object
 * lives.
 */
#include "game/gameplay/flow/KeepAcrossLoads.hpp"

#include "engine/core/Engine.hpp"

namespace pc {

Sequence KeepAcrossLoadsNextFrame(Ref<SceneObject> object, std::function<bool()> keep) {
  co_await NextFrame();
  SceneObject* o = object.get();
  if (!o || o->destroyQueued() || (keep && !keep())) co_return;
  o->engine().KeepAcrossLoads(*o);
}

}  // namespace pc
