#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Game::Enemy {

// A marker in the level where one NPC of its template stands when the scene starts. The NPC is taken
// from the pool, so it goes back there like any other when it dies or is left behind. The marker does
// not bring it back.
class NPCSpawnPoint : public engine::Behaviour {
    ENGINE_COMPONENT(NPCSpawnPoint)

public:
    NPCSpawnPoint() = default;
    // Designer values only: the spawned NPC belongs to the marker in the scene.
    NPCSpawnPoint(const NPCSpawnPoint& other) : Behaviour(other), NPCPrefab(other.NPCPrefab) {}

    engine::Ref<engine::GameObject> NPCPrefab;

    const engine::Ref<engine::GameObject>& SpawnedNPC() const { return spawned; }

    // After every part of the scene is awake: the pool is registered then.
    void Start() override;

private:
    engine::Ref<engine::GameObject> spawned;
};

}  // namespace Game::Enemy
