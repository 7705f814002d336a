#pragma once

namespace engine {
class Scene;
}

namespace content {

// Registers the game's scenes by the names they are loaded by, in build order.
void RegisterScenes();

void BuildMenu(engine::Scene& scene);
void BuildGame(engine::Scene& scene);
void BuildPerformanceDetecting(engine::Scene& scene);
void BuildTrainingRoom(engine::Scene& scene);
// Loaded on top of the running scene.
void BuildShopRoom(engine::Scene& scene);

}  // namespace content
