#include "game/character/player/PlayerDieManager.h"

namespace Game::Character::CharacterController {

using engine::Ref;

Ref<PlayerDieManager> PlayerDieManager::instance;
const engine::StaticResetRegistrar PlayerDieManager::s_reset{&PlayerDieManager::ResetStatics};

void PlayerDieManager::ResetStatics() {
    instance = nullptr;
}

PlayerDieManager* PlayerDieManager::Instance() {
    return instance.Get();
}

void PlayerDieManager::Awake() {
    instance = Ref<PlayerDieManager>(this);
}

void PlayerDieManager::OnDestroy() {
    if (instance == Ref<PlayerDieManager>(this))
        instance = nullptr;
}

Ref<engine::GameObject> PlayerDieManager::GetSpecificRagdoll(DamageType damageType) const {
    for (const RagdolChanger& changer : RagdolChangers) {
        if (changer.DamageType == damageType)
            return changer.Ragdoll;
    }
    return nullptr;
}

}  // namespace Game::Character::CharacterController
