#include "content/scenes/TankYard.h"

#include "content/templates/Tank.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Templates.h"
#include "game/world/respawn/ControlableObjectRespawner.h"
#include "game/world/sectors/SectorManager.h"

namespace content::yard {

void AddTank() {
    RegisterTankTemplates();
    // The grid whose active sectors keep the pooled tank out of its pool, where the scene has none yet.
    if (!engine::Object::FindObjectOfType<Game::GlobalComponent::SectorManager>(true))
        engine::GameObject::Create("SectorManager")->AddComponent<Game::GlobalComponent::SectorManager>();
    const engine::Ref<engine::GameObject> spot = engine::GameObject::Create("Tank Spot");
    spot->transform().SetPositionAndRotation(kTankSpot, engine::Quaternion::identity());
    spot->AddComponent<Game::GlobalComponent::ControlableObjectRespawner>()->ObjectPrefab =
        engine::Templates::Get(kTankTemplate);
}

}  // namespace content::yard
