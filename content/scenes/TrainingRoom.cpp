// The training room for first-time players. The training fills it; for now it holds its camera, its light
// and the event bus.

#include "content/scenes/SceneParts.h"
#include "content/scenes/Scenes.h"
#include "engine/core/GameObject.h"
#include "game/modes/events/GameEventManager.h"

namespace content {

void BuildTrainingRoom(engine::Scene&) {
    parts::AddCamera("Main Camera", engine::Vector3(0.0f, 3.0f, -10.0f),
                     engine::Quaternion::Euler(10.0f, 0.0f, 0.0f), engine::Color(0.2f, 0.22f, 0.26f, 1.0f));
    parts::AddSun();
    // Kills, points reached, scans and equipping happen here too.
    engine::GameObject::Create("GameEventManager")
        ->AddComponent<Game::GlobalComponent::Qwest::GameEventManager>();
}

}  // namespace content
