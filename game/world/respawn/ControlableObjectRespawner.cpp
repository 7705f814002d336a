#include "game/world/respawn/ControlableObjectRespawner.h"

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

void ControlableObjectRespawner::Respawn() {
    if (!ObjectPrefab || controlledObject)
        return;
    PoolManager& pool = PoolManager::Instance();
    controlledObject = pool.GetFromPool(ObjectPrefab, transform().position(), transform().rotation());
    const Ref<ControlableObjectRespawner> self(this);
    pool.AddBeforeReturnEvent(controlledObject,
                              PoolEventProcessor::PoolEvent::Lambda(self, [self](const Ref<engine::GameObject>&) {
                                  self->controlledObject = nullptr;
                              }));
}

}  // namespace Game::GlobalComponent
