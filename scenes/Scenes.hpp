#pragma once
// Every scene of the game, registered by name.
namespace pc {
class Engine;
void RegisterScenes(Engine& engine);
}  // namespace pc
