#include "game/npc/spawn/NPCSpawnPoint.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/core/pool/PoolManager.h"

namespace Game::Enemy {

void NPCSpawnPoint::Start() {
    if (!NPCPrefab) {
        engine::Log::Error("NPCSpawnPoint '" + gameObject().name() + "': NPC prefab not assigned!");
        return;
    }
    // With every NPC of the kind out, the point stays empty.
    spawned = GlobalComponent::PoolManager::Instance().TryGetFromPool(NPCPrefab, transform().position(),
                                                                      transform().rotation());
}

}  // namespace Game::Enemy
