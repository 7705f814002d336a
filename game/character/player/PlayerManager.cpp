#include "game/character/player/PlayerManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "game/character/body/Human.h"
#include "game/character/damage/HitEntity.h"
#include "game/character/player/PlayerInteractionsManager.h"

namespace Game::Character::CharacterController {

using engine::Ref;

Ref<PlayerManager> PlayerManager::instance;
const engine::StaticResetRegistrar PlayerManager::s_reset{&PlayerManager::ResetStatics};

void PlayerManager::ResetStatics() {
    instance = nullptr;
}

PlayerManager* PlayerManager::Current() {
    if (!instance)
        instance = engine::Object::FindObjectOfType<PlayerManager>();
    return instance.Get();
}

PlayerManager& PlayerManager::Instance() {
    PlayerManager* manager = Current();
    if (manager == nullptr)
        throw std::runtime_error("PlayerManager is not initialized");
    return *manager;
}

void PlayerManager::Awake() {
    if (!instance)
        instance = Ref<PlayerManager>(this);
}

void PlayerManager::OnDestroy() {
    if (instance == Ref<PlayerManager>(this))
        instance = nullptr;
}

Ref<engine::GameObject> PlayerManager::PlayerRagdoll() {
    if (playerRagdollInstance)
        return playerRagdollInstance;
    const Ref<HitEntity> player = PlayerInteractionsManager::CurrentPlayer();
    const Ref<Human> body = player ? player.As<Human>() : Ref<Human>();
    if (!body || !body->Ragdoll)
        return nullptr;
    playerRagdollInstance = engine::Object::Instantiate(body->Ragdoll);
    playerRagdollInstance->SetActive(false);
    return playerRagdollInstance;
}

bool PlayerManager::OnPlayerSignline(const engine::Transform& target) const {
    const Ref<HitEntity> player = PlayerInteractionsManager::CurrentPlayer();
    if (!player)
        return false;
    return !engine::physics::Physics::Linecast(player->transform().position(), target.position(),
                                               PlayerSignlineMask,
                                               engine::physics::QueryTriggerInteraction::Ignore);
}

bool PlayerManager::OnPlayerSignline(const HitEntity& target, float maxDistance) const {
    const Ref<HitEntity> player = PlayerInteractionsManager::CurrentPlayer();
    if (!player)
        return false;
    const engine::Vector3 from = player->transform().position() + player->NPCShootVectorOffset();
    const engine::Vector3 to = target.transform().position() + target.NPCShootVectorOffset();
    const engine::Vector3 towards = to - from;
    const float distance = towards.magnitude();
    if (distance <= 0.0f)
        return true;
    return !engine::physics::Physics::Raycast(from, towards / distance, std::min(distance, maxDistance),
                                              PlayerSignlineMask,
                                              engine::physics::QueryTriggerInteraction::Ignore);
}

}  // namespace Game::Character::CharacterController
