#pragma once
// A small scene that shows the engine running: an object that turns and a clock that
// logs once a second of game time.
namespace pc {
class Scene;
void BuildDemoScene(Scene& scene);
}  // namespace pc
