/*
 * Records a taken pickup with the manager and then removes its object from the world.
 */
#include "game/world/pickups/PickUp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/core/pool/PoolManager.h"
#include "game/world/pickups/PickUpManager.h"

namespace Game::GlobalComponent {

void PickUp::TakePickUp() {
    const engine::Ref<PickUp> self(this);
    PickUpManager::Instance().OnTakedPickup(self);
    const engine::Ref<engine::GameObject> object(gameObject());
    // An object the pool does not take back is destroyed, so it cannot stay lying about.
    if (!PoolManager::Instance().ReturnToPool(object))
        engine::Object::Destroy(object);
}

}  // namespace Game::GlobalComponent
