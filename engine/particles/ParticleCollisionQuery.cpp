/*
 * Tests tree membership by walking up the parents, so the cost grows with depth.
 */
#include "engine/particles/ParticleCollisionQuery.hpp"

#include "engine/core/SceneObject.hpp"

namespace pc {

bool InTree(const SceneObject* o, const SceneObject* tree) {
  if (!tree) return false;
  for (; o; o = o->parent())
    if (o == tree) return true;
  return false;
}

}  // namespace pc
