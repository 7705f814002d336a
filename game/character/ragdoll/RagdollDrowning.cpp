/*
 * Holds the hips near the water height with a spring-like force, speed limits and a slow pull of
 * the position. Init must come first, and disabling the object ends the floating until the next
 * Init.
 */
#include "game/character/ragdoll/RagdollDrowning.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/character/player/PlayerManager.h"
#include "game/core/pool/PoolManager.h"

namespace Game::Enemy {

using engine::Vector3;

// The transform must not be null. The old fall is stopped here so that it does not carry the hips
// deep under.
void RagdollDrowning::Init(const engine::Ref<engine::Transform>& hipsTransform, float hight) {
    isInit = true;
    waterHight = hight;
    hips = hipsTransform->gameObject().GetComponent<engine::physics::Rigidbody>();
    if (hips)
        hips->SetVelocity(Vector3::zero());
}

void RagdollDrowning::FixedUpdate() {
    if (!isInit || !hips)
        return;
    // Without a player manager there is no sight test: the ragdoll floats on.
    const auto* sight = Character::CharacterController::PlayerManager::Current();
    if (sight != nullptr && !sight->OnPlayerSignline(transform())) {
        GlobalComponent::PoolManager::Instance().ReturnToPool(engine::Ref<engine::GameObject>(gameObject()));
        return;
    }
    // Half a unit below the surface gives 1100 * 0.5 = 550 upwards; above it the force turns
    // downwards.
    hips->AddForce(Vector3::up() * (FloatingForсe * (waterHight - hips->position().y)));
    const Vector3 velocity = hips->velocity();
    hips->SetVelocity({std::clamp(velocity.x, -ClampVelocity, ClampVelocity), velocity.y,
                       std::clamp(velocity.z, -ClampVelocity, ClampVelocity)});
    const Vector3 spin = hips->angularVelocity();
    hips->SetAngularVelocity({spin.x, 0.0f, spin.z});
    engine::Transform& hipsTransform = hips->transform();
    const Vector3 position = hipsTransform.position();
    // With a step of 0.02 s this closes 2% of the remaining height gap.
    hipsTransform.SetPosition(
        Vector3::Lerp(position, {position.x, waterHight, position.z}, engine::Time::deltaTime()));
}

void RagdollDrowning::OnDisable() {
    isInit = false;
}

}  // namespace Game::Enemy
