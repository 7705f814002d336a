// The training room for first-time players. The training fills it; for now it holds its camera, its light,
// its floor and the event bus. The room is a rehearsal apart from the world: its camera draws it as a pen
// sketch.

#include "content/scenes/SceneParts.h"
#include "content/scenes/Scenes.h"
#include "engine/core/GameObject.h"
#include "game/modes/events/GameEventManager.h"
#include "game/weapons/ambient/PostEffectDrawingCrosshatch.h"

namespace content {

void BuildTrainingRoom(engine::Scene&) {
    const auto camera = parts::AddCamera("Main Camera", engine::Vector3(0.0f, 3.0f, -10.0f),
                                         engine::Quaternion::Euler(10.0f, 0.0f, 0.0f),
                                         engine::Color(0.2f, 0.22f, 0.26f, 1.0f));
    camera->gameObject().AddComponent<Game::PostEffect::PostEffectDrawingCrosshatch>();
    parts::AddSun();
    parts::AddBox("Floor", nullptr, engine::Vector3(0.0f, -0.1f, 5.0f), engine::Vector3(30.0f, 0.2f, 30.0f),
                  engine::Color(0.5f, 0.48f, 0.44f, 1.0f));
    // Kills, points reached, scans and equipping happen here too.
    engine::GameObject::Create("GameEventManager")
        ->AddComponent<Game::GlobalComponent::Qwest::GameEventManager>();
}

}  // namespace content
