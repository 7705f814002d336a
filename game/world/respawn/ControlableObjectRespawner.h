#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Game::GlobalComponent {

// A marker that keeps one object out at its spot: when it is enabled and nothing of it is out, it takes its
// template from the pool at its position and rotation. Its template can be exchanged at run time. So far
// without the respawn delay, the kinds of object and their extras.
class ControlableObjectRespawner : public engine::Behaviour {
    ENGINE_COMPONENT(ControlableObjectRespawner)

public:
    // Seconds between tries while the template's pool is at its limit.
    static constexpr float RetryInterval = 2.0f;

    ControlableObjectRespawner() = default;
    // Designer values; the object out belongs to each marker.
    ControlableObjectRespawner(const ControlableObjectRespawner& other)
        : Behaviour(other), ObjectPrefab(other.ObjectPrefab) {}

    engine::Ref<engine::GameObject> ObjectPrefab;

    // The object it spawned and that is still out; none otherwise.
    engine::Ref<engine::GameObject> GetControlledObject() const { return controlledObject; }
    // Exchanges the template and spawns it at once; with `instantReturn` the object out goes back first.
    // Nothing for no template. `newObjectType` is kept for the kinds of object, which come later.
    void SetNewObject(const engine::Ref<engine::GameObject>& newObject, int32_t newObjectType, bool instantReturn);

    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;

private:
    void Respawn();

    engine::Ref<engine::GameObject> controlledObject;
    bool started = false;
    bool retrying = false;
    float retryIn = 0.0f;
};

}  // namespace Game::GlobalComponent
