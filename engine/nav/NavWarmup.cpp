/*
 * Builds the mesh at scene start if a NavMesh service exists and is not built yet.
 */
#include "engine/nav/NavWarmup.hpp"

#include "engine/core/Engine.hpp"
#include "engine/nav/NavMesh.hpp"

namespace pc {

void NavWarmup::OnStart() {
  if (NavMesh* nav = engine().service<NavMesh>(); nav && !nav->built()) nav->Build();
}

}  // namespace pc
