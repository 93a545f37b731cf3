/*
 * Fills the caller's scene with two unrelated objects, each given its behaviour by a single
 * component.
 */
#include "scenes/DemoScene.hpp"

#include "engine/core/Scene.hpp"
#include "engine/core/samples/DemoComponents.hpp"

namespace pc {

void BuildDemoScene(Scene& scene) {
  SceneObject& cube = scene.CreateObject("Cube");
  cube.Add<Spinner>();
  SceneObject& clock = scene.CreateObject("Clock");
  clock.Add<DemoClock>();
}

}  // namespace pc
