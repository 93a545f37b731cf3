#pragma once
// The "Intro" scene the game opens with: the title card with its jingle, covered by the
// black screen after three seconds, then the garage.
namespace pc {
class Scene;
void BuildIntroScene(Scene& scene);
}  // namespace pc
