#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace Game::Enemy {

// Keeps a drowned ragdoll's hips floating at the water surface; hands the ragdoll back to its pool once
// the player no longer sees it.
class RagdollDrowning : public engine::Behaviour {
    ENGINE_COMPONENT(RagdollDrowning)

public:
    static constexpr float FloatingForсe = 1100.0f;
    static constexpr float ClampVelocity = 0.5f;

    RagdollDrowning() = default;
    RagdollDrowning(const RagdollDrowning&) = default;

    // `hight`: the height at which the hips float.
    void Init(const engine::Ref<engine::Transform>& hips, float hight);

    void FixedUpdate() override;
    void OnDisable() override;

private:
    float waterHight = 0.0f;
    engine::Ref<engine::physics::Rigidbody> hips;
    bool isInit = false;
};

}  // namespace Game::Enemy
