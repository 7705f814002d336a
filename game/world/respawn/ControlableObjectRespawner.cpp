#include "game/world/respawn/ControlableObjectRespawner.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/core/pool/PoolManager.h"

namespace Game::GlobalComponent {

using engine::Ref;

void ControlableObjectRespawner::Start() {
    started = true;
    Respawn();
}

// The first enabling waits for Start: the pool may wake after the marker.
void ControlableObjectRespawner::OnEnable() {
    if (started)
        Respawn();
}

void ControlableObjectRespawner::SetNewObject(const Ref<engine::GameObject>& newObject, int32_t /*newObjectType*/,
                                              bool instantReturn) {
    if (!newObject)
        return;
    if (controlledObject && instantReturn)
        PoolManager::Instance().ReturnToPool(controlledObject);
    ObjectPrefab = newObject;
    if (started && isActiveAndEnabled())
        Respawn();
}

// A pool at its limit spawns nothing now (the pool says so once): the marker tries again every while it
// stays enabled, until the object is out.
void ControlableObjectRespawner::FixedUpdate() {
    if (!retrying)
        return;
    retryIn -= engine::Time::fixedDeltaTime();
    if (retryIn <= 0.0f)
        Respawn();
}

void ControlableObjectRespawner::Respawn() {
    retrying = false;
    if (!ObjectPrefab || controlledObject)
        return;
    PoolManager& pool = PoolManager::Instance();
    controlledObject = pool.TryGetFromPool(ObjectPrefab, transform().position(), transform().rotation());
    if (!controlledObject) {
        retrying = true;
        retryIn = RetryInterval;
        return;
    }
    const Ref<ControlableObjectRespawner> self(this);
    pool.AddBeforeReturnEvent(controlledObject,
                              PoolEventProcessor::PoolEvent::Lambda(self, [self](const Ref<engine::GameObject>&) {
                                  self->controlledObject = nullptr;
                              }));
}

}  // namespace Game::GlobalComponent
